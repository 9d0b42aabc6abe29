#include "PackageFormat.h"

#include <algorithm>
#include <cstring>

namespace kinora {

size_t TSpanSource::Read(uint8_t* Buffer, size_t Count) {
  size_t N = std::min(Count, FBytes.size() - FPos);
  if (N) std::memcpy(Buffer, FBytes.data() + FPos, N);
  FPos += N;
  return N;
}

void TSpanSource::Skip(uint64_t Count) {
  FPos += static_cast<size_t>(std::min<uint64_t>(Count, Remaining()));
}

std::string TDecodeResult::Message() const {
  const std::string At = " at byte " + std::to_string(Offset);
  switch (Status) {
    case TDecodeStatus::Ok: return "";
    case TDecodeStatus::BadMagic: return "settings block has no signature" + At;
    case TDecodeStatus::CutShort: return "settings block is cut short" + At;
    case TDecodeStatus::BadStyleCount: return "transition style count out of range" + At;
    case TDecodeStatus::BadItemCount: return "item count larger than the file" + At;
    case TDecodeStatus::BadString: return "string longer than the file" + At;
  }
  return "malformed settings block" + At;
}

std::string ExtensionOf(const std::string& FileName) {
  for (size_t I = FileName.size(); I-- > 0;) {
    char C = FileName[I];
    if (C == '.') return FileName.substr(I);
    if (C == '\\' || C == '/' || C == ':') break;
  }
  return {};
}

namespace {

// Smallest stored record: byte value, two empty strings and five integers.
constexpr uint64_t kMinRecordBytes = 4 + 4 + 4 + 5 * 4;
constexpr uint64_t kMinRecordBytesWithType = kMinRecordBytes + 4;

// Reads the settings block field by field. The first failure is kept and
// every later read is a no-op, so the field list below reads straight through.
class TBlockReader {
 public:
  explicit TBlockReader(TByteSource& Source) : FSource(Source) {}

  bool Failed() const { return !FResult.Ok(); }
  const TDecodeResult& Result() const { return FResult; }
  uint64_t Remaining() const { return FSource.Remaining(); }

  void Fail(TDecodeStatus Status) {
    if (!Failed()) FResult = {Status, FSource.Offset()};
  }

  uint32_t Plain() {
    uint8_t B[4] = {};
    if (Failed()) return 0;
    const uint64_t At = FSource.Offset();
    if (FSource.Read(B, 4) != 4) {
      FResult = {TDecodeStatus::CutShort, At};
      return 0;
    }
    return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
  }
  void Int(int32_t& V) { V = static_cast<int32_t>(~Plain()); }
  void Word(uint32_t& V) { V = ~Plain(); }
  void Byte(uint8_t& V) { V = static_cast<uint8_t>(~Plain()); }

  void String(std::string& S) {
    uint64_t Start = FSource.Offset();
    uint32_t Length = Plain();
    if (Failed()) return;
    if (Length > FSource.Remaining()) {
      FResult = {TDecodeStatus::BadString, Start};
      return;
    }
    uint8_t Text[kMaxStringBytes];
    size_t Held = std::min<size_t>(Length, kMaxStringBytes);
    FSource.Read(Text, Held);
    FSource.Skip(Length - Held);
    size_t End = 0;
    while (End < Held && Text[End] != 0xFF) ++End;  // 0xFF decodes to the zero that ends the text
    S.resize(End);
    for (size_t I = 0; I < End; ++I) S[I] = static_cast<char>(~Text[I]);
  }

  void Font(TFont& F) {
    int32_t Charset = 0;
    uint32_t Style = 0;
    String(F.Name);
    Word(F.Color);
    Int(Charset);
    Int(F.Size);
    Word(Style);
    F.Charset = static_cast<uint8_t>(Charset);
    F.Style = Style & kFontStyleMask;
  }

