/*
 * Converts the whole preference store to a single text file and back. Exporting runs
 * ReadSaveImage, EncodeSaveFile and WritePrivateFile; importing runs ReadSaveFile, which decodes
 * through DecodeSaveFile, and then ReplaceSave. The text is a header line with the format version,
 * one line of JSON holding the named values, and a checksum line over the first two. KeepSaveAside
 * sends the store's present values through the export path, so it has to run before ReplaceSave to
 * capture the old ones. The functions share no state: failures come back as false with a reason in
 * the caller's string.
 */
#include "core/save_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

#include "core/format.h"
#include "platform/prefs/prefs_store.h"
#include "platform/read_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The trailing space belongs to the prefix, so the version digits start right after it.
constexpr std::string_view kMagic = "QUORVANE-SAVE ";
constexpr std::string_view kSumTag = "SHA256 ";

// Returns 64 lowercase hex digits, the length DecodeSaveFile expects in the trailer. The buffer
// has one more byte for the NUL that sodium_bin2hex writes.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char sum[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(sum, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char hex[sizeof sum * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, sum, sizeof sum);
  return hex;
}

std::string Base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

// Decoding never yields more bytes than it reads characters, so a buffer of the text's size is
// enough and is cut to the real length n afterwards. With no ignore list and no end pointer,
// libsodium rejects stray characters and leftover text instead of stopping quietly before them.
bool FromBase64(const std::string& text, std::string* bytes) {
  bytes->assign(text.size(), '\0');
  size_t n = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes->data()), bytes->size(), text.c_str(), text.size(),
                        nullptr, &n, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  bytes->resize(n);
  return true;
}

// Decides how ValueToJson stores a string: the JSON library throws when it dumps a string that is
// not UTF-8, so other bytes have to go through Base64.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a continuation byte.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80, for example, decodes to 0, which is below the two-byte minimum of 0x80, and is
    // refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string FloatBits(float f) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08" PRIx32, std::bit_cast<uint32_t>(f));
  return hex;
}

// Accepts just the form FloatBits writes: eight lowercase hex digits. The check comes first
// because strtoul alone would also take signs, spaces and shorter numbers.
bool ParseFloatBits(const std::string& s, float* f) {
  if (s.size() != 8 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  *f = std::bit_cast<float>(static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16)));
  return true;
}

json ValueToJson(const SaveValue& v) {
  json j = {{"name", v.name}};
  if (const auto* s = std::get_if<std::string>(&v.value)) {
    j["kind"] = "string";
    if (IsUtf8(*s)) j["value"] = *s;
    else j["base64"] = Base64(*s);
  } else if (const auto* i = std::get_if<int64_t>(&v.value)) {
    j["kind"] = "int64";
    j["value"] = *i;
  } else if (const auto* f = std::get_if<float>(&v.value)) {
    j["kind"] = "float";
    // "bits" is the field that is read back. The decimal "value" is for people reading the file,
    // and is left out for NaN and infinities, which JSON numbers cannot express.
    j["bits"] = FloatBits(*f);
    if (std::isfinite(*f)) j["value"] = *f;
  } else {
    j["kind"] = "bool";
    j["value"] = std::get<bool>(v.value);
  }
  return j;
}

// Inverse of ValueToJson. Each field is tested with contains before it is indexed, since
// operator[] on a const json must not be given a missing key. On failure v may already hold the
// name, so the caller has to discard it.
bool ValueFromJson(const json& j, SaveValue* v) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("kind") || !j["kind"].is_string())
    return false;
  v->name = j["name"].get<std::string>();
  if (v->name.empty()) return false;
  const std::string kind = j["kind"].get<std::string>();
  const json* value = j.contains("value") ? &j["value"] : nullptr;
  if (kind == "string") {
    // "base64" takes precedence: when it is present, "value" is not looked at.
    if (j.contains("base64")) {
      std::string bytes;
      if (!j["base64"].is_string() || !FromBase64(j["base64"].get<std::string>(), &bytes)) return false;
      v->value = std::move(bytes);
      return true;
    }
    if (!value || !value->is_string()) return false;
    v->value = value->get<std::string>();
    return true;
  }
  if (kind == "int64") {
    // Refuses numbers written with a fraction or exponent, even whole ones such as 1.0.
    if (!value || !value->is_number_integer()) return false;
    // An integer past the signed range arrives as unsigned: it is not one of ours.
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    v->value = value->get<int64_t>();
    return true;
  }
  if (kind == "float") {
    float f = 0;
    if (!j.contains("bits") || !j["bits"].is_string() || !ParseFloatBits(j["bits"].get<std::string>(), &f))
      return false;
    v->value = f;
    return true;
  }
  if (kind == "bool") {
    if (!value || !value->is_boolean()) return false;
    v->value = value->get<bool>();
    return true;
  }
  return false;
}

