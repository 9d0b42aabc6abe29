/*
 * Turns a package's settings and item lists into the stored settings block and back, and builds
 * the eight-byte trailer that locates the block. Every stored value is a little-endian 32-bit
 * word. In the block, integers, bytes and string bytes are stored complemented, while string
 * lengths and the trailer are stored plain. TBlockReader and TBlockWriter mirror each other field
 * for field, both in the order of SettingRows followed by the show list and then the music list.
 * Decoding stops at the first failure and reports its kind and byte offset.
 */
#include "PackageFormat.h"

#include <algorithm>
#include <cstring>

#include "SettingsTable.h"

namespace kinora {

namespace {

// Little-endian: for example, the bytes 01 02 03 04 give 0x04030201.
uint32_t LoadPlain(const uint8_t* B) {
  return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
}

void StorePlain(uint32_t V, uint8_t* B) {
  for (int I = 0; I < 4; ++I) B[I] = static_cast<uint8_t>(V >> (8 * I));
}

}  // namespace

// Clamped to what is left of the span. A count below Count tells the caller the data has ended,
// and FPos never runs past the end.
size_t TSpanSource::Read(uint8_t* Buffer, size_t Count) {
  size_t N = std::min(Count, FBytes.size() - FPos);
  if (N) std::memcpy(Buffer, FBytes.data() + FPos, N);
  FPos += N;
  return N;
}

// Skipping beyond the end leaves the position at the end rather than past it.
void TSpanSource::Skip(uint64_t Count) { FPos += static_cast<size_t>(std::min<uint64_t>(Count, Remaining())); }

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
  // Reached only for a Status outside the named cases.
  return "malformed settings block" + At;
}

// The settings offset comes first, then the signature. Both are plain, unlike the complemented
// words inside the block.
TTrailer EncodeTrailer(uint32_t SettingsOffset) {
  TTrailer Bytes;
  StorePlain(SettingsOffset, Bytes.data());
  StorePlain(kPackageSignature, Bytes.data() + 4);
  return Bytes;
}

// Empty when the last four bytes are not the signature. Otherwise it returns the stored offset,
// which is not checked against the file's size here.
std::optional<uint32_t> DecodeTrailer(const TTrailer& Bytes) {
  if (LoadPlain(Bytes.data() + 4) != kPackageSignature) return std::nullopt;
  return LoadPlain(Bytes.data());
}

// Scans back from the end, so the last dot wins unless a '\\', '/' or ':' comes first. For
// example, "x.tar.gz" gives ".gz" and "a.b\\c" gives empty. The result keeps its dot.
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
// Layouts that carry the file type store one more string, which adds its four-byte length.
constexpr uint64_t kMinRecordBytesWithType = kMinRecordBytes + 4;

// Reads the settings block field by field. The first failure is kept and
// every later read is a no-op, so the field list below reads straight through.
class TBlockReader {
 public:
  explicit TBlockReader(TByteSource& Source) : FSource(Source) {}

  bool Failed() const { return !FResult.Ok(); }
  const TDecodeResult& Result() const { return FResult; }
  uint64_t Remaining() const { return FSource.Remaining(); }

  // Only the first failure is kept. Its offset is where the source stood when the failure was
  // noticed.
  void Fail(TDecodeStatus Status) {
    if (!Failed()) FResult = {Status, FSource.Offset()};
  }

  // After any failure this returns 0, so Int, Word and Byte then store its complement, with all
  // bits set (-1 for Int).
  uint32_t Plain() {
    uint8_t B[4] = {};
    if (Failed()) return 0;
    const uint64_t At = FSource.Offset();
    if (FSource.Read(B, 4) != 4) {
      FResult = {TDecodeStatus::CutShort, At};
      return 0;
    }
    return LoadPlain(B);
  }
  // Values are stored complemented: an Int of 5 is stored as 0xFFFFFFFA. Byte keeps only the low
  // eight bits of the complement.
  void Int(int32_t& V) { V = static_cast<int32_t>(~Plain()); }
  void Word(uint32_t& V) { V = ~Plain(); }
  void Byte(uint8_t& V) { V = static_cast<uint8_t>(~Plain()); }

  // The length is stored plain and checked against what remains before any text is read, so an
  // oversized length fails as BadString at the length's own offset. At most kMaxStringBytes bytes
  // are kept and the rest is skipped.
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
    // Each byte is complemented back; for example, a stored 0xBE gives 'A' (0x41).
    for (size_t I = 0; I < End; ++I) S[I] = static_cast<char>(~Text[I]);
  }

  // Charset is stored as a full Int and cut to its low byte, and style bits outside kFontStyleMask
  // are dropped.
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

// The count is checked before the list is touched, so a bad count leaves the stored styles as they
// were. Slots past Count are zeroed, so a shorter list keeps no earlier styles.
void ReadStyles(TBlockReader& R, const TStyleListField& Field, TPackageSettings& S) {
  int32_t Count = 0;
  R.Int(Count);
  if (R.Failed()) return;
  if (Count < 0 || Count > kMaxTransitionStyles) return R.Fail(TDecodeStatus::BadStyleCount);
  auto& Styles = S.*Field.Styles;
  S.*Field.Count = Count;
  Styles.fill(0);
  for (int32_t I = 0; I < Count; ++I) R.Int(Styles[static_cast<size_t>(I)]);
}

