// The show made from a folder: the scan (what is there, by kind) and the
// package filled from it. The options' table and checks are in
// FolderOptions.cpp.

#include "FolderShow.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

#include "Codepage.h"
#include "SafeOpen.h"
#include "ScreenSaverFile.h"
#include "SettingsTable.h"
#include "graphics/pictures/Picture.h"
#include "media/swf/SwfFile.h"
#include "media/swf/SwfRecords.h"

namespace kinora {

namespace {

namespace fs = std::filesystem;

// --- what a file is, by its extension ---------------------------------------

enum class TFileKind : uint8_t { Other, Picture, Video, Streaming, Flash, Music };

struct TKindByExtension {
  std::string_view Extension;  // lower case, without the dot
  TFileKind Kind;
};

// Clips and music play through the media engine, which reads what the bytes
// are; these are the names it is handed. RealMedia goes to the streaming
// clip control; RealAudio alone has no picture and plays as music.
constexpr std::array kMediaExtensions{
    TKindByExtension{"mp4", TFileKind::Video},     TKindByExtension{"m4v", TFileKind::Video},
    TKindByExtension{"mkv", TFileKind::Video},     TKindByExtension{"webm", TFileKind::Video},
    TKindByExtension{"avi", TFileKind::Video},     TKindByExtension{"mov", TFileKind::Video},
    TKindByExtension{"mpg", TFileKind::Video},     TKindByExtension{"mpeg", TFileKind::Video},
    TKindByExtension{"wmv", TFileKind::Video},     TKindByExtension{"asf", TFileKind::Video},
    TKindByExtension{"flv", TFileKind::Video},     TKindByExtension{"ogv", TFileKind::Video},
    TKindByExtension{"ts", TFileKind::Video},      TKindByExtension{"3gp", TFileKind::Video},
    TKindByExtension{"rm", TFileKind::Streaming},  TKindByExtension{"rmvb", TFileKind::Streaming},
    TKindByExtension{"ram", TFileKind::Streaming}, TKindByExtension{"swf", TFileKind::Flash},
    TKindByExtension{"mp3", TFileKind::Music},     TKindByExtension{"ogg", TFileKind::Music},
    TKindByExtension{"oga", TFileKind::Music},     TKindByExtension{"opus", TFileKind::Music},
    TKindByExtension{"flac", TFileKind::Music},    TKindByExtension{"wav", TFileKind::Music},
    TKindByExtension{"m4a", TFileKind::Music},     TKindByExtension{"aac", TFileKind::Music},
    TKindByExtension{"wma", TFileKind::Music},     TKindByExtension{"ra", TFileKind::Music},
    TKindByExtension{"mid", TFileKind::Music},     TKindByExtension{"midi", TFileKind::Music},
    TKindByExtension{"rmi", TFileKind::Music},
};

std::string LowerAscii(std::string_view Text) {
  std::string Result(Text);
  for (char& C : Result)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Result;
}

// Pictures first: the picture registry decides what it can decode, so a
// format added there joins folder shows without a change here.
TFileKind KindOf(const fs::path& Path) {
  const std::string Extension = Path.extension().string();
  if (Extension.size() < 2) return TFileKind::Other;
  if (IsRegisteredExtension(Extension)) return TFileKind::Picture;
  const std::string Lower = LowerAscii(std::string_view(Extension).substr(1));
  for (const TKindByExtension& Row : kMediaExtensions)
    if (Row.Extension == Lower) return Row.Kind;
  return TFileKind::Other;
}

// --- natural order -------------------------------------------------------------

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// <0, 0 or >0 as A sorts before, with or after B: runs of digits by their
// value (fewer leading zeros first on a tie), everything else byte by byte
// with ASCII letters folded; a full tie falls back to the bytes themselves
// so that no two different names compare equal.
int CompareNatural(std::string_view A, std::string_view B) {
  size_t I = 0, J = 0;
  while (I < A.size() && J < B.size()) {
    if (IsDigit(A[I]) && IsDigit(B[J])) {
      const size_t StartA = I, StartB = J;
      while (I < A.size() && IsDigit(A[I])) ++I;
      while (J < B.size() && IsDigit(B[J])) ++J;
      std::string_view RunA = A.substr(StartA, I - StartA), RunB = B.substr(StartB, J - StartB);
      const size_t ZerosA = RunA.find_first_not_of('0'), ZerosB = RunB.find_first_not_of('0');
      const std::string_view ValueA = ZerosA == std::string_view::npos ? "" : RunA.substr(ZerosA);
      const std::string_view ValueB = ZerosB == std::string_view::npos ? "" : RunB.substr(ZerosB);
      if (ValueA.size() != ValueB.size()) return ValueA.size() < ValueB.size() ? -1 : 1;
      if (const int C = ValueA.compare(ValueB); C != 0) return C;
      if (RunA.size() != RunB.size()) return RunA.size() < RunB.size() ? -1 : 1;
      continue;
    }
    const auto Fold = [](char C) { return static_cast<unsigned char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C); };
    if (Fold(A[I]) != Fold(B[J])) return Fold(A[I]) < Fold(B[J]) ? -1 : 1;
    ++I;
    ++J;
  }
  if (I < A.size() || J < B.size()) return I < A.size() ? 1 : -1;
  return A.compare(B);
}

// Folder by folder, so that "a/z.jpg" comes before "a b/c.jpg" whatever the
// separator's byte value.
bool PathBefore(const std::string& A, const std::string& B) {
  const fs::path PA(A), PB(B);
  auto IA = PA.begin(), IB = PB.begin();
  for (; IA != PA.end() && IB != PB.end(); ++IA, ++IB)
    if (const int C = CompareNatural(IA->native(), IB->native()); C != 0) return C < 0;
  return IA == PA.end() && IB != PB.end();
}

// --- the scan ------------------------------------------------------------------

bool IsHidden(const fs::path& Path) { return Path.filename().native().starts_with('.'); }

class TFolderScanner {
 public:
  explicit TFolderScanner(TFolderScan& Scan) : FScan(Scan) {}

