/*
 * Turns a key into a file path and moves 16-bit samples between memory and that file. A file holds
 * 8 magic bytes, an 8-byte sample count in the machine's byte order, then the raw samples. A
 * lookup compares the file size first and reads the header only when that fits; a store writes,
 * renames and then clears siblings sharing the key's first part. An empty folder makes lookups
 * miss and stores fail.
 */
#include "content/sound/render_cache.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qv::sound {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'C', 'M', '1', 0, 0};

std::string Hex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

// n is the digest length in bytes and must stay within 16 to 32: libsodium accepts no less, and h
// holds no more.
std::string Hash(const std::string& bytes, size_t n) {
  unsigned char h[32];
  crypto_generichash(h, n, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
  return Hex(h, n);
}

}  // namespace

std::string RenderCache::DefaultDir() {
  // A relative path is passed over, so the cache never depends on the working directory.
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::string(x) + "/quorvane";
  if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.cache/quorvane";
  return "";
}

// "<8 bytes of the name's hash>-<16 bytes of the identity's>": hex only, so no name or content
// can reach outside the folder, and a track's files share their first part.
std::string RenderCache::Key(const std::string& name, const std::string& identity) {
  // The zero byte keeps name and identity apart: "ab" with "c" hashes differently from "a" with
  // "bc".
  return Hash(name, 16).substr(0, 16) + "-" + Hash(name + '\0' + identity, 16);
}

std::string RenderCache::PathOf(const std::string& key) const { return m_dir + "/" + key + ".pcm"; }

bool RenderCache::Has(const std::string& key, size_t samples) const {
  if (m_dir.empty()) return false;
  struct stat st {};
  // samples counts single values, not stereo frames: 1000 of them need 8 + 8 + 2000 = 2016 bytes.
  return stat(PathOf(key).c_str(), &st) == 0 &&
         static_cast<size_t>(st.st_size) == sizeof kMagic + 8 + samples * sizeof(int16_t);
}

bool RenderCache::Load(const std::string& key, size_t samples, std::vector<int16_t>* out) const {
  if (!Has(key, samples)) return false;
  std::ifstream f(PathOf(key), std::ios::binary);
  char magic[8];
  uint64_t n = 0;
  if (!f.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return false;
  if (!f.read(reinterpret_cast<char*>(&n), 8) || n != samples) return false;
  // Earlier misses leave *out untouched; a failed read from here on empties it.
  out->resize(samples);
  if (!f.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(samples * sizeof(int16_t)))) {
    out->clear();
    return false;
  }
  return true;
}

bool RenderCache::Store(const std::string& key, const std::vector<int16_t>& pcm) const {
  if (m_dir.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(m_dir, ec);
  chmod(m_dir.c_str(), 0700);
  // The process id keeps two running games from writing the same temporary file.
  const std::string path = PathOf(key), tmp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    uint64_t n = pcm.size();
    f.write(kMagic, 8);
    f.write(reinterpret_cast<const char*>(&n), 8);
    f.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
    if (!f.good()) {
      f.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  chmod(tmp.c_str(), 0600);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  // The track's older renderings go.
  const std::string prefix = key.substr(0, key.find('-') + 1), mine = key + ".pcm";
  for (const auto& e : std::filesystem::directory_iterator(m_dir, ec)) {
    std::string f = e.path().filename().string();
    // The prefix includes the dash, and the ".pcm" test spares temporary files still being
    // written.
    if (f != mine && f.rfind(prefix, 0) == 0 && f.size() > 4 && f.compare(f.size() - 4, 4, ".pcm") == 0)
      std::filesystem::remove(e.path(), ec);
  }
  return true;
}

}  // namespace qv::sound
