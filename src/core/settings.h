// Build settings: the game's titles, the server address, the tokens and keys shared with the
// server, ad unit identifiers, store pages, the support mail address and social links.
// One "key = value" file read at start-up (settings/game.conf); '#' starts a comment line.
// Values are plain UTF-8; nothing here is a player setting (those are save keys).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Settings {
 public:
  // Reads the file; unreadable files and malformed lines are reported in Problems() and
  // skipped, so the game still starts with what could be read.
  static Settings Load(const std::filesystem::path& file);
  static Settings FromText(std::string_view text);

  std::string Get(std::string_view key, std::string_view def = {}) const;
  bool Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }
  void Set(std::string key, std::string value) { m_values[std::move(key)] = std::move(value); }
  const std::vector<std::string>& Problems() const { return m_problems; }

 private:
  std::map<std::string, std::string, std::less<>> m_values;
  std::vector<std::string> m_problems;
};

}  // namespace qv
