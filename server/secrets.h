// The tokens and keys the server shares with the game's build, read from the game's settings
// file; each has its fixed length.
#pragma once

#include <string>

namespace qv::server {

struct SharedSecrets {
  std::string timeToken, userQueryToken, userFormToken, timeKey, scoreSuffix;
};
// Reads and checks them; throws std::runtime_error naming the setting that is missing or of the
// wrong length.
SharedSecrets LoadSharedSecrets(const std::string& settingsFile);

}  // namespace qv::server
