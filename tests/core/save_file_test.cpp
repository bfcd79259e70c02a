// Save files: a store written out and put back is the same store, value for value and kind for
// kind; every damaged, foreign or newer file is refused; a save put back opens clean.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cmath>
#include <limits>

#include "core/save_file.h"
#include "platform/prefs/prefs_store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

// Gives two hex digits for each of the 32 digest bytes; the extra char in the buffer is for the
// terminating zero that sodium_bin2hex writes. The return copies the buffer into a string, so
// nothing points at the local array.
std::string Sha256Hex(const std::string& s) {
  unsigned char sum[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(sum, reinterpret_cast<const unsigned char*>(s.data()), s.size());
  char hex[sizeof sum * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, sum, sizeof sum);
  return hex;
}

// A file of the given first line and body with a checksum that matches them.
std::string Signed(const std::string& head, const std::string& body) {
  // The checksum covers the first line, the body and the line feed after each, and stops just
  // before the checksum line. A case built this way passes the checksum, so its refusal has to
  // come from another check.
  std::string text = head + "\n" + body + "\n";
  return text + "SHA256 " + Sha256Hex(text) + "\n";
}

// GoogleTest builds a new fixture for each test, so every test has its own folder. Stores are told
// apart by name within it, and opening a name again after closing it reads back what was stored
// there.
class SaveFile : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open(const char* name) {
    auto s = PrefsStore::Open(dir.Path() / name);
    EXPECT_TRUE(s);
    return s;
  }
  // Every kind, with the values that are easy to lose on the way: the ends of the integer range,
  // floats that a decimal does not carry (NaN, -0, infinity, the smallest subnormal), text that
  // is not UTF-8, an empty text, Japanese and emoji.
  void Fill(PrefsStore& s) {
    s.SetInt("stageNo", 12345);
    s.SetInt("coin", std::numeric_limits<int64_t>::max());
    s.SetInt("gem", std::numeric_limits<int64_t>::min());
    s.SetInt("zero", 0);
    s.SetFloat("volBGM", 0.6f);
    s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("negZero", -0.0f);
    s.SetFloat("inf", -std::numeric_limits<float>::infinity());
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.SetString("userName", "🚓生徒 \"x\"\n\t\\");
    // The length is given because the third byte is zero: without it the string would end after
    // two bytes. The six bytes are ff, fe, 00, the letter a, c0 and 80.
    s.SetString("bytes", std::string("\xff\xfe\0a\xc0\x80", 6));
    s.SetString("empty", "");
    s.SetBool("isEndAndroidRequestStoreReview", true);
    s.SetBool("isShowIosRequestStoreReview", false);
    // A key with colons, slashes, a question mark and an equals sign, so names have to survive the
    // file format as well as values.
    s.SetInt("https://play.google.com/store/apps/details?id=app.quorvane", 3);
  }
  TempDir dir;
};

// The kinds are compared before the values, so std::get on the second store's value cannot throw.
// A failed ASSERT leaves only this function; the calling test goes on.
void ExpectSameStore(const PrefsStore& a, const PrefsStore& b) {
  ASSERT_EQ(a.Keys(), b.Keys());
  const SaveImage x = ReadSaveImage(a), y = ReadSaveImage(b);
  ASSERT_EQ(x.values.size(), y.values.size());
  for (size_t i = 0; i < x.values.size(); ++i) {
    SCOPED_TRACE(x.values[i].name);
    ASSERT_EQ(x.values[i].value.index(), y.values[i].value.index()) << "the kind changed";
    if (const float* f = std::get_if<float>(&x.values[i].value)) {
      // Floats are compared by their bits because == would mislead both ways: NaN is unequal to
      // itself, and -0 equals 0 although the sign was lost.
      EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(std::get<float>(y.values[i].value)));
    } else {
      EXPECT_EQ(x.values[i], y.values[i]);
    }
  }
}