  // Depth first through a stack of its own: folder depth is whatever the
  // disk holds, the call stack is not.
  void Run(const fs::path& Root) {
    std::vector<fs::path> Pending{Root};
    Visit(Root);
    while (!Pending.empty()) {
      const fs::path Folder = std::move(Pending.back());
      Pending.pop_back();
      std::error_code Error;
      fs::directory_iterator It(Folder, Error);
      if (Error) {
        ++FScan.Skipped;  // an unreadable folder below the root
        continue;
      }
      // In name order, so that which of two ways into one folder counts is
      // the same on every run.
      std::vector<fs::path> Entries;
      for (; It != fs::directory_iterator(); It.increment(Error)) {
        if (Error) {
          ++FScan.Skipped;
          break;
        }
        Entries.push_back(It->path());
      }
      std::sort(Entries.begin(), Entries.end(),
                [](const fs::path& A, const fs::path& B) { return PathBefore(A.native(), B.native()); });
      for (auto Entry = Entries.rbegin(); Entry != Entries.rend(); ++Entry)
        if (const fs::path Sub = Take(*Entry); !Sub.empty()) Pending.push_back(Sub);
    }
  }

 private:
  // Files go to their list; a folder worth entering is returned.
  fs::path Take(const fs::path& Path) {
    if (IsHidden(Path)) return Skip();
    std::error_code Error;
    const fs::file_status Status = fs::status(Path, Error);  // through links
    if (Error) return Skip();                                // broken link, link loop, no access
    if (fs::is_directory(Status)) return Visit(Path) ? Path : Skip();
    if (!fs::is_regular_file(Status)) return Skip();
    switch (KindOf(Path)) {
      case TFileKind::Picture: FScan.Pictures.push_back(Path.string()); break;
      case TFileKind::Video:
      case TFileKind::Streaming: FScan.Clips.push_back(Path.string()); break;
      case TFileKind::Flash: FScan.Animations.push_back(Path.string()); break;
      case TFileKind::Music: FScan.Music.push_back(Path.string()); break;
      case TFileKind::Other: return Skip();
    }
    return {};
  }

