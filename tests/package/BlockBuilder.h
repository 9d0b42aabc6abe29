#pragma once
// Builds settings blocks byte by byte for tests, independently of the
// package writer, so that reader and writer are each checked against bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace kinora::test {

struct TBlockBuilder {
  std::vector<uint8_t> Bytes;

  TBlockBuilder& Plain(uint32_t V) {
    for (int I = 0; I < 4; ++I) Bytes.push_back(static_cast<uint8_t>(V >> (8 * I)));
    return *this;
  }
  TBlockBuilder& Int(int64_t V) { return Plain(~static_cast<uint32_t>(V)); }
  TBlockBuilder& Str(const std::string& S) {
    Plain(static_cast<uint32_t>(S.size()));
    for (unsigned char C : S) Bytes.push_back(static_cast<uint8_t>(~C));
    return *this;
  }
  TBlockBuilder& Ints(int Count, int64_t V) {
    for (int I = 0; I < Count; ++I) Int(V);
    return *this;
  }

  struct TItem {
    int Kind = 1;
    std::string Caption, FileName, FileType;
    int32_t Location = 0, Size = 0, Width = 0, Height = 0, Reserved = 0;
  };

  // A whole block of the given version. Every setting takes a distinct
  // value derived from its row number, so a field read from the wrong place shows.
  static TBlockBuilder Package(uint32_t Version, const std::vector<TItem>& Show, const std::vector<TItem>& Music,
                               std::vector<int32_t> Styles = {5, 127, 300}, uint32_t FontCharset = 0xA2,
                               uint32_t FontStyle = 5) {
    TBlockBuilder B;
    B.Int(0xFFEEFFEE).Int(Version);
    B.Str("Name").Str("Author").Str("Rights").Str("http://x.test/").Str("a@b.test");
    B.Int(8).Int(9).Int(10);  // rows 8-10
    B.Str("Arial").Int(0x00112233).Int(FontCharset).Int(12).Int(FontStyle);
    B.Int(12).Int(13);  // rows 12, 13
    for (int Row = 14; Row <= 24; ++Row) B.Int(Row);
    B.Int(25);  // MusicInterval
    B.Int(26).Int(27).Int(28);
    B.Int(0x00ABCDEF).Int(30).Int(0x00FEDCBA).Int(0x00102030).Int(33);
    B.Str("back.jpg").Int(35).Int(36).Int(37).Int(38).Int(39);
    B.Int(static_cast<int64_t>(Styles.size()));
    for (int32_t S : Styles) B.Int(S);
    B.Str("Note").Str("Banner.bmp").Str("o43").Str("o44").Str("o45").Str("o46").Int(47);
    B.Int(48).Int(49).Int(50).Int(51).Int(52).Int(53).Int(54).Int(55).Int(56).Int(57);
    B.Str("r58").Int(59).Int(60).Int(61);
    if (Version >= 0x10001) B.Int(62);
    if (Version >= 0x10005) B.Str("r63");
    B.Items(Version, Show).Items(Version, Music);
    return B;
  }

  TBlockBuilder& Items(uint32_t Version, const std::vector<TItem>& List) {
    Int(static_cast<int64_t>(List.size()));
    for (const TItem& It : List) {
      Int(It.Kind).Str(It.Caption).Str(It.FileName);
      if (Version >= 0x10001) Str(It.FileType);
      Int(It.Location).Int(It.Size).Int(It.Width).Int(It.Height).Int(It.Reserved);
    }
    return *this;
  }
};

}  // namespace kinora::test
