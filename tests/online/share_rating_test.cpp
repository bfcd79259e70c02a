// Sharing (headless: the message and the report), the rating request after boss defeats, and
// the bug-report mail address.
#include <cstring>

#include "online/protocol.h"
#include "platform/share/desktop_share.h"
#include "platform/share/headless_share.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Each game test drives the running game by clicks, console commands or direct calls, then
// compares the result with what the headless share object recorded: share requests, clipboard text
// and opened addresses. The language switch Com::_isE is static, so tests that turn it on turn it
// off again to reach the Japanese texts. The last test needs no game and checks a plain function
// that picks the pictures folder from the text of a settings file.
class ShareRating : public InGame {
 protected:
  // Usable only while the engine's share object really is a HeadlessShare; with another type the
  // cast yields null and the dereference is invalid.
  HeadlessShare& ShareTwin() { return *dynamic_cast<HeadlessShare*>(com->engine().share); }
};

TEST_F(ShareRating, ShareAtStageOneAnnouncesNoStageAndSaysThePictureFailedHeadless) {
  Com::_isE = true;
  Click("_BtnShare_btn");
  Frames(1);
  ASSERT_EQ(ShareTwin().Shares().size(), 1u);
  const ShareRequest& r = ShareTwin().Shares().back();
  EXPECT_EQ(r.imagePath, com->engine().facts.tempDir + "/shared img.png");
  EXPECT_EQ(r.subject, "Quorvane");
  EXPECT_EQ(r.text, "0 stages clear！ Awesome!\n\n#Quorvane\n\niPhone\n" + com->_settings.Get("store_ios") +
                        "\n\nAndroid\n" + com->_settings.Get("store_android"));
  EXPECT_EQ(ShareTwin().ClipboardText(), r.text);
  EXPECT_EQ(com->_lastShareNotice, "The picture could not be saved.\nThe message is on the clipboard.");
  Com::_isE = false;
  // The message counts cleared stages, one less than the current stage: stage 1 announced 0 above,
  // and 12346 must announce 12345, with its comma.
  game->Run("set stageNo int 12346");
  com->Share();
  Frames(1);
  // rfind with position 0 returns 0 only when the text starts with the given string, so the store
  // addresses after it are not compared here.
  EXPECT_EQ(ShareTwin().Shares().back().text.rfind(Com::AddComma(12345) + " ステージクリア！ すごい！\n\n#" +
                                                       com->_settings.Get("title_jp") + "\n\niPhone\n",
                                                   0),
            0u);
}

// Unforced, the request needs a stage that is a multiple of 100 above zero, no earlier showing and
// more than 1800 s since the last one: 1800 is refused, 1801 passes. Force overrides all three, as
// the last row shows with stage 150, already shown, 0 s ago. Only stage 100 also pays a gem.
TEST_F(ShareRating, RatingRequestAtMultiplesOfOneHundredOncePerInstallation) {
  struct Case {
    int64_t stage;
    bool isForce, alreadyShown;
    int64_t secondsSinceLast;
    bool shown;
    int gems;
  } cases[] = {
      {100, false, false, 100000, true, 1},  {200, false, false, 100000, true, 0},
      {150, false, false, 100000, false, 0}, {250, false, false, 100000, false, 0},
      {0, false, false, 100000, false, 0},   {300, false, true, 100000, false, 0},
      {300, false, false, 1800, false, 0},   {300, false, false, 1801, true, 0},
      {150, true, true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " force " << c.isForce);
    // The stored stage is 7 in every row, so the outcome has to come from the stage passed as
    // argument. Gems and the shown flag are reset because earlier rows change them.
    game->Run(std::string("set gem int 0\nset isEndAndroidRequestStoreReview bool ") +
              (c.alreadyShown ? "true" : "false") + "\nset stageNo int 7");
    com->_lastReviewShowTime = com->GetUnixTime() - c.secondsSinceLast;
    EXPECT_EQ(com->CheckAndroidRateDialog(c.isForce, c.stage), c.shown);
    EXPECT_EQ(Stored("gem"), std::to_string(c.gems));
    if (!c.shown) continue;
    // Stage 100 puts a congratulation in front; it is closed first, and the rating dialog is
    // checked after that.
    if (c.stage == 100) {
      ASSERT_EQ(Roots("DialogForceFront"), 1);
      EXPECT_NE(TextOf("DialogForceFront/Txt").find("ステージ100クリア\n おめでとう！"), std::string::npos);
      Wait(1.2);
      Click("DialogForceFront/BtnOK");
      Frames(1);
    }
    ASSERT_TRUE(com->_rateDialog) << "the rating dialog is open";
    EXPECT_EQ(Stored("isEndAndroidRequestStoreReview"), "true");
    // Even a forced call is refused while the dialog is open.
    EXPECT_FALSE(com->CheckAndroidRateDialog(true, 100)) << "never two at once";
    // The list of opened addresses grows from row to row, so the check is for one more entry than
    // before the click.
    size_t opened = ShareTwin().Opened().size();
    Wait(1.2);
    Click("_rateDialog/BtnOK");
    Frames(1);
    EXPECT_FALSE(com->_rateDialog);
    ASSERT_EQ(ShareTwin().Opened().size(), opened + 1);
    EXPECT_EQ(ShareTwin().Opened().back(), com->_settings.Get("store_android"));
  }
}

