#include <gtest/gtest.h>

#include "package/Codepage.h"

namespace kinora {
namespace {

TEST(Codepage, CharsetsNameTheirCodePages) {
  struct TCase {
    int Charset, CodePage;
  } Cases[] = {{0, 1252},   {1, 1252},   {2, 1252},   {128, 932},  {129, 949},  {134, 936},
               {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
               {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 1252}};
  for (const TCase& C : Cases) EXPECT_EQ(CodePageOfCharset(static_cast<uint8_t>(C.Charset)), C.CodePage) << C.Charset;
}

TEST(Codepage, DecodesAndEncodesText) {
  struct TCase {
    int Charset;
    std::string Bytes, Utf8;
  } Cases[] = {
      {0, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},                                        // é and the euro sign
      {204, "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
      {128, "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},                                  // 日本
      {238, "\xB9", "\xC4\x85"},                                                              // ą
      {161, "\xE1", "\xCE\xB1"},                                                              // α
      // Code pages with combining marks hold the last character back until flushed.
      {177, "\xF9\xEC\xE5\xED", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // שלום
      {163, "Vi\xEAt", "Vi\xC3\xAAt"},                                // Viêt
  };
  for (const TCase& C : Cases) {
    auto Charset = static_cast<uint8_t>(C.Charset);
    EXPECT_EQ(DecodeText(C.Bytes, Charset), C.Utf8) << C.Charset;
    EXPECT_EQ(EncodeText(C.Utf8, Charset), C.Bytes) << C.Charset;
  }
}

TEST(Codepage, UndefinedBytesAndUnencodableText) {
  EXPECT_EQ(DecodeText("a\x81z", 0), "a\xEF\xBF\xBDz");    // 0x81 has no character in 1252
  EXPECT_EQ(EncodeText("\xE6\x97\xA5", 0), std::nullopt);  // 日 has no 1252 byte
}

}  // namespace
}  // namespace kinora
