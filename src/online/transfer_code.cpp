/*
 * Makes and reads transfer codes, turns a code and a password into keys, and seals or opens a save
 * with them. Issuing runs NewTransferCode, DeriveTransferKeys, SealTransfer; restoring runs
 * ParseTransferCode, DeriveTransferKeys, OpenTransfer. Nothing is kept between the calls, so the
 * second device has to work out the same bytes afresh: a change to a hash string, a derivation
 * limit or the sealed layout makes codes already issued useless.
 */
#include "online/transfer_code.h"

#include <sodium.h>

#include <array>

namespace qv {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

// Keyed BLAKE2b of the code, one key per use, so that the server's id says nothing of the salt.
std::array<unsigned char, 32> CodeHash(std::string_view code, std::string_view purpose) {
  std::array<unsigned char, 32> out{};
  // The purpose serves as the BLAKE2b key, which libsodium wants 16 to 64 bytes long; the two in
  // use have 22 and 20.
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(code.data()), code.size(),
                     reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size());
  return out;
}

}  // namespace

std::string NewTransferCode() {
  if (sodium_init() < 0) return {};
  std::string code;
  // randombytes_uniform gives the 31 characters equal chances, which a plain remainder would not;
  // ten draws make 31^10, about 8 * 10^14 codes.
  for (size_t i = 0; i < kTransferCodeLength; ++i)
    code += kTransferCodeAlphabet[randombytes_uniform(static_cast<uint32_t>(kTransferCodeAlphabet.size()))];
  return code;
}

std::string GroupedTransferCode(std::string_view code) {
  std::string out(code);
  if (out.size() > 5) out.insert(5, "-");
  return out;
}

std::optional<std::string> ParseTransferCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    // Folded before the lookup, since the alphabet has capitals only: abcde-23456 becomes
    // ABCDE23456. The left-out look-alikes 0, 1, I, L and O are refused, not mapped.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kTransferCodeAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    code += c;
  }
  if (code.size() != kTransferCodeLength) return std::nullopt;
  return code;
}

size_t PasswordChars(std::string_view password) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte kana
  // followed by "a" counts as 2.
  for (char c : password) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::optional<TransferKeys> DeriveTransferKeys(std::string_view code, std::string_view password) {
  if (sodium_init() < 0) return std::nullopt;
  const auto salt = CodeHash(code, "quorvane transfer salt");
  unsigned char master[32];
  static_assert(crypto_pwhash_SALTBYTES <= 32);
  // Argon2id reads just the first 16 of the 32 salt bytes; the assertion above keeps it from
  // reading past them.
  if (crypto_pwhash(master, sizeof master, password.data(), password.size(), salt.data(),
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  unsigned char seal[32], auth[32];
  // A kdf context is exactly 8 characters, hence the underscores. Number and context keep the two
  // keys apart, so the one the server gets does not give away the other.
  crypto_kdf_derive_from_key(seal, sizeof seal, 1, "qvseal__", master);
  crypto_kdf_derive_from_key(auth, sizeof auth, 2, "qvauth__", master);
  sodium_memzero(master, sizeof master);
  const auto id = CodeHash(code, "quorvane transfer id");
  TransferKeys k{Hex(id.data(), id.size()), Hex(auth, sizeof auth),
                 std::string(reinterpret_cast<const char*>(seal), sizeof seal)};
  sodium_memzero(seal, sizeof seal);
  sodium_memzero(auth, sizeof auth);
  return k;
}

std::string SealTransfer(std::string_view plain, const TransferKeys& keys) {
  // The box holds a 24-byte nonce, the ciphertext, as long as the plain text, and a 16-byte tag: a
  // 1000-byte save makes 1040 bytes, 1388 characters in base64.
  std::string box(
      crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  auto* out = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(out, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  unsigned long long n = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &n,
                                             reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                             reinterpret_cast<const unsigned char*>(keys.id.data()), keys.id.size(),
                                             nullptr, out, reinterpret_cast<const unsigned char*>(keys.seal.data()));
  std::string b64(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), out, box.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.pop_back();
  return b64;
}

bool OpenTransfer(std::string_view sealed, const TransferKeys& keys, std::string* plain) {
  std::string box(sealed.size(), '\0');
  size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), sealed.data(), sealed.size(), nullptr,
                        &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES)
    return false;
  const auto* in = reinterpret_cast<const unsigned char*>(box.data());
  // The length check above keeps this subtraction from wrapping round; a box of exactly 40 bytes
  // holds an empty text.
  plain->assign(len - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  unsigned long long n = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain->data()), &n, nullptr,
                                                 in + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
                                                 len - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
                                                 reinterpret_cast<const unsigned char*>(keys.id.data()), keys.id.size(),
                                                 in, reinterpret_cast<const unsigned char*>(keys.seal.data())) != 0) {
    plain->clear();
    return false;
  }
  plain->resize(n);
  return true;
}

}  // namespace qv
