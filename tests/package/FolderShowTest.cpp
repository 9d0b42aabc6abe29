// Shows made from a folder: the options' checks, the scan of a folder mixing
// pictures, clips, music, junk, hidden entries and link loops, and the
// package filled from it.

#include "package/FolderShow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>

#include "graphics/pictures/Picture.h"
#include "package/Codepage.h"
#include "package/ScreenSaverFile.h"
#include "package/SettingsTable.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

namespace fs = std::filesystem;
using test::TScratchFolder;

// --- options -------------------------------------------------------------------

TEST(FolderOptions, EveryOptionIsAcceptedWithOneHelpLine) {
  // The table must hold entries, or the loop below would check nothing and pass.
  ASSERT_FALSE(FolderOptionEntries().empty());
  std::set<std::string_view> Names;
  for (const TFolderOptionEntry& Entry : FolderOptionEntries()) {
    // insert's second member is false for a name already seen, so a duplicate option name fails
    // here.
    EXPECT_TRUE(Names.insert(Entry.Name).second) << Entry.Name;
    // The help text begins with the option's own name and holds no line break, so a usage listing
    // shows one line per option.
    EXPECT_TRUE(Entry.Help.starts_with(Entry.Name)) << Entry.Help;
    EXPECT_EQ(Entry.Help.find('\n'), std::string_view::npos) << Entry.Help;
    // A flag refuses a value; an option with a value refuses to go without one.
    TFolderShowOptions Options;
    std::string Error;
    // Each entry is given the opposite of what it needs: an empty value when it takes one, 'x'
    // when it is a flag. Both must be refused and must fill Error.
    EXPECT_FALSE(ApplyFolderOption(Entry.Name, Entry.TakesValue ? "" : "x", Options, Error)) << Entry.Name;
    EXPECT_FALSE(Error.empty()) << Entry.Name;
  }
  // Whatever else the table holds, these seven options must be among its names.
  for (std::string_view Name :
       {"--interval", "--transitions", "--order", "--captions", "--placement", "--background", "--seed"})
    EXPECT_TRUE(Names.count(Name)) << Name;
}

TEST(FolderOptions, GoodValuesSetTheirField) {
  struct TCase {
    std::string_view Name, Value;
    std::function<bool(const TFolderShowOptions&)> Holds;
  } Cases[] = {
      {"--interval", "1", [](const auto& O) { return O.Interval == 1; }},
      {"--interval", "255", [](const auto& O) { return O.Interval == 255; }},
      {"--transitions", "all", [](const auto& O) { return O.Transitions.empty(); }},
      {"--transitions", "ALL", [](const auto& O) { return O.Transitions.empty(); }},
      {"--transitions", "7", [](const auto& O) { return O.Transitions == std::vector<int32_t>{7}; }},
      {"--transitions", "1,127",
       [](const auto& O) {
         return O.Transitions == std::vector<int32_t>{1, 127};
       }},
      {"--transitions", "10-13,2",
       [](const auto& O) {
         // A range expands in ascending order at the place it is written, after the values already
         // listed: '10-13,2' gives 10, 11, 12, 13, 2.
         return O.Transitions == std::vector<int32_t>{10, 11, 12, 13, 2};
       }},
      {"--transitions", "5,3-6",
       [](const auto& O) {
         // A style already listed is not added a second time: '5,3-6' keeps 5 first, then adds
         // only 3, 4 and 6 from the range.
         return O.Transitions == std::vector<int32_t>{5, 3, 4, 6};
       }},
      {"--transitions", "9-9", [](const auto& O) { return O.Transitions == std::vector<int32_t>{9}; }},
      {"--order", "random", [](const auto& O) { return O.RandomOrder; }},
      {"--order", "list", [](const auto& O) { return !O.RandomOrder; }},
      {"--captions", "", [](const auto& O) { return O.Captions; }},
      {"--placement", "fit", [](const auto& O) { return O.Placement == TFolderPlacement::Fit; }},
      {"--placement", "tile", [](const auto& O) { return O.Placement == TFolderPlacement::Tile; }},
      {"--placement", "random", [](const auto& O) { return O.Placement == TFolderPlacement::RandomPosition; }},
      {"--placement", "centre", [](const auto& O) { return O.Placement == TFolderPlacement::Centre; }},
      {"--placement", "Center", [](const auto& O) { return O.Placement == TFolderPlacement::Centre; }},
      // Written as #RRGGBB, stored as 0x00BBGGRR.
      {"--background", "#112233", [](const auto& O) { return O.BackgroundColor == 0x332211u; }},
      {"--background", "#aBcDeF", [](const auto& O) { return O.BackgroundColor == 0xEFCDABu; }},
      {"--background", "white", [](const auto& O) { return O.BackgroundColor == 0xFFFFFFu; }},
      {"--background", "Blue", [](const auto& O) { return O.BackgroundColor == 0xFF0000u; }},
      {"--background", "red", [](const auto& O) { return O.BackgroundColor == 0x0000FFu; }},
      {"--background", "black", [](const auto& O) { return O.BackgroundColor == 0u; }},
      {"--seed", "0", [](const auto& O) { return O.Seed == 0; }},
      {"--seed", "18446744073709551615", [](const auto& O) { return O.Seed == UINT64_MAX; }},
  };
  for (const TCase& C : Cases) {
    TFolderShowOptions Options;
    Options.Interval = 77;  // set apart from the defaults, so a value that is not applied shows
    Options.Transitions = {99};
    // RandomOrder and Placement start opposite to what the case sets. 'list' must then clear a
    // true flag, and 'fit' must replace Tile.
    Options.RandomOrder = C.Value == "list";
    Options.Placement = C.Value == "fit" ? TFolderPlacement::Tile : TFolderPlacement::Fit;
    Options.BackgroundColor = 0x123456;
    Options.Seed = 42;
    std::string Error;
    // Error is printed with the case, so a good value that gets refused shows the reason.
    EXPECT_TRUE(ApplyFolderOption(C.Name, C.Value, Options, Error)) << C.Name << " " << C.Value << ": " << Error;
    EXPECT_TRUE(C.Holds(Options)) << C.Name << " " << C.Value;
  }
}

