// The cryptography of moving a save to another device, shared by both devices: the code (10
// characters without look-alikes, shown in two groups of five), and from the code and the
// player's password the three values the exchange needs. The password goes through Argon2id
// (crypto_pwhash, interactive limits, salted by the code) into a master key from which come the
// key that seals the save and the key the server checks; the server gets the latter and the
// code's hash only, so it can neither open the save nor learn the password. The sealed save is
// XChaCha20-Poly1305 with the code's hash as associated data.
//
// It sends nothing and shows nothing. Deriving takes about 64 MiB and a few tenths of a second:
// callers keep it off the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kTransferCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kTransferCodeLength = 10;
inline constexpr size_t kMinTransferPasswordChars = 8;

// A new random code, ungrouped.
std::string NewTransferCode();
// "ABCDE-FGHJK".
std::string GroupedTransferCode(std::string_view code);
// The code as typed (any case, spaces and dashes allowed) made ungrouped; nullopt when it is not
// a code.
std::optional<std::string> ParseTransferCode(std::string_view typed);
// Characters (code points) of a UTF-8 text.
size_t PasswordChars(std::string_view password);

struct TransferKeys {
  std::string id;    // hex of the code's hash: the server's name for the transfer
  std::string auth;  // hex of the key the server checks
  std::string seal;  // 32 bytes that seal the save; never leaves the device
};
// nullopt when the derivation could not get its memory.
std::optional<TransferKeys> DeriveTransferKeys(std::string_view code, std::string_view password);

// Base64 of nonce and ciphertext.
std::string SealTransfer(std::string_view plain, const TransferKeys& keys);
// False when the data was not sealed with these keys or was changed.
bool OpenTransfer(std::string_view sealed, const TransferKeys& keys, std::string* plain);

}  // namespace qv
