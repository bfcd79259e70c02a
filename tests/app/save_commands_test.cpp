// `quorvane --export FILE` and `--import FILE [--yes]`, run as the real program: the round trip
// is exact, the question on the terminal guards the replace, and every refusal is status 2 with
// its reason and leaves the save as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>

#include "core/save_file.h"
#include "platform/prefs/prefs_store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// These tests start the built game as a child process, feed it a typed answer and check its exit
// status and output. The fixture makes one save in `from` and, on request, a different one in
// `to`, then compares them by opening the stores directly instead of trusting what the game
// prints. Because refused runs must leave `to` unchanged, one image taken before a loop serves as
// the reference for its unchanged-save checks.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the game with `input` on its standard input.
Outcome RunGame(const std::vector<std::string>& args, const std::string& input = {}) {
  int in[2], out[2], err[2];
  Outcome o;
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return o;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The child must also drop its copy of in[1]; while any write end stays open, its standard
    // input would never reach end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    std::vector<char*> argv = {const_cast<char*>(QV_GAME_BIN)};
    // The pointers borrow from `args`, whose strings stay alive until execv replaces the process.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(QV_GAME_BIN, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // With empty input nothing is written, so the child meets end of file at once, as if the
  // question got no answer.
  if (!input.empty()) (void)!::write(in[1], input.data(), input.size());
  ::close(in[1]);
  std::array<char, 4096> buf;
  // Reading ends when the last write end closes, which is why the parent closed its own copy of
  // out[1] first.
  for (ssize_t n; (n = ::read(out[0], buf.data(), buf.size())) > 0;) o.out.append(buf.data(), n);
  for (ssize_t n; (n = ::read(err[0], buf.data(), buf.size())) > 0;) o.err.append(buf.data(), n);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Death by a signal gives -1 and a failed execv gives 127, so neither can pass for the 2 of a
  // refusal.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

class SaveCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = PrefsStore::Open(from);
    s->SetInt("stageNo", 4242);
    // Too large for 32 bits, so a narrowing anywhere on the way would change it.
    s->SetInt("coin", 9000000000);
    s->SetInt("gem", 12);
    s->SetString("userName", "ゆうき");
    // 0.3f has no exact binary form, so text with too few digits would read back as a different
    // value.
    s->SetFloat("volSE", 0.3f);
    s->SetBool("isShowIosRequestStoreReview", true);
  }
  // The other device's save, which an import replaces.
  void MakeTarget() {
    auto s = PrefsStore::Open(to);
    s->SetInt("stageNo", 3);
    // `from` lacks this key, so finding it after an import would mean the saves were merged, not
    // replaced.
    s->SetInt("onlyHere", 1);
  }
  SaveImage ImageOf(const fs::path& dir) {
    auto s = PrefsStore::Open(dir);
    SaveImage image = ReadSaveImage(*s);
    EXPECT_TRUE(s->Damage().empty()) << "the save opens clean";
    return image;
  }
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    for (auto& e : fs::directory_iterator(to))
      if (e.path().filename().string().rfind("prefs.replaced-", 0) == 0) kept.push_back(e.path());
    return kept;
  }
  // Members initialise in declaration order, so `dir` must stay above the paths built from it.
  TempDir dir;
  const std::string from = (dir.Path() / "from").string();
  const std::string to = (dir.Path() / "to").string();
  const std::string file = (dir.Path() / "save.qvsave").string();
};

TEST_F(SaveCommands, ExportThenImportGivesTheSameSaveAfterAYes) {
  const Outcome ex = RunGame({"--data-dir", from, "--export", file});
  ASSERT_EQ(ex.status, 0) << ex.err;
  EXPECT_NE(ex.out.find("Stage 4,242"), std::string::npos) << ex.out;
  // Exactly mode 0600: the owner reads and writes, group and others get nothing.
  EXPECT_EQ((fs::status(file).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
  MakeTarget();
  const SaveImage before = ImageOf(to);

  // The accepted answer comes last because it replaces the save the refusals are compared with.
  // "yes please" shows that starting with y is not enough.
  struct Case {
    const char* answer;
    bool replaced;
  } cases[] = {{"", false}, {"n\n", false}, {"yes please\n", false}, {"y\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    const Outcome im = RunGame({"--data-dir", to, "--import", file}, c.answer);
    EXPECT_NE(im.out.find("[y/N]"), std::string::npos) << "asked on the terminal";
    EXPECT_NE(im.out.find("ゆうき"), std::string::npos) << "shows what the file holds: " << im.out;
    if (!c.replaced) {
      EXPECT_EQ(im.status, 2);
      EXPECT_NE(im.err.find("nothing was changed"), std::string::npos) << im.err;
      EXPECT_EQ(ImageOf(to).values, before.values);
      EXPECT_TRUE(KeptAside().empty());
    } else {
      EXPECT_EQ(im.status, 0) << im.err;
      EXPECT_EQ(ImageOf(to).values, ImageOf(from).values) << "every key, exactly; nothing of the old save left";
    }
  }
  // The save it replaced is kept aside as a save file, which brings it back.
  const std::vector<fs::path> kept = KeptAside();
  // Fatal on failure, since kept[0] is used next.
  ASSERT_EQ(kept.size(), 1u);
  const Outcome back = RunGame({"--data-dir", to, "--import", kept[0].string(), "--yes"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(ImageOf(to).values, before.values);
}

TEST_F(SaveCommands, RefusalsChangeNothingAndSayWhy) {
  ASSERT_EQ(RunGame({"--data-dir", from, "--export", file}).status, 0);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string good = text.str();
  std::string edited = good;
  // Both numbers have ten digits, so the file keeps its length and form and only the checksum can
  // reveal the change.
  edited.replace(edited.find("9000000000"), 10, "9900000000");
  const std::string cut = (dir.Path() / "cut.qvsave").string(), changed = (dir.Path() / "edited.qvsave").string(),
                    other = (dir.Path() / "other.txt").string();
  // The temporary stream is flushed and closed at the end of the statement, before the game reads
  // the file.
  std::ofstream(cut) << good.substr(0, good.size() / 2);
  std::ofstream(changed) << edited;
  std::ofstream(other) << "name=value\n";
  MakeTarget();
  const SaveImage before = ImageOf(to);
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--data-dir", to, "--import", cut, "--yes"}, "incomplete"},
      {{"--data-dir", to, "--import", changed, "--yes"}, "checksum"},
      {{"--data-dir", to, "--import", other, "--yes"}, "not a Quorvane save file"},
      {{"--data-dir", to, "--import", (dir.Path() / "missing.qvsave").string(), "--yes"}, "Cannot read"},
      {{"--data-dir", to, "--import", dir.Path().string(), "--yes"}, "Cannot read"},
      {{"--data-dir", (dir.Path() / "none").string(), "--export", file}, "no save"},
      {{"--data-dir", to, "--export", file, "--import", file}, "together"},
      {{"--data-dir", to, "--export", ""}, "must not be empty"},
  };
  for (const Case& c : cases) {
    // In every case args[3] is the path given to the first command, so it names the failing case.
    SCOPED_TRACE(c.args[3]);
    const Outcome o = RunGame(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    EXPECT_EQ(ImageOf(to).values, before.values);
    EXPECT_TRUE(KeptAside().empty());
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "none" / "prefs.db")) << "an export of no save makes none";
}

}  // namespace
}  // namespace qv::test