TEST_F(ShareRating, BugMailCarriesEveryFieldEscaped) {
  // The two gem balances, 7 and 5, must arrive as the single sum gem=12, and rewardGet as mv. The
  // user name holds a space and the characters &, ?, < and =, which would break up the address if
  // left unescaped.
  game->Run(
      "set uid string abc123\nset firstBootDate string 26/01/01 09:05\nset coin int 1234567\nset gem int 7\n"
      "set gem2 int 5\nset rewardGet int 42\nset userName string Tomo & Y?<b>=1");
  Com::_isE = true;
  std::string a = com->MailToAddress();
  std::string prefix = "mailto:" + com->_settings.Get("support_mail") + "?subject=";
  ASSERT_EQ(a.rfind(prefix, 0), 0u);
  // An escaped subject holds no bare ampersand, so the first match is the real separator; the 6
  // added below is its length.
  size_t amp = a.find("&body=");
  ASSERT_NE(amp, std::string::npos);
  std::string subject = a.substr(prefix.size(), amp - prefix.size()), body = a.substr(amp + 6);
  // Only characters that need no escaping, and the percent sign of escapes, may appear. The cast
  // matters because isalnum is undefined for negative char values.
  for (const std::string& part : {subject, body})
    for (char ch : part) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || std::strchr("-._~%", ch)) << ch;
  EXPECT_EQ(protocol::UrlDecode(subject).value(), "Quorvane bug report and request");
  std::string b = protocol::UrlDecode(body).value();
  EXPECT_EQ(b.rfind("\n\n----\nPlease do not erase below from here.\nuid=abc123\nfirstBootDate=26/01/01 09:05\n"
                    "coin=1234567\ngem=12\nmv=42\nuserName=Tomo & Y?<b>=1\ndevice=",
                    0),
            0u)
      << b;
  EXPECT_NE(b.find("\nos="), std::string::npos);
  EXPECT_NE(b.find("\nAppVer=" + com->GetAppVersion()), std::string::npos);
  Com::_isE = false;
  // The old prefix length still fits, since the language changes the subject but not the address
  // before it.
  EXPECT_EQ(protocol::UrlDecode(
                com->MailToAddress().substr(prefix.size(), com->MailToAddress().find("&body=") - prefix.size()))
                .value(),
            "クオーヴェインのバグ報告・ご要望");
}

// The function takes the file's text and the home folder as arguments, so no real file is read. A
// leading $HOME is replaced by the home folder, an absolute path is kept, and a relative or
// missing entry falls back to Pictures under home.
TEST(DesktopShare, PicturesFolderFromTheUserDirs) {
  struct Case {
    const char* userDirs;
    const char* want;
  } cases[] = {
      {"", "/home/p/Pictures"},
      {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
      {"XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/p/Pictures"},  // the home folder itself means "not set"
      {"XDG_PICTURES_DIR=\"relative\"", "/home/p/Pictures"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desk\"", "/home/p/Pictures"},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesDirFrom(c.userDirs, "/home/p"), c.want) << c.userDirs;
}

}  // namespace
}  // namespace qv::test
