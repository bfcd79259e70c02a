// Checks of what arrives in a request, before anything is stored: every field has a length
// limit in bytes and a kind. A failed check names the field in a short text for a 400 answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol.h"

namespace qv::server {

// Limits in bytes. A name is at most 30 characters in the game's name page; 30 characters of
// UTF-8 take at most 120 bytes.
inline constexpr size_t kMaxBody = 64 * 1024;
inline constexpr size_t kMaxName = 120, kMaxNameChars = 30;
inline constexpr size_t kMaxUid = 64, kMaxDev = 512, kMaxVer = 32, kMaxLang = 64, kMaxDate = 32, kMaxType = 64,
                        kMaxShort = 32, kMaxScrambled = 128, kMaxOtherData = 16 * 1024;

// A refused request: the answer's text.
struct Refusal {
  int status;
  std::string text;
};

// The query part of a request target ("/path?a=1&b=2"), decoded; nullopt when it is malformed.
std::optional<protocol::Form> QueryOf(std::string_view target);

bool IsValidUtf8(std::string_view s);
// A C0 or C1 control character or DEL other than tab, line feed and carriage return: refused in
// every stored text, so that both stores keep texts alike (one would cut at a NUL, the other not).
bool HasControlCharacters(std::string_view utf8);
size_t Utf8Length(std::string_view s);
// Letters, digits, '-' and '_', 1 to kMaxUid of them: what the game's identifiers are made of.
bool IsValidUid(std::string_view s);

// Constant-time comparison for the shared tokens.
bool SameToken(std::string_view a, std::string_view b);

// Field readers: the value, or a Refusal naming the field. A missing optional field reads as
// empty (text) or 0 (number).
class FieldReader {
 public:
  explicit FieldReader(const protocol::Form& form) : m_form(form) {}

  std::string Text(std::string_view name, size_t maxBytes, bool required = false);
  std::string Name(std::string_view name);  // a player name: UTF-8, at most kMaxNameChars characters
  std::string Uid(std::string_view name);   // required
  int64_t Number(std::string_view name);    // decimal int64
  int64_t Score(std::string_view name, std::string_view suffix);  // a scrambled score, required

  const std::optional<Refusal>& Error() const { return m_error; }

 private:
  void Fail(std::string text);
  const protocol::Form& m_form;
  std::optional<Refusal> m_error;
};

}  // namespace qv::server