TEST(FolderOptions, BadValuesAreRefusedWithOneLineAndChangeNothing) {
  struct TCase {
    std::string_view Name, Value;
  } Cases[] = {
      {"--interval", "0"},
      {"--interval", "256"},
      {"--interval", "-5"},
      {"--interval", "+5"},
      {"--interval", "10s"},
      {"--interval", ""},
      {"--interval", " 10"},
      {"--interval", "99999999999"},
      {"--transitions", "0"},
      {"--transitions", "128"},
      {"--transitions", "1,,2"},
      {"--transitions", "1,"},
      {"--transitions", "20-10"},
      {"--transitions", "1-2-3"},
      {"--transitions", "x"},
      {"--transitions", ""},
      {"--transitions", "-5"},
      {"--transitions", "all,3"},
      {"--order", "shuffle"},
      {"--order", ""},
      {"--placement", "stretch"},
      {"--placement", ""},
      {"--background", "#12345"},
      {"--background", "#1234567"},
      {"--background", "112233"},
      {"--background", "#12345G"},
      {"--background", "#-12345"},
      {"--background", "purple"},
      {"--seed", "-1"},
      {"--seed", "abc"},
      {"--seed", "18446744073709551616"},
      {"--captions", "yes"},
      {"--unknown", "1"},
      {"interval", "5"},
  };
  for (const TCase& C : Cases) {
    TFolderShowOptions Options;
    // Transitions starts at {3} rather than empty, so a refused value that still cleared or
    // replaced the list is caught.
    Options.Transitions = {3};
    std::string Error;
    // A refused value must leave every field as constructed. These are the defaults the other
    // tests also rely on: interval 10, Fit, colour 0, seed 0, no captions, list order.
    EXPECT_FALSE(ApplyFolderOption(C.Name, C.Value, Options, Error)) << C.Name << " " << C.Value;
    EXPECT_FALSE(Error.empty()) << C.Name << " " << C.Value;
    EXPECT_EQ(Error.find('\n'), std::string::npos) << Error;
    // The message must name the option, so a caller that applies several options can tell which
    // one failed.
    EXPECT_NE(Error.find(C.Name), std::string::npos) << Error;
    EXPECT_EQ(Options.Interval, 10);
    EXPECT_EQ(Options.Transitions, std::vector<int32_t>{3});
    EXPECT_FALSE(Options.RandomOrder);
    EXPECT_FALSE(Options.Captions);
    EXPECT_EQ(Options.Placement, TFolderPlacement::Fit);
    EXPECT_EQ(Options.BackgroundColor, 0u);
    EXPECT_EQ(Options.Seed, 0u);
  }
}

// --- scan ----------------------------------------------------------------------