Bilingual Damaged(const std::string& en, const std::string& jp) {
  return {"The save file is damaged (" + en + ") and was not imported.",
          "セーブファイルが壊れています（" + jp + "）。読み込みませんでした。"};
}

// Uses UTC, so the result does not depend on the device's time zone. The buffer must hold the
// formatted text with its NUL; the longer of the two formats used here needs 20 bytes for a
// four-digit year.
std::string UtcText(int64_t unixSeconds, const char* format) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

}  // namespace

SaveImage ReadSaveImage(const PrefsStore& store) {
  SaveImage image;
  image.exported = UtcText(static_cast<int64_t>(std::time(nullptr)), "%Y-%m-%d %H:%M:%S");
  for (const std::string& name : store.Keys()) {
    // The store tells a key's kind only through its reads: a read of another kind returns the
    // default given, so a kind whose read ignores two different defaults is the stored one.
    SaveValue v{name, {}};
    // A stored integer 7 reads as 7 with both defaults and is taken as an integer. A stored string
    // gives back 0 and 1, then two different floats, then false and true, and so falls through to
    // GetString. Floats are compared by their bits because a stored NaN would not equal itself.
    if (int64_t a = store.GetInt(name, 0), b = store.GetInt(name, 1); a == b) v.value = a;
    else if (float f = store.GetFloat(name, 0), g = store.GetFloat(name, 1); FloatBits(f) == FloatBits(g)) v.value = f;
    else if (bool p = store.GetBool(name, false), q = store.GetBool(name, true); p == q) v.value = p;
    else v.value = store.GetString(name);
    image.values.push_back(std::move(v));
  }
  return image;
}

// The dump has no indentation and escapes line breaks inside strings, so the body is exactly one
// line and DecodeSaveFile can split the text at newlines. The checksum covers the header and the
// body, including the newline after each.
std::string EncodeSaveFile(const SaveImage& image) {
  json values = json::array();
  for (const SaveValue& v : image.values) values.push_back(ValueToJson(v));
  json body = {{"exported", image.exported}, {"values", std::move(values)}};
  std::string text = std::string(kMagic) + std::to_string(kSaveFileVersion) + "\n" + body.dump() + "\n";
  return text + std::string(kSumTag) + Sha256Hex(text) + "\n";
}

