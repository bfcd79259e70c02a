/*
 * Loads the settings file and copies five values out of it, throwing at the first problem so that
 * no partly filled SharedSecrets is returned.
 */
#include "server/secrets.h"

#include <stdexcept>

#include "core/settings.h"
#include "online/protocol.h"

namespace qv::server {

namespace proto = qv::protocol;

SharedSecrets LoadSharedSecrets(const std::string& settingsFile) {
  Settings s = Settings::Load(settingsFile);
  if (!s.Problems().empty()) throw std::runtime_error(s.Problems().front());
  auto get = [&](std::string_view key, size_t len) {
    if (!s.Has(key)) throw std::runtime_error("setting " + std::string(key) + " missing in " + settingsFile);
    std::string v = s.Get(key);
    if (v.size() != len)
      throw std::runtime_error("setting " + std::string(key) + " must be " + std::to_string(len) + " characters");
    return v;
  };
  // The order must match the fields of SharedSecrets: all are strings, so a swap would still
  // compile. Braces evaluate left to right, so the first bad setting in this order is the one
  // reported.
  return {get(proto::kTimeTokenSetting, proto::kTimeTokenLength),
          get(proto::kUserQueryTokenSetting, proto::kUserQueryTokenLength),
          get(proto::kUserFormTokenSetting, proto::kUserFormTokenLength),
          get(proto::kTimeKeySetting, proto::kTimeKeyLength),
          get(proto::kScoreSuffixSetting, proto::kScoreSuffixLength)};
}

}  // namespace qv::server