// A Flash movie of W x H pixels: the uncompressed header, the frame
// rectangle in 17-bit fields, rate, frame count and the end tag.
std::vector<uint8_t> TinySwf(int32_t W, int32_t H) {
  // Bits are collected most significant first, which is the order SWF uses to pack the frame
  // rectangle.
  std::vector<bool> Bits;
  auto Put = [&](uint32_t Value, int Count) {
    for (int I = Count - 1; I >= 0; --I) Bits.push_back(((Value >> I) & 1) != 0);
  };
  // The first five bits give the width, 17, shared by the four coordinates that follow.
  Put(17, 5);
  // Coordinates are twips, twenty per pixel. For 320 x 240 the maxima are 6400 and 4800, well
  // within a 17-bit field.
  for (int32_t Twips : {0, W * 20, 0, H * 20}) Put(static_cast<uint32_t>(Twips), 17);
  // 5 + 4 x 17 = 73 bits, which rounds up to 10 bytes. The spare low bits of the last byte stay
  // zero.
  std::vector<uint8_t> Body((Bits.size() + 7) / 8);
  for (size_t I = 0; I < Bits.size(); ++I)
    if (Bits[I]) Body[I / 8] |= static_cast<uint8_t>(0x80 >> (I % 8));
  // The rate is 8.8 fixed point, low byte first, so 0 then 12 means 12.0. The frame count is a
  // little-endian 16-bit value, and the two zero bytes form the end tag.
  Body.insert(Body.end(), {0, 12, 1, 0, 0, 0});  // 12 frames a second, one frame, end
  std::vector<uint8_t> File = {'F', 'W', 'S', 6};
  // The header's length counts the whole file: 8 header bytes plus 10 rectangle bytes plus 6 more,
  // 24 in all.
  const uint32_t Length = static_cast<uint32_t>(8 + Body.size());
  // The length is stored little-endian.
  for (int Shift = 0; Shift < 32; Shift += 8) File.push_back(static_cast<uint8_t>(Length >> Shift));
  File.insert(File.end(), Body.begin(), Body.end());
  return File;
}

// The mixed folder "show" inside a scratch folder (whose command log stays
// outside it): real pictures in four formats in nested folders, a picture
// that cannot decode, clips, a Flash movie, music, and everything the scan
// must leave out.
class MixedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Show / "trip" / "day 2");
    fs::create_directories(Show / ".thumbs");
    // The real pictures come from an external convert command run in the scratch folder. If it
    // fails, the logged commands are printed and the test stops.
    ASSERT_TRUE(
        Scratch.Run("cd show && gm convert -size 8x6 xc:red top.bmp && gm convert -size 8x6 xc:blue "
                    "trip/img10.png && gm convert -size 8x6 xc:green trip/img2.jpg && "
                    "gm convert -size 8x6 xc:white 'trip/day 2/Beach.GIF' && cp top.bmp .thumbs/t.bmp"))
        << Scratch.CommandLog();
    // broken.jpg has a picture extension but text inside. The scan keeps it, and it fails only
    // when decoded.
    test::WriteFile(Show / "broken.jpg", "not a picture at all");
    test::WriteFile(Show / "notes.txt", "left out");
    // Entries whose names start with a dot are left out of the scan and counted as skipped, as is
    // the .thumbs folder with its real picture.
    test::WriteFile(Show / ".hidden.png", "hidden");
    test::WriteFile(Show / "trip" / "clip.mp4", "video bytes");
    test::WriteFile(Show / "trip" / "stream.RM", "streaming bytes");
    test::WriteBytes(Show / "anim.swf", TinySwf(320, 240));
    test::WriteFile(Show / "song.mp3", "music");
    test::WriteFile(Show / "trip" / "tune.MID", "midi");
    // Following these links would lead the scan into folders it has already walked. They must be
    // counted among the skipped entries instead.
    fs::create_directory_symlink("..", Show / "trip" / "up");  // a loop back to the top
    fs::create_directory_symlink(".", Show / "self");          // a loop onto itself
    fs::create_symlink("nowhere.jpg", Show / "dangling.jpg");  // a broken link
    // A named pipe with a picture extension. Opening it for reading would wait for a writer, and
    // the expected lists leave it out.
    ASSERT_EQ(::mkfifo((Show / "pipe.jpg").c_str(), 0600), 0);
  }

  TScratchFolder Scratch;
  // Members are initialised in declaration order, so Scratch must stay declared before Show, which
  // reads its path.
  const fs::path Show = fs::path(Scratch.Path()) / "show";
  std::string At(const std::string& Name) const { return (Show / Name).string(); }
};

