// Captions in every character set a caption font can name come out as real
// glyphs: a sample caption per set goes the player's way (package bytes
// decoded by the set's code page, the caption label's font) and no glyph of
// its laid-out text is the missing-glyph box.

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <string>
#include <string_view>
#include <vector>

#include "package/Codepage.h"
#include "package/Font.h"
#include "player/CaptionLabel.h"

namespace kinora {
namespace {

struct TSample {
  const char* Set;
  uint8_t Charset;
  std::string_view Bytes;  // as a package made on Windows stores the caption
  const char* Text;        // what it says, in UTF-8
};

// clang-format off
const TSample kSamples[] = {
    {"Western", 0, "\x43\x61\x66\xE9\x20\xAB\x64\xE9\x6A\xE0\x20\x76\x75\xBB\x20\x97\x20\x35\x20\x80",
     "Café «déjà vu» — 5 €"},
    {"Central European", 238,
     "\x50\xF8\xED\x6C\x69\x9A\x20\x9E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD\x20\x6B\xF9\xF2\x20\xFA\x70\xEC\x6C",
     "Příliš žluťoučký kůň úpěl"},
    {"Cyrillic", 204, "\xD1\xFA\xE5\xF8\xFC\x20\xE6\xE5\x20\xE5\xF9\xB8\x20\xFD\xF2\xE8\xF5\x20\xE1\xF3\xEB\xEE\xEA",
     "Съешь же ещё этих булок"},
    {"Greek", 161, "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1\x20\xEA\xFC\xF3\xEC\xE5", "Καλημέρα κόσμε"},
    {"Turkish", 162, "\x41\xF0\x61\xE7\x20\x69\xFE\xE7\x69\x20\xDD\x73\x74\x61\x6E\x62\x75\x6C\x92\x64\x61",
     "Ağaç işçi İstanbul’da"},
    {"Hebrew", 177, "\xF9\xEC\xE5\xED\x20\xF2\xE5\xEC\xED", "שלום עולם"},
    {"Arabic", 178, "\xE3\xD1\xCD\xC8\xC7\x20\xC8\xC7\xE1\xDA\xC7\xE1\xE3", "مرحبا بالعالم"},
    {"Baltic", 186, "\xC0\xFE\x75\x6F\x6C\x61\x73\x2C\x20\x52\xEE\x67\x61\x2C\x20\xF0\xFB\x76\x69\x73",
     "Ąžuolas, Rīga, šūvis"},
    // Code page 1258 spells most tones as a letter and a combining mark; they
    // decode to the composed letter.
    {"Vietnamese", 163, "\x54\x69\xEA\xEC\x6E\x67\x20\x56\x69\xEA\xF2\x74\x20\xF0\xFD\xF5\xCC\x6E\x67",
     "Tiếng Việt đường"},
    {"Thai", 222, "\xCA\xC7\xD1\xCA\xB4\xD5\xAA\xD2\xC7\xE2\xC5\xA1", "สวัสดีชาวโลก"},
    {"Japanese", 128, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x81\x41\xB6\xC0\xB6\xC5",
     "日本語のテキスト、ｶﾀｶﾅ"},
    {"Chinese simplified", 134, "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xD7\xD6\xC4\xBB", "简体中文字幕"},
    {"Chinese traditional", 136, "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xA6\x72\xB9\xF5", "繁體中文字幕"},
    {"Korean", 129, "\xC7\xD1\xB1\xB9\xBE\xEE\x20\xC0\xDA\xB8\xB7", "한국어 자막"},
};
// clang-format on

struct TLaidOut {
  int Glyphs = 0;
  std::vector<std::string> Missing;  // the faces that had to show a box
};

// Text laid out in Font as the label paints it, the font system falling back
// to other faces for characters the first one lacks; glyph 0 is the box.
TLaidOut LayOut(const QString& Text, const QFont& Font) {
  QTextLayout Layout(Text, Font);
  Layout.beginLayout();
  Layout.createLine();
  Layout.endLayout();
  TLaidOut Result;
  for (const QGlyphRun& Run : Layout.glyphRuns())
    for (const quint32 Index : Run.glyphIndexes()) {
      ++Result.Glyphs;
      if (Index == 0) Result.Missing.push_back(Run.rawFont().familyName().toStdString());
    }
  return Result;
}

TEST(CaptionGlyphs, EveryCharacterSetShowsRealGlyphs) {
  // The default face of a fresh package and faces packages commonly name.
  for (const char* Face : {"MS Sans Serif", "Arial", "Times New Roman"}) {
    for (const TSample& S : kSamples) {
      SCOPED_TRACE(std::string(Face) + ", " + S.Set);
      TFont Font;
      Font.Name = Face;  // plain ASCII in every code page
      Font.Charset = S.Charset;
      Font.Size = 12;
      TCaptionLabel Label(nullptr);
      Label.SetCaptionFont(Font);
      Label.SetText(QString::fromStdString(DecodeText(S.Bytes, S.Charset)));
      // Decoded by the right code page: no replacement characters.
      ASSERT_FALSE(Label.Text().isEmpty());
      ASSERT_FALSE(Label.Text().contains(QChar(0xFFFD))) << Label.Text().toStdString();

      const TLaidOut Laid = LayOut(Label.Text(), Label.font());
      EXPECT_GT(Laid.Glyphs, 0);
      EXPECT_TRUE(Laid.Missing.empty()) << Laid.Missing.size() << " missing glyphs, first in "
                                        << (Laid.Missing.empty() ? "" : Laid.Missing.front());
    }
  }
}

// Code pages 1255 (Hebrew) and 1258 (Vietnamese) hold the last character
// back in case a combining mark follows: it must still reach the caption.
TEST(CaptionGlyphs, SamplesDecodeToTheirWholeText) {
  for (const TSample& S : kSamples) EXPECT_EQ(DecodeText(S.Bytes, S.Charset), S.Text) << S.Set;
}

}  // namespace
}  // namespace kinora
