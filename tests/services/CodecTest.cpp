// Base64, percent-escaping and HMAC-SHA256 against the published test vectors.
#include <gtest/gtest.h>

#include "engine/Codec.h"

namespace {

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

TEST(Codec, HmacSha256Rfc4231) {
  struct Case {
    std::string key, message, digest;
  };
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      // Test case 6: a key longer than the block size is hashed first.
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(engine::hmacSha256(c.key, c.message)), c.digest);
  EXPECT_EQ(engine::hmacSha256("", "").size(), 32u);
}

TEST(Codec, Base64Rfc4648) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(engine::base64Encode(plain), coded) << plain;
    EXPECT_EQ(engine::base64Decode(coded), plain) << coded;
  }
  const std::string binary("\x00\xff\xfe\x80\x7f", 5);
  EXPECT_EQ(engine::base64Decode(engine::base64Encode(binary)), binary);
}

TEST(Codec, Base64DecodeLeniencyAndRefusals) {
  struct Case {
    const char* text;
    std::optional<std::string> plain;
  };
  const Case cases[] = {
      {"Zm9vYg", "foob"},            // padding left out
      {"Zm9v\nYmFy\r\n", "foobar"},  // line breaks
      {" Zm 9v ", "foo"},            // spaces
      {"Zm9vYg=", std::nullopt},     // half the padding
      {"Zg===", std::nullopt},       // too much padding
      {"Zm9v=YmFy", std::nullopt},   // data after padding
      {"Zm9vY", std::nullopt},       // one digit left over
      {"Zm9v*mFy", std::nullopt},    // not in the alphabet
      {"Zm9v-_Fy", std::nullopt},    // URL alphabet is not standard Base64
      {"=", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::base64Decode(c.text), c.plain) << c.text;
}

TEST(Codec, PercentEscapeKeepsOnlyUnreserved) {
  EXPECT_EQ(engine::percentEscape("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
  EXPECT_EQ(engine::percentEscape("AZaz09-_.~"), "AZaz09-_.~");
  EXPECT_EQ(engine::percentEscape("+*%,:"), "%2B%2A%25%2C%3A");
  EXPECT_EQ(engine::percentEscape(std::string("\0\n", 2)), "%00%0A");
  EXPECT_EQ(engine::percentEscape(""), "");
}