TEST_F(MixedFolder, ScanSortsEachKindAndCountsWhatItLeavesOut) {
  // The expected lists below depend on these four extensions being registered.
  for (const char* Extension : {"bmp", "png", "jpg", "gif"}) ASSERT_TRUE(IsRegisteredExtension(Extension));
  const TFolderScan Scan = ScanFolder(Show.string());
  EXPECT_EQ(Scan.Folder, Show.string());
  // Paths are sorted in natural order relative to the folder, so img2 comes before img10 and
  // top.bmp before the trip folder. broken.jpg is listed because its extension names a picture.
  EXPECT_EQ(Scan.Pictures, (std::vector<std::string>{At("broken.jpg"), At("top.bmp"), At("trip/day 2/Beach.GIF"),
                                                     At("trip/img2.jpg"), At("trip/img10.png")}));
  // Extensions match without regard to case, so stream.RM and tune.MID are sorted by kind like
  // lower-case names.
  EXPECT_EQ(Scan.Clips, (std::vector<std::string>{At("trip/clip.mp4"), At("trip/stream.RM")}));
  EXPECT_EQ(Scan.Animations, std::vector<std::string>{At("anim.swf")});
  EXPECT_EQ(Scan.Music, (std::vector<std::string>{At("song.mp3"), At("trip/tune.MID")}));
  // notes.txt, .hidden.png, .thumbs, trip/up, self, dangling.jpg, pipe.jpg
  EXPECT_EQ(Scan.Skipped, 7);
}

TEST_F(MixedFolder, ScanTakesTheFolderHoweverItIsWritten) {
  const TFolderScan Plain = ScanFolder(Show.string());
  // A trailing slash, a '..' back out of trip, and a doubled slash must each give the same
  // normalised Folder, the same pictures and the same skip count.
  for (const std::string& Written : {Show.string() + "/", Show.string() + "/trip/..", Show.string() + "//"}) {
    const TFolderScan Scan = ScanFolder(Written);
    EXPECT_EQ(Scan.Folder, Plain.Folder) << Written;
    EXPECT_EQ(Scan.Pictures, Plain.Pictures) << Written;
    EXPECT_EQ(Scan.Skipped, Plain.Skipped) << Written;
  }
}

// What the player does with a picture item that names an outside file: it
// decodes the file by its extension and passes over the item when that
// throws. The broken file stays in the show and only fails there.
TEST_F(MixedFolder, BrokenPictureIsKeptAndFailsOnlyWhenDecoded) {
  // Each picture made by the set-up is 8 x 6, so each one that decodes must report that size.
  const TFolderScan Scan = ScanFolder(Show.string());
  for (const std::string& Path : Scan.Pictures) {
    TBitmap Bitmap;
    if (Path == At("broken.jpg")) {
      EXPECT_THROW(LoadPicture(Path, Bitmap), EPictureError);
    } else {
      EXPECT_EQ(LoadPicture(Path, Bitmap), (TPictureSize{8, 6})) << Path;
    }
  }
}

TEST(FolderScan, NotAFolderThrows) {
  TScratchFolder Scratch;
  test::WriteFile(Scratch / "file.jpg", "x");
  // A plain file, a missing path and the empty string all throw runtime_error rather than
  // returning an empty scan.
  for (const std::string& Path : {Scratch / "file.jpg", Scratch / "missing", std::string()})
    EXPECT_THROW(ScanFolder(Path), std::runtime_error) << Path;
}

TEST(FolderScan, UnreadableSubfolderIsSkipped) {
  // A process running as root can read a folder with mode 0, so this case cannot be built there.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  TScratchFolder Scratch;
  fs::create_directory(Scratch / "closed");
  test::WriteFile(Scratch / "closed/in.jpg", "x");
  test::WriteFile(Scratch / "open.jpg", "x");
  ::chmod((Scratch / "closed").c_str(), 0);
  const TFolderScan Scan = ScanFolder(Scratch.Path());
  ::chmod((Scratch / "closed").c_str(), 0700);
  EXPECT_EQ(Scan.Pictures, std::vector<std::string>{Scratch / "open.jpg"});
  // The closed folder counts once in Skipped. Its content is never reached.
  EXPECT_EQ(Scan.Skipped, 1);
}

TEST(FolderScan, NaturalOrder) {
  struct TCase {
    std::vector<std::string> Names;  // in the order expected
  } Cases[] = {
      {{"img1.jpg", "img2.jpg", "img10.jpg", "img11.jpg", "img100.jpg"}},
      {{"a.jpg", "B.jpg", "c.jpg"}},            // letters without case
      {{"img2.jpg", "img02.jpg", "img3.jpg"}},  // equal values: fewer zeros first
      {{"x9y2.jpg", "x9y10.jpg", "x10y1.jpg"}},
      {{"a/z.jpg", "a b/c.jpg", "ab.jpg"}},  // folder by folder
      {{"2024-1-5.jpg", "2024-1-12.jpg", "2024-2-1.jpg"}},
      {{"A.jpg", "a.jpg"}},  // names equal without case still have an order
  };
  for (const TCase& C : Cases) {
    // Each case gets its own scratch folder, so only its own names are scanned. A name with a
    // slash first gets its subfolder made.
    TScratchFolder Scratch;
    const fs::path Folder = fs::path(Scratch.Path()) / "f";
    std::vector<std::string> Expected;
    for (const std::string& Name : C.Names) {
      fs::create_directories((Folder / Name).parent_path());
      test::WriteFile((Folder / Name).string(), "x");
      Expected.push_back((Folder / Name).string());
    }
    // The names are written in the expected natural order, so the scanned list must match them
    // exactly. The first name labels a failure.
    EXPECT_EQ(ScanFolder(Folder.string()).Pictures, Expected) << C.Names.front();
  }
}