TEST_F(SaveFile, ARoundTripGivesBackEveryKeyItsKindAndItsExactValue) {
  auto from = Open("from");
  Fill(*from);
  const std::string text = EncodeSaveFile(ReadSaveImage(*from));
  SaveImage image;
  Bilingual why;
  ASSERT_TRUE(DecodeSaveFile(text, &image, &why)) << why.en;
  auto to = Open("to");
  // The target starts with a key that the file lacks and with stageNo as a text, so the replace
  // has to remove the one and change the kind of the other. A merge into the old save would fail
  // here.
  to->SetInt("onlyInTheOldSave", 5);
  to->SetString("stageNo", "a text where the file has a number");
  std::string err;
  ASSERT_TRUE(ReplaceSave(*to, image, &err)) << err;
  ExpectSameStore(*from, *to);
  EXPECT_FALSE(to->HasKey("onlyInTheOldSave")) << "a replace leaves nothing of the old save";
  EXPECT_EQ(to->GetInt("stageNo"), 12345);

  // The replaced save opens as a clean store with the same contents.
  to.reset();
  auto reopened = Open("to");
  EXPECT_TRUE(reopened->Damage().empty());
  EXPECT_TRUE(reopened->Findings().empty());
  ExpectSameStore(*from, *reopened);

  // The summary is made from the decoded image alone, without a store.
  const SaveSummary s = SummaryOf(image);
  EXPECT_EQ(s.stage, 12345);
  EXPECT_EQ(s.coin, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(s.name, "🚓生徒 \"x\"\n\t\\");
}

TEST_F(SaveFile, DamagedForeignAndNewerFilesAreRefusedWithTheirReason) {
  auto from = Open("from");
  Fill(*from);
  const std::string good = EncodeSaveFile(ReadSaveImage(*from));
  const size_t bodyAt = good.find('\n') + 1;
  // Searched from the end, so that the checksum line is found even if the same text occurs in the
  // body.
  const size_t sumAt = good.rfind("SHA256 ");
  auto flipped = [&](size_t at) {
    std::string s = good;
    // Flipping the lowest bit changes one byte and keeps the length, so the file is still complete
    // and only the checksum can tell.
    s[at] ^= 0x01;
    return s;
  };
  // One less than the distance to the checksum line, since Signed adds the line feed after the
  // body itself.
  const std::string body = good.substr(bodyAt, sumAt - bodyAt - 1);
  std::string moreCoins = body;
  // The new number has 19 digits like the old one, so the edit leaves the length and the JSON
  // intact. Only coin holds this number: the int64 minimum in gem ends in 8.
  moreCoins.replace(moreCoins.find("9223372036854775807"), 19, "9223372036854775806");
  // The text before the version number is 14 characters long, so a cut at 14 leaves no version and
  // a cut at 15 leaves a whole version but no line feed. The unsigned cases fail on the frame or
  // the checksum; the signed ones have a right checksum, so they reach the checks on version, JSON
  // and values. The integer out of range is one above the int64 maximum.
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // in the English text
  } cases[] = {
      {"empty", "", "not a Quorvane save file"},
      {"another file", "{\"values\":[]}\n", "not a Quorvane save file"},
      {"newer version", Signed("QUORVANE-SAVE 2", body), "newer version"},
      {"version 0", Signed("QUORVANE-SAVE 0", body), "first line"},
      {"version not a number", Signed("QUORVANE-SAVE 1a", body), "first line"},
      {"cut before the version", good.substr(0, 14), "first line"},
      {"cut after the version", good.substr(0, 15), "incomplete"},
      {"cut in the body", good.substr(0, bodyAt + body.size() / 2), "incomplete"},
      {"cut before the checksum", good.substr(0, sumAt), "incomplete"},
      {"cut in the checksum", good.substr(0, good.size() - 10), "incomplete"},
      {"last line feed cut", good.substr(0, good.size() - 1), "incomplete"},
      {"a byte changed in the body", flipped(bodyAt + body.size() / 2), "checksum"},
      {"a byte changed in the checksum", flipped(good.size() - 5), "checksum"},
      {"a value edited", good.substr(0, bodyAt) + moreCoins + "\n" + good.substr(sumAt), "checksum"},
      {"bytes after the end", good + "x", "incomplete"},
      {"signed but not JSON", Signed("QUORVANE-SAVE 1", "{\"values\":[}"), "cannot be read"},
      {"signed, a value of no kind", Signed("QUORVANE-SAVE 1", R"({"values":[{"name":"coin","value":1}]})"), "a value"},
      {"signed, an integer out of range",
       Signed("QUORVANE-SAVE 1", R"({"values":[{"name":"coin","kind":"int64","value":9223372036854775808}]})"),
       "a value"},
      {"signed, a float without its bits",
       Signed("QUORVANE-SAVE 1", R"({"values":[{"name":"volSE","kind":"float","value":0.5}]})"), "a value"},
      {"signed, a key twice",
       Signed("QUORVANE-SAVE 1",
              R"({"values":[{"name":"coin","kind":"int64","value":1},{"name":"coin","kind":"int64","value":2}]})"),
       "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveImage image;
    Bilingual why;
    EXPECT_FALSE(DecodeSaveFile(c.text, &image, &why));
    // Matching part of the reason shows that the intended check refused the file, not an earlier
    // one.
    EXPECT_NE(why.en.find(c.reason), std::string::npos) << why.en;
    EXPECT_FALSE(why.jp.empty());
    // Nothing may be left in the image after a refusal, even where a readable value came before
    // the bad one, as the first coin does in the case of a key given twice.
    EXPECT_TRUE(image.values.empty());
  }
}

// A later version may add fields anywhere; this one reads what it knows.
TEST_F(SaveFile, FieldsOfALaterVersionAreIgnored) {
  // The unknown fields stand at both levels, device beside the list and note inside a value. The
  // bits 3f000000 are the float 0.5, the same number as the decimal next to them.
  const std::string text =
      Signed("QUORVANE-SAVE 1", R"({"exported":"2030-01-01 00:00:00","device":"phone","values":[)"
                                R"({"name":"coin","kind":"int64","value":7,"note":"x"},)"
                                R"({"name":"volSE","kind":"float","bits":"3f000000","value":0.5}]})");
  SaveImage image;
  Bilingual why;
  ASSERT_TRUE(DecodeSaveFile(text, &image, &why)) << why.en;
  ASSERT_EQ(image.values.size(), 2u);
  // The literal is an int64_t so that the expected value has the integer kind; equality covers the
  // kind as well as the number.
  EXPECT_EQ(image.values[0], (SaveValue{"coin", int64_t{7}}));
  EXPECT_EQ(image.values[1], (SaveValue{"volSE", 0.5f}));
  EXPECT_EQ(image.exported, "2030-01-01 00:00:00");
}

TEST_F(SaveFile, TheSaveKeptAsideIsASaveFileOfTheOldSave) {
  auto store = Open("data");
  Fill(*store);
  std::filesystem::path first, second;
  std::string why;
  ASSERT_TRUE(KeepSaveAside(*store, dir.Path() / "data", &first, &why)) << why;
  // Called again at once with the same store and folder, so both copies are likely to fall in the
  // same second and need different names.
  ASSERT_TRUE(KeepSaveAside(*store, dir.Path() / "data", &second, &why)) << why;
  EXPECT_NE(first, second) << "a second one in the same second does not replace the first";
  // The mask drops the bits outside the owner, group and other permissions; what remains must be
  // read and write for the owner and nothing for anyone else.
  EXPECT_EQ((std::filesystem::status(first).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  SaveImage image;
  Bilingual reason;
  ASSERT_TRUE(ReadSaveFile(first, &image, &reason)) << reason.en;
  // Restoring the first copy into an empty store shows that it is complete and that the second
  // call did not disturb it.
  auto back = Open("back");
  ASSERT_TRUE(ReplaceSave(*back, image, &why)) << why;
  ExpectSameStore(*store, *back);
}

}  // namespace
}  // namespace qv::test