// Checks run from the outside in: prefix, version, trailer, checksum, JSON, single values,
// duplicate keys. The version comes before the checksum so that a file in a newer format is
// reported as such even if the rest of its layout differs. The result is built in a local image
// and moved out at the end, so *image is unchanged on every failure.
bool DecodeSaveFile(std::string_view text, SaveImage* image, Bilingual* why) {
  if (text.substr(0, kMagic.size()) != kMagic) {
    *why = {"This is not a Quorvane save file; nothing was imported.",
            "Quorvaneのセーブファイルではありません。何も読み込みませんでした。"};
    return false;
  }
  const size_t headEnd = text.find('\n');
  const std::string_view versionText =
      text.substr(kMagic.size(), headEnd == std::string_view::npos ? std::string_view::npos : headEnd - kMagic.size());
  int version = 0;
  // The order matters: stoi runs only after the text is known to be one to six digits, so it can
  // neither throw nor overflow. Version 0 is refused.
  const bool versionOk = !versionText.empty() && versionText.size() <= 6 &&
                         versionText.find_first_not_of("0123456789") == std::string_view::npos &&
                         (version = std::stoi(std::string(versionText))) >= 1;
  if (!versionOk) {
    *why = Damaged("its first line is cut or changed", "1行目が欠けているか変更されています");
    return false;
  }
  if (version > kSaveFileVersion) {
    *why = {"This save file was made by a newer version of the game (format " + std::to_string(version) +
                "; this one reads up to " + std::to_string(kSaveFileVersion) +
                "). Update the game to import it; nothing was imported.",
            "このセーブファイルは新しいバージョンのゲームで作られています（形式 " + std::to_string(version) +
                "）。ゲームを更新してから読み込んでください。何も読み込みませんでした。"};
    return false;
  }
  // If the text has no newline at all, headEnd + 1 wraps to 0, this search finds nothing either,
  // and the empty trailer below is reported as an incomplete file.
  const size_t bodyEnd = text.find('\n', headEnd + 1);
  const size_t sumAt = bodyEnd == std::string_view::npos ? bodyEnd : bodyEnd + 1;
  const std::string_view trailer = sumAt == std::string_view::npos ? std::string_view{} : text.substr(sumAt);
  // The trailer must be exactly the tag, 64 digits and one newline, so both a cut file and one
  // with text added at the end fail here.
  if (trailer.substr(0, kSumTag.size()) != kSumTag || trailer.size() != kSumTag.size() + 64 + 1 ||
      trailer.back() != '\n') {
    *why = Damaged("it is incomplete", "途中で切れています");
    return false;
  }
  // Ends just after the body's newline, the same range of bytes that EncodeSaveFile hashed.
  const std::string_view signedPart = text.substr(0, sumAt);
  if (trailer.substr(kSumTag.size(), 64) != Sha256Hex(signedPart)) {
    *why = Damaged("its checksum does not match its contents", "チェックサムが内容と合いません");
    return false;
  }
  // Exceptions are switched off for the parse; malformed JSON comes back as a discarded value.
  json body = json::parse(text.substr(headEnd + 1, bodyEnd - headEnd - 1), nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("values") || !body["values"].is_array()) {
    *why = Damaged("its contents cannot be read", "内容を読めません");
    return false;
  }
  SaveImage out;
  // The export time is optional: a missing one or one of another type does not reject the file.
  if (body.contains("exported") && body["exported"].is_string()) out.exported = body["exported"].get<std::string>();
  for (const json& j : body["values"]) {
    SaveValue v;
    if (!ValueFromJson(j, &v)) {
      *why = Damaged("a value cannot be read", "読めない値があります");
      return false;
    }
    out.values.push_back(std::move(v));
  }
  // Sorting by name puts equal names next to each other, which is what lets adjacent_find detect
  // every duplicate.
  std::sort(out.values.begin(), out.values.end(),
            [](const SaveValue& a, const SaveValue& b) { return a.name < b.name; });
  if (std::adjacent_find(out.values.begin(), out.values.end(),
                         [](const SaveValue& a, const SaveValue& b) { return a.name == b.name; }) != out.values.end()) {
    *why = Damaged("a key appears twice", "同じキーが2回あります");
    return false;
  }
  *image = std::move(out);
  return true;
}

// A value counts only if both its name and its kind match; a "coin" stored as a float, for
// example, leaves the summary's default in place.
SaveSummary SummaryOf(const SaveImage& image) {
  SaveSummary s;
  for (const SaveValue& v : image.values) {
    if (const auto* i = std::get_if<int64_t>(&v.value)) {
      if (v.name == "stageNo") s.stage = *i;
      else if (v.name == "coin") s.coin = *i;
      else if (v.name == "gem") s.gem = *i;
    } else if (const auto* t = std::get_if<std::string>(&v.value); t && v.name == "userName") {
      s.name = *t;
    }
  }
  return s;
}