// --- the package -----------------------------------------------------------------

int64_t Setting(const TScreenSaverFile& Package, const char* Key) {
  // Looks the key up in the settings table and reads the member through the row's stored member
  // pointer. The pointer type follows Kind(). A missing key fails the test and yields -1.
  const TSettingRow* Row = FindSetting(Key);
  EXPECT_NE(Row, nullptr) << Key;
  if (Row == nullptr) return -1;
  switch (Row->Kind()) {
    // std::get throws bad_variant_access if the row's kind and the type of its member pointer
    // disagree.
    case TSettingKind::Byte: return Package.*std::get<uint8_t TPackageSettings::*>(Row->Field);
    case TSettingKind::Int: return Package.*std::get<int32_t TPackageSettings::*>(Row->Field);
    case TSettingKind::Word: return Package.*std::get<uint32_t TPackageSettings::*>(Row->Field);
    default: ADD_FAILURE() << Key << " is no number"; return -1;
  }
}

std::vector<int32_t> Styles(const TScreenSaverFile& Package) {
  std::array<int32_t, kMaxTransitionStyles> All{};
  int Count = 0;
  // The styles come back in a fixed array with a count. Only the first Count entries are real.
  Package.GetTransitionStyles(All, Count);
  return std::vector<int32_t>(All.begin(), All.begin() + Count);
}

std::vector<std::string> FileNames(const TItemList& List) {
  std::vector<std::string> Names;
  for (int I = 0; I < List.Count(); ++I) Names.push_back(List[I].FileName);
  return Names;
}

TEST_F(MixedFolder, ListOrderShowIsEveryShowFileInPathOrder) {
  const TFolderScan Scan = ScanFolder(Show.string());
  TSingleFile Package;
  // The package is given a stale item, an interval and an author first. The expectations then show
  // that BuildFolderShow clears it instead of adding to it.
  Package.ShowList.AddItem().FileName = "left over";
  Package.ImageInterval = 99;
  Package.AuthorName = "someone";
  BuildFolderShow(Scan, {}, Package);

  struct TExpected {
    std::string Name;
    uint8_t Kind;
    std::string FileType;
    int32_t Width, Height;
  } Expected[] = {
      {"anim.swf", ikFlash, ".swf", 320, 240},
      {"broken.jpg", ikImage, ".jpg", 0, 0},
      {"top.bmp", ikImage, ".bmp", 0, 0},
      {"trip/clip.mp4", ikVideo, ".mp4", 0, 0},
      {"trip/day 2/Beach.GIF", ikImage, ".GIF", 0, 0},
      {"trip/img2.jpg", ikImage, ".jpg", 0, 0},
      {"trip/img10.png", ikImage, ".png", 0, 0},
      {"trip/stream.RM", ikRealMedia, ".RM", 0, 0},
  };
  // ASSERT, so a wrong count stops here before the loop reads past the end of Expected.
  ASSERT_EQ(Package.ShowList.Count(), static_cast<int>(std::size(Expected)));
  for (int I = 0; I < Package.ShowList.Count(); ++I) {
    const TItemRecord& Item = Package.ShowList[I];
    const TExpected& E = Expected[I];
    EXPECT_EQ(Item.FileName, At(E.Name));
    EXPECT_EQ(Item.Kind, E.Kind) << E.Name;
    EXPECT_EQ(Item.FileType, E.FileType) << E.Name;
    // Each item points at a file outside the package by its full path, marked by
    // kLocationOutsideFile.
    EXPECT_EQ(Item.Location, kLocationOutsideFile) << E.Name;
    EXPECT_EQ(Item.Caption, "") << E.Name;
    EXPECT_EQ(Item.Width, E.Width) << E.Name;
    // Only the Flash item gets a size, read from its header as 320 x 240. Pictures and clips keep
    // 0 x 0.
    EXPECT_EQ(Item.Height, E.Height) << E.Name;
  }
  // Music goes to its own list in path order and is never mixed into the show list.
  EXPECT_EQ(FileNames(Package.MusicList), (std::vector<std::string>{At("song.mp3"), At("trip/tune.MID")}));
  EXPECT_EQ(Package.MusicList[0].Location, kLocationOutsideFile);
  EXPECT_EQ(Package.MusicList[0].Caption, "");

  EXPECT_EQ(Package.ScreenSaverName, "Folder show: show");
  EXPECT_EQ(Package.AuthorName, "");  // reset first
  EXPECT_EQ(Setting(Package, "ImageInterval"), 10);
  EXPECT_EQ(Setting(Package, "MediaPlayOrder"), 0);
  EXPECT_EQ(Setting(Package, "MusicPlayOrder"), 0);
  EXPECT_EQ(Setting(Package, "CaptionLocation"), 0);
  EXPECT_EQ(Setting(Package, "BackgroundMode"), 0);
  EXPECT_EQ(Setting(Package, "BackgroundColor"), 0);
  EXPECT_EQ(Setting(Package, "ImageEnlargeFit"), 1);
  EXPECT_EQ(Setting(Package, "TransitionOrder"), 1);
  // With Transitions empty, the default meaning all, every style from 1 to 127 is stored in
  // ascending order.
  std::vector<int32_t> Every(127);
  std::iota(Every.begin(), Every.end(), 1);
  EXPECT_EQ(Styles(Package), Every);
}

