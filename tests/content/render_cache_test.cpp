// The render cache on disk: what was stored comes back, anything else is a miss (never an
// error), a change of what a track depends on is another key, and storing it retires the
// track's older file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/sound/render_cache.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

size_t Files(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".pcm";
  return n;
}

TEST(RenderCache, StoredComesBackAndAnythingElseIsAMiss) {
  TempDir dir;
  const fs::path folder = dir.Path() / "cache" / "quorvane";
  sound::RenderCache cache(folder.string());
  const std::string key = sound::RenderCache::Key("BGM_shop", "notes v1");
  const std::vector<int16_t> pcm = {1, -2, 3, -4, 32767, -32768};
  std::vector<int16_t> got;
  EXPECT_FALSE(cache.Load(key, pcm.size(), &got)) << "nothing stored yet";
  ASSERT_TRUE(cache.Store(key, pcm));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "private to the user";
  ASSERT_TRUE(cache.Load(key, pcm.size(), &got));
  EXPECT_EQ(got, pcm);
  EXPECT_FALSE(cache.Load(key, pcm.size() + 2, &got)) << "another length is another rendering";

  // A file cut short, or with a damaged header, is a miss.
  const fs::path file = folder / (key + ".pcm");
  fs::resize_file(file, fs::file_size(file) - 2);
  EXPECT_FALSE(cache.Load(key, pcm.size(), &got));
  ASSERT_TRUE(cache.Store(key, pcm));
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.write("XX", 2);
  }
  EXPECT_FALSE(cache.Load(key, pcm.size(), &got));

  // New notes: a new key; storing it replaces the track's old file, not another track's.
  const std::string other = sound::RenderCache::Key("BGM_gacha", "notes v1");
  ASSERT_TRUE(cache.Store(other, pcm));
  const std::string next = sound::RenderCache::Key("BGM_shop", "notes v2");
  EXPECT_NE(next, key);
  ASSERT_TRUE(cache.Store(next, pcm));
  EXPECT_EQ(Files(folder), 2u);
  EXPECT_TRUE(cache.Load(other, pcm.size(), &got));
  EXPECT_TRUE(cache.Load(next, pcm.size(), &got));

  // Keys are hex and a dash whatever the name, so they stay inside the folder.
  for (char c : sound::RenderCache::Key("../../etc/passwd", "x")) EXPECT_TRUE(std::isxdigit(c) || c == '-') << c;
}

TEST(RenderCache, AFolderThatCannotBeWrittenOnlyLosesTheCache) {
  TempDir dir;
  const fs::path blocker = dir.Path() / "file";
  std::ofstream(blocker) << "not a folder";
  sound::RenderCache cache((blocker / "quorvane").string());
  EXPECT_FALSE(cache.Store("k", {1, 2, 3}));
  std::vector<int16_t> got;
  EXPECT_FALSE(cache.Load("k", 3, &got));
  EXPECT_FALSE(sound::RenderCache("").Store("k", {1}));
}

}  // namespace
}  // namespace qv::test
