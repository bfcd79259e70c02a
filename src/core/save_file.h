// A save file: every key of the save store, with its kind and value, in one versioned text file
// with a checksum, for the player to keep (export), to bring back (import) or to move to another
// device. The layout:
//
//   QUORVANE-SAVE <version>\n
//   <one line of JSON: {"exported": "...", "values": [{"name": ..., "kind": ..., ...}, ...]}>\n
//   SHA256 <64 hex digits of the two lines above, line feeds included>\n
//
// A reader accepts every version up to its own and ignores JSON fields it does not know, so a
// later version may add fields; a newer version number, another file, a changed or cut byte are
// refused with a reason. Values are exact: floats travel as their 32 bits (the decimal beside
// them is for people), strings that are not UTF-8 as Base64.
//
// It reads and writes the store only through its public interface: a save put back is written
// in one batch like any other write, so the store keeps whatever records of its own it keeps.
// It does not ask the player anything, and does not touch the game's read cache: a running game
// must start its scene again after a replace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace qv {

class PrefsStore;

inline constexpr int kSaveFileVersion = 1;
// Larger files are refused unread: a whole store is a few kilobytes.
inline constexpr size_t kMaxSaveFileBytes = 4 << 20;
// File names: exports are "<stem> <stamp>" + kSaveFileExtension.
inline constexpr std::string_view kSaveFileExtension = ".qvsave";

struct SaveValue {
  std::string name;
  std::variant<std::string, int64_t, float, bool> value;
  bool operator==(const SaveValue&) const = default;
};

struct SaveImage {
  std::vector<SaveValue> values;  // sorted by name
  std::string exported;           // when it was made, "YYYY-MM-DD HH:MM:SS" UTC; may be empty
};

// What the player is shown before a save replaces theirs.
struct SaveSummary {
  int64_t stage = 0, coin = 0, gem = 0;
  std::string name;
};

// Every key of the store with its value.
SaveImage ReadSaveImage(const PrefsStore& store);
std::string EncodeSaveFile(const SaveImage& image);
// False with the reason, in both languages, when the text is not a whole save file of a version
// this game reads.
bool DecodeSaveFile(std::string_view text, SaveImage* image, Bilingual* why);
SaveSummary SummaryOf(const SaveImage& image);
// "Stage 1,234 / 5,000 coins / 12 gems / Name" in the player's language.
std::string SummaryText(const SaveSummary& s, bool isE);

// Makes the store hold exactly the image's keys and values, in one batch. False with the reason
// when the store refused the batch (its values then wait in memory and are retried, as for any
// refused write).
bool ReplaceSave(PrefsStore& store, const SaveImage& image, std::string* why);

// Writes `text` to `path` through a temporary file and a rename, readable by the owner only, so
// an interrupted write never leaves half a file. False with the reason.
bool WritePrivateFile(const std::filesystem::path& path, std::string_view text, std::string* why);
// Reads a save file of at most kMaxSaveFileBytes and decodes it.
bool ReadSaveFile(const std::filesystem::path& path, SaveImage* image, Bilingual* why);

// Keeps the store's current save beside it as "prefs.replaced-YYYYmmdd-HHMMSS.qvsave" in `dir`
// (then "-2", "-3"… so an earlier one is never replaced), before something replaces it. The
// path kept in *kept.
bool KeepSaveAside(const PrefsStore& store, const std::filesystem::path& dir, std::filesystem::path* kept,
                   std::string* why);

// "YYYYmmdd-HHMMSS" of the UTC time `unixSeconds`.
std::string FileStamp(int64_t unixSeconds);

}  // namespace qv