TEST(FolderShow, EachOptionReachesItsSettings) {
  TFolderScan Scan;
  Scan.Folder = "/photos/Summer";
  Scan.Pictures = {"/photos/Summer/Sea View.jpg", "/photos/Summer/b.v2.png"};
  struct TCase {
    const char* What;
    std::function<void(TFolderShowOptions&)> Change;
    std::vector<std::pair<const char*, int64_t>> Settings;
  } Cases[] = {
      {"defaults",
       [](auto&) {},
       {{"ImageInterval", 10},
        {"ImageEnlargeFit", 1},
        {"ImageTile", 0},
        {"ImageRandomPosition", 0},
        {"CaptionLocation", 0},
        {"BackgroundMode", 0},
        {"BackgroundColor", 0},
        {"TransitionOrder", 1}}},
      {"interval", [](auto& O) { O.Interval = 255; }, {{"ImageInterval", 255}}},
      {"tile",
       [](auto& O) { O.Placement = TFolderPlacement::Tile; },
       {{"ImageEnlargeFit", 0}, {"ImageTile", 1}, {"ImageRandomPosition", 0}}},
      {"random place",
       [](auto& O) { O.Placement = TFolderPlacement::RandomPosition; },
       {{"ImageEnlargeFit", 0}, {"ImageTile", 0}, {"ImageRandomPosition", 1}}},
      {"centre",
       [](auto& O) { O.Placement = TFolderPlacement::Centre; },
       {{"ImageEnlargeFit", 0}, {"ImageTile", 0}, {"ImageRandomPosition", 0}}},
      {"background",
       [](auto& O) { O.BackgroundColor = 0x00336699; },
       {{"BackgroundMode", 0}, {"BackgroundColor", 0x00336699}}},
      {"captions", [](auto& O) { O.Captions = true; }, {{"CaptionLocation", 5}}},
      {"random order", [](auto& O) { O.RandomOrder = true; }, {{"MediaPlayOrder", 0}, {"MusicPlayOrder", 0}}},
  };
  // Each case starts from default options, changes one, and checks only the settings it names. The
  // 'defaults' case pins the values the others differ from. Placement sets at most one of
  // ImageEnlargeFit, ImageTile and ImageRandomPosition, and Centre sets none.
  for (const TCase& C : Cases) {
    TFolderShowOptions Options;
    C.Change(Options);
    TSingleFile Package;
    BuildFolderShow(Scan, Options, Package);
    // With RandomOrder the play-order settings stay 0, because the shuffle is done once in the
    // stored lists, as the shuffle test below shows.
    for (const auto& [Key, Value] : C.Settings) EXPECT_EQ(Setting(Package, Key), Value) << C.What << ": " << Key;
  }

  TFolderShowOptions Options;
  Options.Captions = true;
  Options.Transitions = {12, 3, 40};
  TSingleFile Package;
  BuildFolderShow(Scan, Options, Package);
  // Chosen styles are stored in the order given, neither sorted nor padded.
  EXPECT_EQ(Styles(Package), (std::vector<int32_t>{12, 3, 40}));
  ASSERT_EQ(Package.ShowList.Count(), 2);
  // A caption is the file name without its folder and last extension. The list is in natural order
  // without case, so 'b.v2' comes before 'Sea View'.
  EXPECT_EQ(Package.ShowList[0].Caption, "b.v2");  // only the last extension goes
  EXPECT_EQ(Package.ShowList[1].Caption, "Sea View");
  // The show's name is 'Folder show: ' followed by the last component of the folder.
  EXPECT_EQ(Package.ScreenSaverName, "Folder show: Summer");
}