  fs::path Skip() {
    ++FScan.Skipped;
    return {};
  }

  // A folder is entered once, however many links lead to it: a link to one
  // of its own parents would otherwise never end.
  bool Visit(const fs::path& Folder) {
    std::error_code Error;
    const fs::path Canonical = fs::canonical(Folder, Error);
    return !Error && FVisited.insert(Canonical.native()).second;
  }

  TFolderScan& FScan;
  std::set<std::string> FVisited;
};

// --- the package ---------------------------------------------------------------

constexpr uint8_t kCaptionNone = 0;
constexpr uint8_t kCaptionBottomMiddle = 5;
constexpr uint8_t kListOrder = 0;
constexpr uint8_t kRandomOrder = 1;
constexpr uint8_t kBackgroundSolid = 0;
constexpr int32_t kFirstStyle = 1;  // style 0 is a cut: the player's choice for an empty list
constexpr int32_t kLastStyle = 127;

// Sets a number through its row of the settings table, as the settings
// dialog and kinora-pkg do: settable rows by their setter, the others in
// their member. Options that bypassed ApplyFolderOption may hold a value
// outside the row's range, which is refused.
void SetSetting(TScreenSaverFile& Package, std::string_view Key, int64_t Value) {
  const TSettingRow* Row = FindSetting(Key);
  if (Row == nullptr || !Row->Range.Contains(Value))
    throw std::invalid_argument("folder show: " + std::string(Key) + " cannot be " + std::to_string(Value));
  if (Row->Settable() && ApplySetting(Package, *Row, Value)) return;
  switch (Row->Kind()) {
    case TSettingKind::Byte: Package.*std::get<uint8_t TPackageSettings::*>(Row->Field) = uint8_t(Value); break;
    case TSettingKind::Int: Package.*std::get<int32_t TPackageSettings::*>(Row->Field) = int32_t(Value); break;
    case TSettingKind::Word: Package.*std::get<uint32_t TPackageSettings::*>(Row->Field) = uint32_t(Value); break;
    default: throw std::logic_error("folder show: " + std::string(Key) + " is no number");
  }
}

// The player takes an empty list for "no transition", so every style is
// listed when the options name none; either way one is drawn at random.
void SetTransitions(TScreenSaverFile& Package, const std::vector<int32_t>& Chosen) {
  std::vector<int32_t> Styles = Chosen;
  if (Styles.empty())
    for (int32_t Style = kFirstStyle; Style <= kLastStyle; ++Style) Styles.push_back(Style);
  if (Styles.size() > static_cast<size_t>(kMaxTransitionStyles)) Styles.resize(kMaxTransitionStyles);
  for (int32_t Style : Styles)
    if (Style < kFirstStyle || Style > kLastStyle)
      throw std::invalid_argument("folder show: no transition style " + std::to_string(Style));
  const TSettingRow* Row = FindSetting("TransitionStyles");
  if (Row == nullptr || Row->Kind() != TSettingKind::StyleList)
    throw std::logic_error("folder show: no TransitionStyles setting");
  const TStyleListField Field = std::get<TStyleListField>(Row->Field);
  (Package.*Field.Styles).fill(0);
  std::copy(Styles.begin(), Styles.end(), (Package.*Field.Styles).begin());
  Package.*Field.Count = static_cast<int32_t>(Styles.size());
  SetSetting(Package, "TransitionOrder", kRandomOrder);
}

void SetPlacement(TScreenSaverFile& Package, TFolderPlacement Placement) {
  SetSetting(Package, "ImageEnlargeFit", Placement == TFolderPlacement::Fit);
  SetSetting(Package, "ImageTile", Placement == TFolderPlacement::Tile);
  SetSetting(Package, "ImageRandomPosition", Placement == TFolderPlacement::RandomPosition);
}

// Character sets to try for the texts, the caption font's own first; each
// names a Windows code page (Codepage.h).
constexpr std::array<uint8_t, 14> kCharsets{0, 238, 204, 161, 162, 186, 163, 177, 178, 222, 128, 134, 129, 136};

// The length of the UTF-8 sequence Text starts with (1 for a stray byte).
size_t SequenceLength(std::string_view Text) {
  const auto Lead = static_cast<unsigned char>(Text.front());
  const size_t Length = Lead < 0xC0 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
  return std::min(Length, Text.size());
}

// The first character set whose code page holds every text; the font's own
// when none does.
uint8_t CharsetFor(const std::vector<std::string>& Texts, uint8_t FontCharset) {
  const auto HoldsAll = [&](uint8_t Charset) {
    return std::all_of(Texts.begin(), Texts.end(),
                       [&](const std::string& Text) { return EncodeText(Text, Charset).has_value(); });
  };
  if (HoldsAll(FontCharset)) return FontCharset;
  for (uint8_t Charset : kCharsets)
    if (HoldsAll(Charset)) return Charset;
  return FontCharset;
}

// The frame size a Flash movie declares, in pixels; 0 x 0 when the file
// does not read as one (the player then reports it and goes on).
void FlashFrameSize(const std::string& Path, int32_t& Width, int32_t& Height) {
  Width = Height = 0;
  // The header, the frame rectangle (at most 17 bytes) and, for a compressed
  // movie, enough of its stream to hold them.
  constexpr uint64_t kHeadBytes = 4096;
  constexpr size_t kBodyBytes = 64;
  try {
    const std::vector<uint8_t> Head = ReadRegularFileHead(Path, kHeadBytes);
    const swf::TSwfFileBody Body = swf::TSwfFileBody::Open(Head, kBodyBytes);
    swf::TSwfBitReader Reader(Body.Bytes());
    const swf::TSwfRect Frame = swf::ReadRect(Reader);
    if (Frame.Width() <= 0 || Frame.Height() <= 0) return;
    Width = Frame.Width() / swf::kTwipsPerPixel;
    Height = Frame.Height() / swf::kTwipsPerPixel;
  } catch (const std::exception&) {
    Width = Height = 0;
  }
}

uint64_t ClockSeed() { return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }

// Uniform in 0..Bound-1 by rejection, so the order a seed gives does not
// depend on the standard library's distributions.
uint64_t DrawBelow(std::mt19937_64& Engine, uint64_t Bound) {
  const uint64_t Limit = std::mt19937_64::max() - std::mt19937_64::max() % Bound;
  uint64_t Value = 0;
  do Value = Engine();
  while (Value >= Limit);
  return Value % Bound;
}

template <typename T>
void Shuffle(std::vector<T>& Items, std::mt19937_64& Engine) {
  for (size_t I = Items.size(); I > 1; --I) std::swap(Items[I - 1], Items[DrawBelow(Engine, I)]);
}

struct TShowFile {
  std::string Path;
  uint8_t Kind = 0;
};

std::vector<TShowFile> ShowFiles(const TFolderScan& Scan) {
  std::vector<TShowFile> Files;
  for (const std::string& Path : Scan.Pictures) Files.push_back({Path, ikImage});
  for (const std::string& Path : Scan.Clips)
    Files.push_back({Path, KindOf(Path) == TFileKind::Streaming ? uint8_t(ikRealMedia) : uint8_t(ikVideo)});
  for (const std::string& Path : Scan.Animations) Files.push_back({Path, ikFlash});
  std::stable_sort(Files.begin(), Files.end(),
                   [](const TShowFile& A, const TShowFile& B) { return PathBefore(A.Path, B.Path); });
  return Files;
}

std::string CaptionOf(const std::string& Path) { return fs::path(Path).stem().string(); }

void AddItem(TItemList& List, const TShowFile& File, bool Captions, uint8_t Charset) {
  TItemRecord& Item = List.AddItem();
  Item.Kind = File.Kind;
  Item.Location = kLocationOutsideFile;
  // The bytes of the name as the file system holds them: the player opens
  // outside files by exactly these bytes.
  Item.FileName = File.Path;
  Item.FileType = fs::path(File.Path).extension().string();
  if (Captions) Item.Caption = PackageText(CaptionOf(File.Path), Charset);
  if (File.Kind == ikFlash) FlashFrameSize(File.Path, Item.Width, Item.Height);
}

}  // namespace

