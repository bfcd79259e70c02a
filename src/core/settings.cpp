/*
 * Parses "key = value" text into a map and collects problems instead of failing, so a caller gets
 * whatever could be read. Load only adds file reading and puts the file name before each problem.
 */
#include "core/settings.h"

#include <fstream>
#include <sstream>

namespace qv {

static std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

Settings Settings::FromText(std::string_view text) {
  Settings s;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    // A "#" starts a comment only at the front of a line; after a value it stays part of the
    // value.
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
    if (key.empty()) {
      s.m_problems.push_back("line " + std::to_string(lineNo) + " is not \"key = value\"");
      continue;
    }
    // The first "=" splits the line, so "a=b=c" stores "b=c" under a. A repeated key overwrites
    // the earlier value.
    s.m_values[std::string(key)] = std::string(Trim(line.substr(eq + 1)));
  }
  return s;
}

Settings Settings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Settings s;
    s.m_problems.push_back("cannot read " + file.string());
    return s;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  Settings s = FromText(ss.str());
  for (auto& p : s.m_problems) p = file.string() + ": " + p;
  return s;
}

std::string Settings::Get(std::string_view key, std::string_view def) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? std::string(def) : it->second;
}

}  // namespace qv