// A shuffled show continued from an earlier run begins at the given item
// of the same order and wraps round.
TEST(FolderShow, AShuffledShowCanBeginFurtherOnInItsOrder) {
  TFolderScan Scan;
  Scan.Folder = "/f";
  for (const char* Name : {"/f/a.jpg", "/f/b.jpg", "/f/c.jpg", "/f/d.jpg", "/f/e.jpg"}) Scan.Pictures.push_back(Name);
  // Each build uses the same seed, so the shuffled order is the same every time and only StartAt
  // moves the start.
  auto Order = [&](int64_t StartAt) {
    TFolderShowOptions Options;
    Options.RandomOrder = true;
    Options.Seed = 42;
    Options.StartAt = StartAt;
    TSingleFile Package;
    BuildFolderShow(Scan, Options, Package);
    std::vector<std::string> Names;
    for (int I = 0; I < Package.ShowList.Count(); ++I) Names.push_back(Package.ShowList[I].FileName);
    return Names;
  };
  const std::vector<std::string> Whole = Order(0);
  for (int64_t StartAt : {1, 3, 4, 7}) {
    std::vector<std::string> Expected = Whole;
    // StartAt past the end wraps round: 7 % 5 = 2, so the list begins at the third item of the
    // order built from 0.
    std::rotate(Expected.begin(), Expected.begin() + StartAt % 5, Expected.end());
    EXPECT_EQ(Order(StartAt), Expected) << StartAt;
  }
}

TEST(FolderShow, OptionsOutsideTheSettingsRangesAreRefused) {
  TFolderScan Scan;
  Scan.Folder = "/f";
  // Values that ApplyFolderOption would refuse, set directly on the options, must still make
  // BuildFolderShow throw invalid_argument: an interval outside 1 to 255 or a style outside 1 to
  // 127.
  for (auto Change : std::initializer_list<void (*)(TFolderShowOptions&)>{
           [](TFolderShowOptions& O) { O.Interval = 0; }, [](TFolderShowOptions& O) { O.Interval = 256; },
           [](TFolderShowOptions& O) { O.Transitions = {0}; }, [](TFolderShowOptions& O) { O.Transitions = {128}; }}) {
    TFolderShowOptions Options;
    Change(Options);
    TSingleFile Package;
    EXPECT_THROW(BuildFolderShow(Scan, Options, Package), std::invalid_argument);
  }
}

TEST(FolderShow, ShuffleShowsEveryItemOnceAndFollowsTheSeed) {
  TFolderScan Scan;
  Scan.Folder = "/f";
  for (int I = 0; I < 40; ++I) Scan.Pictures.push_back("/f/p" + std::to_string(I) + ".jpg");
  for (int I = 0; I < 12; ++I) Scan.Music.push_back("/f/m" + std::to_string(I) + ".mp3");
  // Both lists are sorted, so a sorted copy of a shuffled list can be compared with them directly.
  std::sort(Scan.Pictures.begin(), Scan.Pictures.end());
  std::sort(Scan.Music.begin(), Scan.Music.end());

  auto Build = [&](uint64_t Seed) {
    TFolderShowOptions Options;
    Options.RandomOrder = true;
    Options.Seed = Seed;
    TSingleFile Package;
    BuildFolderShow(Scan, Options, Package);
    return std::pair{FileNames(Package.ShowList), FileNames(Package.MusicList)};
  };
  const auto [Show1, Music1] = Build(1);
  const auto [Show2, Music2] = Build(2);
  for (const auto* Shown : {&Show1, &Show2}) {
    std::vector<std::string> Sorted = *Shown;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, Scan.Pictures);  // a permutation: every item once
    // Seeds 1 and 2 must each move at least one of the 40 pictures from its sorted place.
    EXPECT_NE(*Shown, Scan.Pictures);
  }
  for (const auto* Played : {&Music1, &Music2}) {
    std::vector<std::string> Sorted = *Played;
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, Scan.Music);
  }
  // Different seeds give different orders, and repeating seed 1 repeats both the picture order and
  // the music order.
  EXPECT_NE(Show1, Show2);
  EXPECT_EQ(Build(1).first, Show1);  // the same seed, the same order
  EXPECT_EQ(Build(1).second, Music1);

  // Every item reaches every place over many seeds: the shuffle is not
  // stuck on part of the list.
  std::set<std::pair<std::string, size_t>> Seen;
  // Over 400 seeds, each of the 40 pictures must show up at least once in each of the first four
  // places, 160 pairs in all.
  for (uint64_t Seed = 1; Seed <= 400; ++Seed) {
    const std::vector<std::string> Shown = Build(Seed).first;
    for (size_t Place = 0; Place < 4; ++Place) Seen.emplace(Shown[Place], Place);
  }
  EXPECT_EQ(Seen.size(), 4 * Scan.Pictures.size());
}