 private:
  TByteSource& FSource;
  TDecodeResult FResult;
};

void ReadHead(TBlockReader& R, TPackageSettings& S) {
  R.Word(S.Version);
  R.String(S.ScreenSaverName);
  R.String(S.AuthorName);
  R.String(S.RightsNotice);
  R.String(S.WebSite);
  R.String(S.EMail);
  R.Byte(S.DisableMouse);
  R.Byte(S.DisableKeyPress);
  R.Byte(S.CaptionLocation);
  R.Font(S.CaptionFont);
  R.Byte(S.MediaPlayOrder);
  R.Int(S.ImageInterval);
  R.Byte(S.ImageEnlargeFit);
  R.Byte(S.ImageTile);
  R.Byte(S.ImageRandomPosition);
  R.Byte(S.MovieDisplaySize);
  R.Byte(S.MovieRandomPosition);
  R.Byte(S.MovieMute);
  R.Byte(S.FlashDisplaySize);
  R.Byte(S.FlashRandomPosition);
  R.Byte(S.AutoFlip);
  R.Byte(S.FlashAllowMouse);
  R.Byte(S.MusicPlayOrder);
  R.Int(S.MusicInterval);
  R.Byte(S.MusicRandomOne);
  R.Byte(S.MusicMute);
  R.Byte(S.BackgroundMode);
  R.Word(S.BackgroundColor);
  R.Byte(S.Row30);
  R.Word(S.GradientBeginColor);
  R.Word(S.GradientEndColor);
  R.Byte(S.GradientDirection);
  R.String(S.BackgroundPicture);
  R.Int(S.BackgroundPicturePosition);
  R.Int(S.BackgroundPictureSize);
  R.Byte(S.BackgroundPictureMode);
  R.Int(S.Row38);
  R.Byte(S.TransitionOrder);
}

void ReadStyles(TBlockReader& R, TPackageSettings& S) {
  int32_t Count = 0;
  R.Int(Count);
  if (R.Failed()) return;
  if (Count < 0 || Count > kMaxTransitionStyles) return R.Fail(TDecodeStatus::BadStyleCount);
  S.TransitionStyleCount = Count;
  S.TransitionStyles.fill(0);
  for (int32_t I = 0; I < Count; ++I) R.Int(S.TransitionStyles[static_cast<size_t>(I)]);
}

void ReadTail(TBlockReader& R, TPackageSettings& S) {
  R.String(S.Note);
  R.String(S.BannerPicture);
  R.String(S.Row43);
  R.String(S.Row44);
  R.String(S.Row45);
  R.String(S.Row46);
  R.Byte(S.Row47);
  R.Byte(S.ShowOptionPage);
  R.Byte(S.ShowBanner);
  R.Byte(S.Row50);
  R.Byte(S.Row51);
  R.Byte(S.Row52);
  R.Byte(S.Row53);
  R.Byte(S.Row54);
  R.Int(S.Row55);
  R.Int(S.BannerPictureSize);
  R.Int(S.BannerPicturePosition);
  R.String(S.Row58);
  R.Byte(S.Row59);
  R.Int(S.Row60);
  R.Int(S.Row61);
  if (S.Version >= kVersionWithFileType) R.Byte(S.Row62);
  if (S.Version >= kVersionWithRow63) R.String(S.Row63);
}

void ReadItems(TBlockReader& R, uint32_t Version, std::vector<TItemRecord>& List,
               const TKeepRecord& KeepRecord) {
  const bool HasType = Version >= kVersionWithFileType;
  int32_t Count = 0;
  R.Int(Count);
  if (R.Failed()) return;
  const uint64_t MinBytes = HasType ? kMinRecordBytesWithType : kMinRecordBytes;
  if (Count < 0 || uint64_t(Count) * MinBytes > R.Remaining()) return R.Fail(TDecodeStatus::BadItemCount);
  for (int32_t I = 0; I < Count && !R.Failed(); ++I) {
    TItemRecord Item;
    R.Byte(Item.Kind);
    R.String(Item.Caption);
    R.String(Item.FileName);
    if (HasType)
      R.String(Item.FileType);
    else
      Item.FileType = ExtensionOf(Item.FileName);
    R.Int(Item.Location);
    R.Int(Item.Size);
    R.Int(Item.Width);
    R.Int(Item.Height);
    R.Int(Item.Reserved);
    if (!R.Failed() && (!KeepRecord || KeepRecord(Item))) List.push_back(std::move(Item));
  }
}

// Appends the stored forms of values; the mirror of TBlockReader.
class TBlockWriter {
 public:
  std::vector<uint8_t> Bytes;

  void Plain(uint32_t V) {
    for (int I = 0; I < 4; ++I) Bytes.push_back(static_cast<uint8_t>(V >> (8 * I)));
  }
  void Int(int32_t V) { Plain(~static_cast<uint32_t>(V)); }
  void Word(uint32_t V) { Plain(~V); }
  void Byte(uint8_t V) { Plain(~uint32_t(V)); }
  void String(const std::string& S) {
    Plain(static_cast<uint32_t>(S.size()));
    for (char C : S) Bytes.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(C)));
  }
  void Font(const TFont& F) {
    String(F.Name);
    Word(F.Color);
    Int(F.Charset);
    Int(F.Size);
    Word(F.Style & kFontStyleMask);
  }
};