std::string PackageText(std::string_view Utf8, uint8_t Charset) {
  if (std::optional<std::string> Whole = EncodeText(Utf8, Charset)) return *Whole;
  std::string Out;
  while (!Utf8.empty()) {
    const size_t Length = SequenceLength(Utf8);
    const std::optional<std::string> One = EncodeText(Utf8.substr(0, Length), Charset);
    Out += One && !One->empty() ? *One : "?";
    Utf8.remove_prefix(Length);
  }
  return Out;
}

TFolderScan ScanFolder(const std::string& Folder) {
  std::error_code Error;
  const fs::path Root = fs::absolute(Folder, Error).lexically_normal();
  if (Error || !fs::is_directory(Root, Error)) throw std::runtime_error("folder show: " + Folder + " is not a folder");
  fs::directory_iterator Probe(Root, Error);
  if (Error) throw std::runtime_error("folder show: cannot read the folder " + Folder + ": " + Error.message());

  TFolderScan Scan;
  Scan.Folder = Root.string();
  if (Scan.Folder.size() > 1 && Scan.Folder.back() == '/') Scan.Folder.pop_back();
  TFolderScanner(Scan).Run(Scan.Folder);
  for (std::vector<std::string>* List : {&Scan.Pictures, &Scan.Clips, &Scan.Animations, &Scan.Music})
    std::sort(List->begin(), List->end(), PathBefore);
  return Scan;
}

