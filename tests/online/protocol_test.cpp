/*
 * Checks the text formats exchanged with the server: forms, Base64, scrambled scores, time answers
 * and HTML escaping. Encoders and decoders are run against each other and against fixed strings,
 * and each decoder also gets damaged input, which it must refuse with an empty result.
 */
#include "online/protocol.h"

#include <gtest/gtest.h>

namespace qv::protocol {
namespace {

TEST(Protocol, FormRoundTripKeepsOrderAndEscapes) {
  Form f{{"userName", "Tomo Y&<b>"}, {"uid", "0a1b"}, {"empty", ""}, {"jp", "たろう"}};
  std::string body = EncodeForm(f);
  EXPECT_EQ(body.find(' '), std::string::npos);
  EXPECT_EQ(body.substr(0, 20), "userName=Tomo%20Y%26");
  auto back = ParseForm(body);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, f);
  // The parser is wider than the encoder: it also takes a plus as a space, and a name without an
  // equals sign as an empty value.
  EXPECT_EQ(*ParseForm("a=1+2&b"), (Form{{"a", "1 2"}, {"b", ""}}));
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=2"}) EXPECT_FALSE(ParseForm(bad)) << bad;
}

TEST(Protocol, Base64) {
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("f"), "Zg==");
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(Base64Encode("foob"), "Zm9vYg==");
  // The length is given because the bytes contain a zero, which would end a plain C string.
  EXPECT_EQ(Base64Encode(std::string("\xff\x00\x80", 3)), "/wCA");
  EXPECT_EQ(*Base64Decode(" Zm9vYg==\n"), "foob");
  EXPECT_EQ(*Base64Decode("Zm9vYg"), "foob");
  // A single leftover character holds only six bits, too few for a byte. In Zh== the bits after
  // the last byte are not zero, unlike in Zg==, the proper form of f.
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zh==", "Zm=9v", "<html>"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(Protocol, ScoresAndTimeAnswers) {
  const std::string suffix = "~qv.score.2026~", key = "qv-time-key-2026!#@";
  std::string a = ScrambleScore("abcdefg", "12345", suffix), b = ScrambleScore("gfedcba", "12345", suffix);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(UnscrambleScore(a, suffix), 12345);
  EXPECT_EQ(UnscrambleScore(ScrambleScore("abcdefg", "0", suffix), suffix), 0);
  for (const char* v : {"-1", "12a", "", "99999999999999999999"})
    EXPECT_FALSE(UnscrambleScore(ScrambleScore("abcdefg", v, suffix), suffix)) << v;
  // Valid Base64 with seven leading characters and digits, but without the suffix, so it is no
  // score.
  EXPECT_FALSE(UnscrambleScore(Base64Encode("abcdefg12"), suffix));
  EXPECT_FALSE(UnscrambleScore("not base64!", suffix));

  std::string t = EncodeTimeAnswer("1234567", 1632550011, key);
  EXPECT_EQ(ParseDecimal(*DecryptTimeAnswer(t, key)), 1632550011);
  // The key is removed wherever it stands, and seven characters (not bytes) go first.
  EXPECT_EQ(*DecryptTimeAnswer(Base64Encode("あいうえおかき" + key + "42" + key), key), "42");
  EXPECT_EQ(ParseDecimal(" 17\n"), 17);
  // The last value is one above the largest int64.
  for (const char* bad : {"", "1 2", "+-3", "0x10", "9223372036854775808"}) EXPECT_FALSE(ParseDecimal(bad)) << bad;
}

TEST(Protocol, HtmlEscape) {
  // The ampersands made by the escaping must not be escaped again, or the first entity would read
  // &amp;lt; instead.
  EXPECT_EQ(HtmlEscape("<script>alert('x')</script>&\""), "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;");
}

}  // namespace
}  // namespace qv::protocol
