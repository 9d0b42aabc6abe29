// Telling a picture's format from its first bytes, for data without a name:
// the signatures the tool-made fixtures do not cover, and bytes that match
// none (too short, unknown) are refused without reading past their end.

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "graphics/pictures/Picture.h"

namespace kinora::test {
namespace {

TBytes BytesOf(std::string_view Text, size_t PadTo = 0) {
  TBytes Bytes(Text.begin(), Text.end());
  if (Bytes.size() < PadTo) Bytes.resize(PadTo, 0);
  return Bytes;
}

TEST(Signature, NamesTheFormatOrNothing) {
  using namespace std::string_view_literals;
  TByteWriter Emf;
  Emf.U32LE(1).PadTo(40).Text(" EMF").Zeros(40);
  TByteWriter AnimatorPro;
  AnimatorPro.U32LE(64).U16LE(0x9500).Zeros(58);
  const struct {
    const char* Label;
    TBytes Bytes;
    std::string_view Extension;
  } Cases[] = {
      {"JPEG start of image", BytesOf("\xFF\xD8\xFF\xE0"sv), "jpg"},
      {"Photoshop", BytesOf("8BPS\x00\x01"sv, 26), "psd"},
      {"DOS-binary EPS", BytesOf("\xC5\xD0\xD3\xC6"sv, 30), "eps"},
      {"placeable metafile", BytesOf("\xD7\xCD\xC6\x9A"sv, 22), "wmf"},
      {"enhanced metafile", Emf.Bytes, "emf"},
      {"Animator", BytesOf("\x19\x91"sv, 32), "cel"},
      {"Animator Pro", AnimatorPro.Bytes, "cel"},
      {"Photo CD",
       [] {
         TBytes B(2048, 0);
         const TBytes Tag = BytesOf("PCD_IPI");
         B.insert(B.end(), Tag.begin(), Tag.end());
         return B;
       }(),
       "pcd"},
      {"empty", {}, ""},
      {"one byte of JPEG", {0xFF}, ""},
      {"PNG cut short", BytesOf("\x89PNG"sv), ""},
      {"P7 is no anymap", BytesOf("P7\n"), ""},
      {"text", BytesOf("hello, world"), ""},
      {"a PCX header cut short", BytesOf("\x0A\x05\x01\x08"sv), ""},
  };
  for (const auto& Case : Cases) EXPECT_EQ(SniffPictureExtension(Case.Bytes), Case.Extension) << Case.Label;
}

TEST(Signature, UnknownBytesAreAPictureError) {
  TBitmap Picture;
  EXPECT_THROW(LoadPictureBySignature(BytesOf("hello, world"), Picture), EPictureError);
  EXPECT_THROW(LoadPictureBySignature({}, Picture), EPictureError);
}

}  // namespace
}  // namespace kinora::test