void WriteSettings(TBlockWriter& W, const TPackageSettings& S) {
  W.Word(S.Magic);
  W.Word(S.Version);
  W.String(S.ScreenSaverName);
  W.String(S.AuthorName);
  W.String(S.RightsNotice);
  W.String(S.WebSite);
  W.String(S.EMail);
  W.Byte(S.DisableMouse);
  W.Byte(S.DisableKeyPress);
  W.Byte(S.CaptionLocation);
  W.Font(S.CaptionFont);
  W.Byte(S.MediaPlayOrder);
  W.Int(S.ImageInterval);
  W.Byte(S.ImageEnlargeFit);
  W.Byte(S.ImageTile);
  W.Byte(S.ImageRandomPosition);
  W.Byte(S.MovieDisplaySize);
  W.Byte(S.MovieRandomPosition);
  W.Byte(S.MovieMute);
  W.Byte(S.FlashDisplaySize);
  W.Byte(S.FlashRandomPosition);
  W.Byte(S.AutoFlip);
  W.Byte(S.FlashAllowMouse);
  W.Byte(S.MusicPlayOrder);
  W.Int(S.MusicInterval);
  W.Byte(S.MusicRandomOne);
  W.Byte(S.MusicMute);
  W.Byte(S.BackgroundMode);
  W.Word(S.BackgroundColor);
  W.Byte(S.Row30);
  W.Word(S.GradientBeginColor);
  W.Word(S.GradientEndColor);
  W.Byte(S.GradientDirection);
  W.String(S.BackgroundPicture);
  W.Int(S.BackgroundPicturePosition);
  W.Int(S.BackgroundPictureSize);
  W.Byte(S.BackgroundPictureMode);
  W.Int(S.Row38);
  W.Byte(S.TransitionOrder);
  const int32_t Count = std::clamp(S.TransitionStyleCount, 0, kMaxTransitionStyles);
  W.Int(Count);
  for (int32_t I = 0; I < Count; ++I) W.Int(S.TransitionStyles[static_cast<size_t>(I)]);
  W.String(S.Note);
  W.String(S.BannerPicture);
  W.String(S.Row43);
  W.String(S.Row44);
  W.String(S.Row45);
  W.String(S.Row46);
  W.Byte(S.Row47);
  W.Byte(S.ShowOptionPage);
  W.Byte(S.ShowBanner);
  W.Byte(S.Row50);
  W.Byte(S.Row51);
  W.Byte(S.Row52);
  W.Byte(S.Row53);
  W.Byte(S.Row54);
  W.Int(S.Row55);
  W.Int(S.BannerPictureSize);
  W.Int(S.BannerPicturePosition);
  W.String(S.Row58);
  W.Byte(S.Row59);
  W.Int(S.Row60);
  W.Int(S.Row61);
  W.Byte(S.Row62);
  W.String(S.Row63);
}

void WriteItems(TBlockWriter& W, const TItemList& List) {
  W.Int(List.Count());
  for (int I = 0; I < List.Count(); ++I) {
    const TItemRecord& Item = List[I];
    W.Byte(Item.Kind);
    W.String(Item.Caption);
    W.String(Item.FileName);
    W.String(Item.FileType);
    W.Int(Item.Location);
    W.Int(Item.Size);
    W.Int(Item.Width);
    W.Int(Item.Height);
    W.Int(Item.Reserved);
  }
}

}  // namespace

TDecodeResult DecodeSettingsBlock(TByteSource& Source, TDecodedPackage& Out,
                                  const TKeepRecord& KeepRecord) {
  TBlockReader R(Source);
  uint64_t Start = Source.Offset();
  uint32_t Magic = 0;
  R.Word(Magic);
  if (R.Failed()) return R.Result();
  if (Magic != kPackageSignature) return {TDecodeStatus::BadMagic, Start};
  TPackageSettings& S = Out.Settings;
  S.Magic = Magic;
  ReadHead(R, S);
  ReadStyles(R, S);
  ReadTail(R, S);
  ReadItems(R, S.Version, Out.ShowList, KeepRecord);
  ReadItems(R, S.Version, Out.MusicList, KeepRecord);
  return R.Result();
}

std::vector<uint8_t> EncodeSettingsBlock(const TPackageSettings& Settings, const TItemList& ShowList,
                                         const TItemList& MusicList) {
  TBlockWriter W;
  WriteSettings(W, Settings);
  WriteItems(W, ShowList);
  WriteItems(W, MusicList);
  return std::move(W.Bytes);
}

}  // namespace kinora