// Names are bytes to the file system, and the player opens outside files by
// the item's bytes as they are; captions are shown through the caption
// font's code page, so they are stored in one that holds them.
TEST(FolderShow, NamesBeyondTheCodePageStillReachTheirFiles) {
  struct TCase {
    std::vector<std::string> Stems;
    uint8_t Charset;                    // chosen for the captions
    std::vector<std::string> Captions;  // as shown (decoded from the chosen code page)
  } Cases[] = {
      {{"caf\xC3\xA9", "plain"}, 1, {"caf\xC3\xA9", "plain"}},
      {{"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "sea"},
       161,
       {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "sea"}},
      {{"\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5"}, 204, {"\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5"}},
      {{"\xE6\x97\xA5\xE6\x9C\xAC"}, 128, {"\xE6\x97\xA5\xE6\x9C\xAC"}},
      // No code page has the emoji: the font keeps its character set and the
      // character shows as '?'; the rest of the name is kept.
      {{"sun \xF0\x9F\x98\x80 caf\xC3\xA9"}, 1, {"sun ? caf\xC3\xA9"}},
      // Bytes that are no UTF-8 at all.
      {{"odd\xFF"}, 1, {"odd?"}},
  };
  // Each case writes files named by its stems, then scans the folder and builds with captions on.
  // It checks the charset chosen for the caption font, the captions as that charset decodes them,
  // and that each item's FileName opens its own file.
  for (const TCase& C : Cases) {
    TScratchFolder Scratch;
    std::vector<std::string> Contents;
    for (const std::string& Stem : C.Stems) {
      Contents.push_back("bytes of " + Stem);
      test::WriteFile(Scratch / (Stem + ".jpg"), Contents.back());
    }
    TFolderShowOptions Options;
    Options.Captions = true;
    TSingleFile Package;
    BuildFolderShow(ScanFolder(Scratch.Path()), Options, Package);
    ASSERT_EQ(Package.ShowList.Count(), static_cast<int>(C.Stems.size()));
    EXPECT_EQ(Package.CaptionFont.Charset, C.Charset) << C.Stems.front();
    // Sets are used because the order of the items is not what is checked here.
    std::set<std::string> Shown, Read, Expected(C.Captions.begin(), C.Captions.end());
    for (int I = 0; I < Package.ShowList.Count(); ++I) {
      const TItemRecord& Item = Package.ShowList[I];
      Shown.insert(DecodeText(Item.Caption, Package.CaptionFont.Charset));
      // Reading through FileName shows that the name's bytes reach the file, whatever became of
      // its caption.
      Read.insert(test::ReadFile(Item.FileName));
    }
    EXPECT_EQ(Shown, Expected) << C.Stems.front();
    EXPECT_EQ(Read, std::set<std::string>(Contents.begin(), Contents.end())) << C.Stems.front();
  }
}

TEST(FolderShow, FlashItemsCarryTheirDeclaredFrameSize) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
    int32_t Width, Height;
  } Cases[] = {
      {"640 x 480", TinySwf(640, 480), 640, 480},
      {"1 x 1", TinySwf(1, 1), 1, 1},
      {"not a movie", {'n', 'o', 't', ' ', 'S', 'W', 'F', '!', 0, 0}, 0, 0},
      {"header only", {'F', 'W', 'S', 6, 8, 0, 0, 0}, 0, 0},
      {"empty", {}, 0, 0},
  };
  // Each case gets a fresh folder holding one movie.swf. Whatever its bytes, it must become a
  // single Flash item. Only a header with a frame rectangle gives a size: a wrong signature, a
  // header without a rectangle, or an empty file all give 0 x 0.
  for (const TCase& C : Cases) {
    TScratchFolder Scratch;
    test::WriteBytes(Scratch / "movie.swf", C.Bytes);
    TSingleFile Package;
    BuildFolderShow(ScanFolder(Scratch.Path()), {}, Package);
    ASSERT_EQ(Package.ShowList.Count(), 1) << C.What;
    EXPECT_EQ(Package.ShowList[0].Kind, ikFlash) << C.What;
    EXPECT_EQ(Package.ShowList[0].Width, C.Width) << C.What;
    EXPECT_EQ(Package.ShowList[0].Height, C.Height) << C.What;
  }
}

}  // namespace
}  // namespace kinora
