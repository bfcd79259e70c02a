// RenderCache: rendered music kept on disk between runs, in the game's cache folder
// ($XDG_CACHE_HOME/quorvane, else ~/.cache/quorvane), one file per track keyed by a hash of
// everything the rendering depends on (the note data, the SoundFont file, the mastering), so a
// change of any of them renders anew and replaces the track's old file. A damaged, short or
// unreadable file is a miss, never an error; a folder that cannot be written only loses the
// cache. Files are written whole (a temporary file renamed) and private to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::sound {

class RenderCache {
 public:
  // The user's cache folder for the game, "" when there is no home to put it in.
  static std::string DefaultDir();
  explicit RenderCache(std::string dir) : m_dir(std::move(dir)) {}

  // A key for the track `name` from the bytes that decide its rendering.
  static std::string Key(const std::string& name, const std::string& identity);
  bool Has(const std::string& key, size_t samples) const;
  bool Load(const std::string& key, size_t samples, std::vector<int16_t>* out) const;
  // False (and nothing left behind) when the folder cannot be written.
  bool Store(const std::string& key, const std::vector<int16_t>& pcm) const;
  const std::string& dir() const { return m_dir; }

 private:
  std::string PathOf(const std::string& key) const;
  std::string m_dir;
};

}  // namespace qv::sound