void BuildFolderShow(const TFolderScan& Scan, const TFolderShowOptions& Options, TScreenSaverFile& Package) {
  Package.ResetDefaults();
  SetSetting(Package, "ImageInterval", Options.Interval);
  SetPlacement(Package, Options.Placement);
  SetSetting(Package, "BackgroundMode", kBackgroundSolid);
  SetSetting(Package, "BackgroundColor", Options.BackgroundColor);
  SetTransitions(Package, Options.Transitions);
  SetSetting(Package, "CaptionLocation", Options.Captions ? kCaptionBottomMiddle : kCaptionNone);
  // A shuffled list played in order shows every item once before any repeats.
  SetSetting(Package, "MediaPlayOrder", kListOrder);
  SetSetting(Package, "MusicPlayOrder", kListOrder);

  std::vector<TShowFile> Show = ShowFiles(Scan);
  std::vector<TShowFile> Music;
  for (const std::string& Path : Scan.Music) Music.push_back({Path, 0});
  if (Options.RandomOrder) {
    std::mt19937_64 Engine(Options.Seed != 0 ? Options.Seed : ClockSeed());
    Shuffle(Show, Engine);
    Shuffle(Music, Engine);
  }
  if (!Show.empty() && Options.StartAt > 0)
    std::rotate(Show.begin(), Show.begin() + static_cast<std::ptrdiff_t>(Options.StartAt % std::ssize(Show)),
                Show.end());

  const std::string Name = "Folder show: " + fs::path(Scan.Folder).filename().string();
  // File names count too: a package written from this one (kinora-pkg
  // build --folder) stores them as text.
  std::vector<std::string> Texts{Name};
  for (const std::vector<TShowFile>* List : {&Show, &Music})
    for (const TShowFile& File : *List) Texts.push_back(fs::path(File.Path).filename().string());
  TFont Font = Package.CaptionFont;
  Font.Charset = CharsetFor(Texts, Font.Charset);
  if (Font != Package.CaptionFont) Package.SetCaptionFont(Font);
  Package.ScreenSaverName = PackageText(Name, Font.Charset);

  for (const TShowFile& File : Show) AddItem(Package.ShowList, File, Options.Captions, Font.Charset);
  for (const TShowFile& File : Music) AddItem(Package.MusicList, File, false, Font.Charset);
}

}  // namespace kinora
