// What the game and its server both speak: URL-encoded forms, Base64, the scrambled ranking
// scores, the encoded clock answer of api/time.php, HTML escaping for pages, and the names of
// the build settings that hold the shared tokens and keys. Pure functions on text; no I/O, no
// randomness (callers pass the random leading characters in), no knowledge of `Com`.
// The game (src/online) and `quorvane-server` (server/) both link this file and nothing else of
// each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::protocol {

// Build settings (settings/game.conf) shared with the server; lengths are fixed by the peers.
inline constexpr std::string_view kServerSetting = "server";         // base address
inline constexpr std::string_view kTimeTokenSetting = "time_token";  // 8 letters/digits, query r of api/time.php
inline constexpr std::string_view kUserQueryTokenSetting = "user_query_token";  // 9 chars, query p of saveUserData
inline constexpr std::string_view kUserFormTokenSetting = "user_form_token";    // 8 chars, form p of saveUserData
inline constexpr std::string_view kTimeKeySetting = "time_key";                 // 19 chars, inside the time answer
inline constexpr std::string_view kScoreSuffixSetting = "score_suffix";         // 15 chars, after every score
inline constexpr size_t kTimeTokenLength = 8, kUserQueryTokenLength = 9, kUserFormTokenLength = 8, kTimeKeyLength = 19,
                        kScoreSuffixLength = 15;
// Random characters in front of a scrambled score and of a time answer.
inline constexpr size_t kScramblePrefixLength = 7;

// Every path the game asks for, below the server's base address.
inline constexpr std::string_view kTimePath = "/quorvane/api/time.php";
inline constexpr std::string_view kSaveUserDataPath = "/quorvane/api/saveUserData.php";
inline constexpr std::string_view kSaveLogPath = "/quorvane/api/saveLog.php";
inline constexpr std::string_view kSaveRankingPath = "/quorvane/api/ranking/saveRanking.php";
inline constexpr std::string_view kShowRankingPath = "/quorvane/api/ranking/showRanking.php";
inline constexpr std::string_view kPrivacyPolicyPath = "/quorvane/privacypolicy.php";
inline constexpr std::string_view kKiyakuPath = "/quorvane/kiyaku.php";
// The pages' style sheet (online/page_style.h), served by the server for its own pages.
inline constexpr std::string_view kPageStylePath = "/quorvane/pages.css";
// Moving a save to another device: the sealed save goes up under the hash of a code, and comes
// down once, with the right password. Both forms carry "id" (the code's hash) and "auth" (a key
// derived from the password, never the password), 32 bytes each in lowercase hexadecimal;
// issuing also carries "data", the sealed save in Base64 of at most kMaxTransferData bytes.
inline constexpr std::string_view kTransferIssuePath = "/quorvane/api/transfer/issue.php";
inline constexpr std::string_view kTransferRestorePath = "/quorvane/api/transfer/restore.php";
inline constexpr size_t kTransferHexLength = 64;
inline constexpr size_t kMaxTransferData = 48 * 1024;
inline constexpr int64_t kTransferLifeSeconds = 7 * 86400;
inline constexpr int kTransferMaxWrongPasswords = 5;

using Form = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded, pairs in order. Unreserved characters (A–Z a–z 0–9 - . _ ~)
// stay, everything else is %XX (space included), as libcurl's escape does.
std::string UrlEncode(std::string_view s);
std::string EncodeForm(const Form& form);
// Decodes one component: %XX and '+' (space). nullopt for a broken %-escape.
std::optional<std::string> UrlDecode(std::string_view s);
// Splits "a=1&b=2" into pairs in order; nullopt when a component does not decode. A pair
// without '=' has an empty value.
std::optional<Form> ParseForm(std::string_view body);
// The first value named `name`, if any.
std::optional<std::string> FormValue(const Form& form, std::string_view name);

// Standard Base64 with padding. Decode accepts only that alphabet, with or without the final
// padding; surrounding white space is ignored; anything else is nullopt.
std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

// Drops the first n UTF-8 characters (code points) of s; empty when s has fewer.
std::string DropUtf8Chars(std::string_view s, size_t n);

// Ranking scores: Base64 of prefix + decimal text + suffix. The prefix makes two uploads of one
// value differ; it must be kScramblePrefixLength characters.
std::string ScrambleScore(std::string_view prefix, std::string_view value, std::string_view suffix);
// The server's side: the non-negative decimal value, or nullopt when the text is not Base64,
// does not end with the suffix, or what stands between is not a decimal int64 ≥ 0.
std::optional<int64_t> UnscrambleScore(std::string_view scrambled, std::string_view suffix);

// The clock answer: Base64 of prefix + Unix seconds in decimal + key.
std::string EncodeTimeAnswer(std::string_view prefix, int64_t unixSeconds, std::string_view key);
// The game's `Decrypt`: Base64-decode, drop the first 7 characters, remove every occurrence of
// the key. nullopt when the text is not Base64.
std::optional<std::string> DecryptTimeAnswer(std::string_view answer, std::string_view key);
// A decimal int64 with surrounding white space allowed; nullopt otherwise.
std::optional<int64_t> ParseDecimal(std::string_view s);

// Text for HTML element content and attribute values: & < > " ' become entities.
std::string HtmlEscape(std::string_view s);

}  // namespace qv::protocol