// Reads one row's field; a row that the block's version (read before it)
// does not store keeps its value.
void ReadSetting(TBlockReader& R, const TSettingRow& Row, TPackageSettings& S) {
  if (S.Version < Row.SinceVersion) return;
  using P = TPackageSettings;
  switch (Row.Kind()) {
    case TSettingKind::Text: R.String(S.*std::get<std::string P::*>(Row.Field)); break;
    case TSettingKind::Byte: R.Byte(S.*std::get<uint8_t P::*>(Row.Field)); break;
    case TSettingKind::Int: R.Int(S.*std::get<int32_t P::*>(Row.Field)); break;
    case TSettingKind::Word: R.Word(S.*std::get<uint32_t P::*>(Row.Field)); break;
    case TSettingKind::Font: R.Font(S.*std::get<TFont P::*>(Row.Field)); break;
    case TSettingKind::StyleList: ReadStyles(R, std::get<TStyleListField>(Row.Field), S); break;
  }
}

// Before the loop, Count times the smallest record size must fit in what remains; the 64-bit
// product cannot overflow. For example, 10 records without a type need 10 x 32 = 320 bytes. Older
// layouts get FileType from the file name. A record cut short is not appended, and KeepRecord may
// drop any record.
void ReadItems(TBlockReader& R, uint32_t Version, std::vector<TItemRecord>& List, const TKeepRecord& KeepRecord) {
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

  // The only stored form that is not complemented; every other writer passes through it after
  // applying ~.
  void Plain(uint32_t V) {
    uint8_t B[4];
    StorePlain(V, B);
    Bytes.insert(Bytes.end(), B, B + 4);
  }
  void Int(int32_t V) { Plain(~static_cast<uint32_t>(V)); }
  void Word(uint32_t V) { Plain(~V); }
  void Byte(uint8_t V) { Plain(~uint32_t(V)); }
  // The length is written plain and each byte complemented, mirroring String in TBlockReader. The
  // length is not capped here, although the reader keeps at most kMaxStringBytes bytes of it.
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

void WriteStyles(TBlockWriter& W, const TStyleListField& Field, const TPackageSettings& S) {
  // Clamped so the count written always matches the number of styles that follow and stays within
  // what ReadStyles accepts.
  const int32_t Count = std::clamp(S.*Field.Count, 0, kMaxTransitionStyles);
  W.Int(Count);
  for (int32_t I = 0; I < Count; ++I) W.Int((S.*Field.Styles)[static_cast<size_t>(I)]);
}

// Every row is written, whatever Version says: the writer's blocks are always
// of the newest layout.
void WriteSetting(TBlockWriter& W, const TSettingRow& Row, const TPackageSettings& S) {
  using P = TPackageSettings;
  switch (Row.Kind()) {
    case TSettingKind::Text: W.String(S.*std::get<std::string P::*>(Row.Field)); break;
    case TSettingKind::Byte: W.Byte(S.*std::get<uint8_t P::*>(Row.Field)); break;
    case TSettingKind::Int: W.Int(S.*std::get<int32_t P::*>(Row.Field)); break;
    case TSettingKind::Word: W.Word(S.*std::get<uint32_t P::*>(Row.Field)); break;
    case TSettingKind::Font: W.Font(S.*std::get<TFont P::*>(Row.Field)); break;
    case TSettingKind::StyleList: WriteStyles(W, std::get<TStyleListField>(Row.Field), S); break;
  }
}

// FileType is always written, matching the newest layout whatever the record's source.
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

// The signature is read as a complemented Word, and a mismatch reports the block's start. Rows
// read in table order set S.Version before the lists that depend on it are read. The result is the
// first failure, or Ok.
TDecodeResult DecodeSettingsBlock(TByteSource& Source, TDecodedPackage& Out, const TKeepRecord& KeepRecord) {
  TBlockReader R(Source);
  uint64_t Start = Source.Offset();
  uint32_t Magic = 0;
  R.Word(Magic);
  if (R.Failed()) return R.Result();
  if (Magic != kPackageSignature) return {TDecodeStatus::BadMagic, Start};
  TPackageSettings& S = Out.Settings;
  S.Magic = Magic;
  for (const TSettingRow& Row : SettingRows().subspan(1)) ReadSetting(R, Row, S);  // row 0 is Magic, read above
  ReadItems(R, S.Version, Out.ShowList, KeepRecord);
  ReadItems(R, S.Version, Out.MusicList, KeepRecord);
  return R.Result();
}

// Writes every row, Magic included, then both lists. This is the block alone, without the trailer
// that points to it.
std::vector<uint8_t> EncodeSettingsBlock(const TPackageSettings& Settings, const TItemList& ShowList,
                                         const TItemList& MusicList) {
  TBlockWriter W;
  for (const TSettingRow& Row : SettingRows()) WriteSetting(W, Row, Settings);
  WriteItems(W, ShowList);
  WriteItems(W, MusicList);
  return std::move(W.Bytes);
}

}  // namespace kinora