// Numbers carry no icon tags and keep trailing zeros: 12345 reads "12,345" in English and "1万2345"
// in Japanese.
std::string SummaryText(const SaveSummary& s, bool isE) {
  auto n = [isE](int64_t v) { return rules::AddComma(v, false, false, false, isE); };
  if (isE)
    return "Stage " + n(s.stage) + "\n" + n(s.coin) + " coins\n" + n(s.gem) +
           " gems\nName: " + (s.name.empty() ? "(none)" : s.name);
  return "ステージ " + n(s.stage) + "\nコイン " + n(s.coin) + "\nジェム " + n(s.gem) +
         "\n名前: " + (s.name.empty() ? "（なし）" : s.name);
}

// Makes the store hold exactly the image's values, with all changes between one Begin and one
// Commit. A false result does not mean the old values are back: as the message says, the new ones
// stay in memory. The name set holds views into image, which must not change during the call.
bool ReplaceSave(PrefsStore& store, const SaveImage& image, std::string* why) {
  std::set<std::string_view> names;
  for (const SaveValue& v : image.values) names.insert(v.name);
  store.Begin();
  // Without this step, keys missing from the image would survive the import. A store with a and b
  // given an image with b and c loses a, overwrites b and gains c.
  for (const std::string& name : store.Keys())
    if (!names.count(name)) store.DeleteKey(name);
  for (const SaveValue& v : image.values) {
    // The setter follows the type held in the variant, so each value is stored under the kind it
    // was read with.
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::string>) store.SetString(v.name, x);
          else if constexpr (std::is_same_v<T, int64_t>) store.SetInt(v.name, x);
          else if constexpr (std::is_same_v<T, float>) store.SetFloat(v.name, x);
          else store.SetBool(v.name, x);
        },
        v.value);
  }
  if (store.Commit()) return true;
  *why = "the save store refused the write (see the log); the new values are kept in memory and retried";
  return false;
}

// Writes a temporary file beside the target and renames it over the target once complete, so a
// failed write leaves an existing file at path as it was. Being in the same directory keeps the
// rename within one file system. Mode 0600 gives a newly created file to its owner alone.
bool WritePrivateFile(const fs::path& path, std::string_view text, std::string* why) {
  const fs::path tmp = path.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = "cannot write " + tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the data, so the loop continues from done; an interrupted call
    // is simply repeated.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // errno is saved at once because the calls that follow can overwrite it.
  const int writeErr = done == text.size() ? 0 : errno;
  // The data is flushed to disk before the rename; otherwise a power loss could leave the new name
  // on a file whose contents never arrived.
  const bool synced = writeErr == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(tmp.c_str(), path.c_str()) != 0) {
    *why = "cannot write " + path.string() + ": " + std::strerror(writeErr ? writeErr : errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Reading and decoding report through the same why, and *image is left alone if either fails.
bool ReadSaveFile(const fs::path& path, SaveImage* image, Bilingual* why) {
  std::string text, reason;
  if (!ReadSmallFile(path.string(), kMaxSaveFileBytes, &text, &reason)) {
    *why = {"Cannot read " + path.string() + ": " + reason + "; nothing was imported.",
            path.string() + " を読めません（" + reason + "）。何も読み込みませんでした。"};
    return false;
  }
  return DecodeSaveFile(text, image, why);
}

// Names have a resolution of one second, so a second copy within the same second gets "-2", the
// next "-3", and earlier copies are not overwritten. *kept is set only once the file has been
// written.
bool KeepSaveAside(const PrefsStore& store, const fs::path& dir, fs::path* kept, std::string* why) {
  const std::string base = "prefs.replaced-" + FileStamp(static_cast<int64_t>(std::time(nullptr)));
  fs::path p = dir / (base + std::string(kSaveFileExtension));
  for (int i = 2; fs::exists(p); ++i) p = dir / (base + "-" + std::to_string(i) + std::string(kSaveFileExtension));
  if (!WritePrivateFile(p, EncodeSaveFile(ReadSaveImage(store)), why)) return false;
  *kept = p;
  return true;
}

// Gives text such as "20260105-090300", which sorts by time and has no spaces or colons to trouble
// a file name.
std::string FileStamp(int64_t unixSeconds) { return UtcText(unixSeconds, "%Y%m%d-%H%M%S"); }

}  // namespace qv
