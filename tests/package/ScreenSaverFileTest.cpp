// The package object on real files: finding an appended package, reading
// standalone ones, dropping missing outside files, extracting data and
// saving settings without losing anything.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "BlockBuilder.h"
#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using test::TBlockBuilder;
using test::TScratchFolder;

// A thousand bytes that come before the media data, so media byte 0 sits at file offset 1000,
// where the embedded items below point.
std::vector<uint8_t> Host() { return std::vector<uint8_t>(1000, 0x90); }
std::vector<uint8_t> Media() {
  std::vector<uint8_t> M(300);
  for (size_t I = 0; I < M.size(); ++I) M[I] = static_cast<uint8_t>(I * 7);
  return M;
}

// Host bytes, media data, settings block, trailer.
std::vector<uint8_t> Attached(const std::vector<uint8_t>& Block) {
  std::vector<uint8_t> File = Host();
  std::vector<uint8_t> M = Media();
  File.insert(File.end(), M.begin(), M.end());
  // The settings block begins right after the host and media bytes, at 1300, and the trailer
  // records that offset.
  uint32_t Offset = static_cast<uint32_t>(File.size());
  File.insert(File.end(), Block.begin(), Block.end());
  TBlockBuilder Trailer;
  // The trailer is written with Plain, not the complemented Int form, followed by the signature.
  Trailer.Plain(Offset).Plain(0xFFEEFFEE);
  File.insert(File.end(), Trailer.Bytes.begin(), Trailer.Bytes.end());
  return File;
}

// The image covers file bytes 1000 to 1099, which is media bytes 0 to 99, and the clip covers 1100
// to 1299, which is media bytes 100 to 299.
std::vector<TBlockBuilder::TItem> ShowWithEmbedded() {
  return {{1, "pic", "a.jpg", ".jpg", 1000, 100, 0, 0, 0}, {3, "clip", "b.avi", ".avi", 1100, 200, 320, 240, 0}};
}

// The values a fresh object holds, and those that each closed or failed open must return to.
void ExpectDefaults(const TScreenSaverFile& P) {
  EXPECT_EQ(P.ImageInterval, 15);
  EXPECT_EQ(P.MusicInterval, 5);
  EXPECT_EQ(P.BackgroundPictureMode, 1);
  EXPECT_EQ(P.BannerPicturePosition, -1);
  EXPECT_EQ(P.Version, 0x10005u);
  EXPECT_EQ(P.Row38, 40);
  EXPECT_EQ(P.Row61, -1);
  EXPECT_EQ(P.GradientBeginColor, 0xFFFFFFu);
  EXPECT_EQ(P.TransitionStyleCount, 0);
  EXPECT_EQ(P.ShowList.Count(), 0);
  EXPECT_EQ(P.MusicList.Count(), 0);
}

TEST(ScreenSaverFile, FreshObjectHasDefaults) {
  TSingleFile P;
  ExpectDefaults(P);
  EXPECT_FALSE(P.Opened);
  std::array<int32_t, 256> Styles{};
  int Count = -1;
  // With no styles held, Count is set to 0, overwriting the -1 it started with.
  P.GetTransitionStyles(Styles, Count);
  EXPECT_EQ(Count, 0);
}

TEST(ScreenSaverFile, OpensAnAttachedPackageAndCloses) {
  TScratchFolder Dir;
  const std::string Path = Dir / "saver";
  test::WriteBytes(Path, Attached(TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes));
  TSingleFile P;
  ASSERT_TRUE(P.OpenAttached(Path)) << P.LastError;
  EXPECT_TRUE(P.Opened);
  EXPECT_EQ(P.FileName, Path);
  EXPECT_EQ(P.ScreenSaverName, "Name");
  EXPECT_EQ(P.ShowList.Count(), 2);
  std::array<int32_t, 256> Styles{};
  int Count = 0;
  P.GetTransitionStyles(Styles, Count);
  ASSERT_EQ(Count, 3);
  EXPECT_EQ(Styles[1], 127);

  // Closing twice shows that a second Close on a closed object still succeeds and leaves the same
  // reset state.
  for (int Twice = 0; Twice < 2; ++Twice) {
    EXPECT_TRUE(P.Close());
    EXPECT_FALSE(P.Opened);
    EXPECT_EQ(P.FileName, "");
    EXPECT_EQ(P.Stream, nullptr);
    ExpectDefaults(P);
  }
}

TEST(ScreenSaverFile, FilesWithoutAPackage) {
  TScratchFolder Dir;
  std::vector<uint8_t> NoTrailer = Host();
  std::vector<uint8_t> WrongMagic = Attached(TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes);
  // Flips the low bit of the block's first byte, its signature, while the trailer still points at
  // it.
  WrongMagic[Host().size() + Media().size()] ^= 1;
  std::vector<uint8_t> CutShort = Attached(TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes);
  // Removes the 32 bytes just before the trailer, so the trailer is still found but the item table
  // ends early.
  CutShort.erase(CutShort.end() - 40, CutShort.end() - 8);  // trailer intact, item table cut
  std::vector<uint8_t> OffsetPastEnd = Host();
  TBlockBuilder T;
  // A valid signature with an offset far beyond this file's 1008 bytes.
  T.Plain(0x7FFFFFFF).Plain(0xFFEEFFEE);
  OffsetPastEnd.insert(OffsetPastEnd.end(), T.Bytes.begin(), T.Bytes.end());

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool Result;
    bool StreamOpen;
  } Cases[] = {
      {"no trailer", NoTrailer, false, true},  {"tiny file", {0xEE, 0xFF}, false, false},
      {"wrong magic", WrongMagic, true, true},  // a package with nothing in it
      {"cut short", CutShort, false, false},   {"offset past the end", OffsetPastEnd, false, false},
  };
  // Every case, whether or not it succeeds, leaves FileName set to the path and all settings at
  // their defaults.
  for (const TCase& C : Cases) {
    const std::string Path = Dir / C.Name;
    test::WriteBytes(Path, C.Bytes);
    TSingleFile P;
    EXPECT_EQ(P.OpenAttached(Path), C.Result) << C.Name;
    EXPECT_EQ(P.Stream != nullptr, C.StreamOpen) << C.Name;
    EXPECT_EQ(P.FileName, Path);
    EXPECT_EQ(P.ScreenSaverName, "") << C.Name;
    ExpectDefaults(P);
  }
  // A file that does not exist fails and leaves no stream.
  TSingleFile Missing;
  EXPECT_FALSE(Missing.OpenAttached(Dir / "nothing"));
  EXPECT_EQ(Missing.Stream, nullptr);
}

TEST(ScreenSaverFile, CutShortReadLeavesNoHalfReadState) {
  TScratchFolder Dir;
  std::vector<uint8_t> Good = TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes;
  std::vector<uint8_t> Bad(Good.begin(), Good.end() - 10);
  test::WriteBytes(Dir / "good.pkg", Good);
  test::WriteBytes(Dir / "bad.pkg", Bad);
  TSingleFile P;
  ASSERT_TRUE(P.OpenFile(Dir / "good.pkg", false));
  ASSERT_EQ(P.ShowList.Count(), 2);
  // The failed second open must not keep the first file's name or list; the object goes back to
  // defaults.
  EXPECT_FALSE(P.OpenFile(Dir / "bad.pkg", false));
  // rfind with start 0 returns 0 only when LastError begins with the message.
  EXPECT_EQ(P.LastError.rfind("settings block is cut short at byte", 0), 0u) << P.LastError;
  EXPECT_EQ(P.ScreenSaverName, "");
  ExpectDefaults(P);
}

TEST(ScreenSaverFile, DropsOnlyMissingOutsideFiles) {
  TScratchFolder Dir;
  test::WriteBytes(Dir / "here.jpg", {1});
  // Only the item at location -1 whose file is absent is dropped; the bare name at -2, the
  // existing file and the address at -5 stay.
  std::vector<TBlockBuilder::TItem> Show = {{1, "", Dir / "gone.jpg", ".jpg", -1},
                                            {1, "", "gone.jpg", ".jpg", -2},
                                            {1, "", Dir / "here.jpg", ".jpg", -1},
                                            {1, "", "http://x.test/a.jpg", ".jpg", -5}};
  test::WriteBytes(Dir / "p.pkg", TBlockBuilder::Package(0x10005, Show, Show).Bytes);
  TSingleFile P;
  ASSERT_TRUE(P.OpenFile(Dir / "p.pkg", false));
  // The same filtering applies to the music list, read from the same four items.
  for (const TItemList* List : {&P.ShowList, &P.MusicList}) {
    ASSERT_EQ(List->Count(), 3);
    EXPECT_EQ((*List)[0].Location, -2);
    EXPECT_EQ((*List)[1].FileName, Dir / "here.jpg");
  }
  TSingleFile Keeping;
  // With dropping turned off, all four items stay, missing file included.
  Keeping.DropMissingFiles = false;
  ASSERT_TRUE(Keeping.OpenFile(Dir / "p.pkg", false));
  EXPECT_EQ(Keeping.ShowList.Count(), 4);
}

TEST(ScreenSaverFile, ExtractsAndLoadsStretches) {
  TScratchFolder Dir;
  const std::string Path = Dir / "saver";
  std::vector<uint8_t> File = Attached(TBlockBuilder::Package(0x10005, {}, {}).Bytes);
  test::WriteBytes(Path, File);
  const std::vector<uint8_t> M = Media();
  TSingleFile P;

  test::WriteBytes(Dir / "out.bin", std::vector<uint8_t>(5000, 1));  // replaced, not appended to
  std::string Result;
  // Size 100 at position 1000 is media bytes 0 to 99, and Result names the file written.
  P.ExtractToFile(Path, Dir / "out.bin", Result, 100, 1000);
  EXPECT_EQ(Result, Dir / "out.bin");
  EXPECT_EQ(test::ReadBytes(Dir / "out.bin"), std::vector<uint8_t>(M.begin(), M.begin() + 100));

  std::vector<uint8_t> Stream = {9, 9};
  // Size 50 at 1200 is media bytes 200 to 249; the {9, 9} already held is replaced, not added to.
  ASSERT_TRUE(P.LoadToStream(Path, Stream, 50, 1200));
  EXPECT_EQ(Stream, std::vector<uint8_t>(M.begin() + 200, M.begin() + 250));
  // A zero size succeeds and empties the stream.
  ASSERT_TRUE(P.LoadToStream(Path, Stream, 0, 0));
  EXPECT_TRUE(Stream.empty());

  // Stretches outside the file are failures, never reads past its end.
  struct TCase {
    // Cases: 5 bytes short of the end, one byte at the end, a negative size, a negative position,
    // and a size and position whose sum overflows 32 bits.
    int32_t Size, Position;
  } Outside[] = {{10, static_cast<int32_t>(File.size()) - 5},
                 {1, static_cast<int32_t>(File.size())},
                 {-1, 0},
                 {10, -1},
                 {0x7FFFFFFF, 0x7FFFFFFF}};
  for (const TCase& C : Outside) {
    // Result is set beforehand, so an empty Result shows the failure cleared it.
    Result = "x";
    P.ExtractToFile(Path, Dir / "fail.bin", Result, C.Size, C.Position);
    EXPECT_EQ(Result, "");
    EXPECT_FALSE(P.LoadToStream(Path, Stream, C.Size, C.Position));
    EXPECT_TRUE(Stream.empty());
  }
  // A missing source or an unwritable destination throws EFileError instead of reporting failure
  // through the result.
  EXPECT_THROW(P.LoadToStream(Dir / "missing", Stream, 1, 0), EFileError);
  EXPECT_THROW(P.ExtractToFile(Path, Dir / "no/such/dir/x", Result, 1, 0), EFileError);
}

// The running program may be deleted or replaced: its package was opened at
// start, and embedded data keep reading through that descriptor, from any
// thread, while other files are still opened by name.
TEST(ScreenSaverFile, EmbeddedDataReadAfterTheFileIsGone) {
  TScratchFolder Dir;
  const std::string Path = Dir / "saver";
  test::WriteBytes(Path, Attached(TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes));
  TSingleFile P;
  ASSERT_TRUE(P.OpenAttached(Path)) << P.LastError;
  // The file is gone from the folder but stays open through the descriptor taken by OpenAttached.
  ASSERT_EQ(::unlink(Path.c_str()), 0);
  const std::vector<uint8_t> M = Media();

  std::vector<uint8_t> Data;
  // Reading by the object's own FileName uses the open descriptor, so the clip's 200 bytes at 1100
  // still come back.
  ASSERT_TRUE(P.LoadToStream(P.FileName, Data, P.ShowList[1].Size, P.ShowList[1].Location));
  EXPECT_EQ(Data, std::vector<uint8_t>(M.begin() + 100, M.begin() + 300));
  std::string Result;
  P.ExtractToFile(P.FileName, Dir / "out.bin", Result, P.ShowList[0].Size, P.ShowList[0].Location);
  EXPECT_EQ(Result, Dir / "out.bin");
  EXPECT_EQ(test::ReadBytes(Dir / "out.bin"), std::vector<uint8_t>(M.begin(), M.begin() + 100));

  // Two threads reading at once share no file position.
  const auto Reads = [&](int32_t Size, int32_t Position) {
    // Positions are file offsets, so 1000 is subtracted to find the matching media bytes.
    const std::vector<uint8_t> Expected(M.begin() + (Position - 1000), M.begin() + (Position - 1000 + Size));
    int Wrong = 0;
    std::vector<uint8_t> Got;
    // Each of the 200 reads counts one failure if it fails or returns the wrong bytes.
    for (int I = 0; I < 200; ++I) Wrong += !P.LoadEmbedded(Got, Size, Position) || Got != Expected;
    return Wrong;
  };
  int OtherWrong = 0;
  // The two threads read different stretches, 100 bytes at 1000 and 50 at 1250, at the same time,
  // so one shared file position would make reads land in the wrong place.
  std::thread Other([&] { OtherWrong = Reads(100, 1000); });
  EXPECT_EQ(Reads(50, 1250), 0);
  Other.join();
  EXPECT_EQ(OtherWrong, 0);

  // Another file of the same stretch is still opened by its name.
  EXPECT_THROW(P.LoadToStream(Path + ".other", Data, 1, 0), EFileError);
  // Once closed, no descriptor remains and embedded reads fail.
  P.Close();
  EXPECT_FALSE(P.LoadEmbedded(Data, 1, 0));
}

TEST(ScreenSaverFile, SettersReportRealChangesOnly) {
  TSingleFile P;
  int Changes = 0;
  P.OnChange = [&](TScreenSaverFile& Sender) {
    EXPECT_EQ(&Sender, &P);
    ++Changes;
  };
  // Each value equals the default, so none of these calls may report.
  P.SetImageInterval(15);
  P.SetDisableMouse(0);
  P.SetMusicInterval(5);
  EXPECT_EQ(Changes, 0);
  // Four calls that each change a value, one report each.
  P.SetImageInterval(30);
  P.SetDisableMouse(1);
  P.SetMovieDisplaySize(6);
  P.SetMusicMute(1);
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(P.ImageInterval, 30);
  P.SetCaptionFont(P.CaptionFont);  // the font setter reports every call
  EXPECT_EQ(Changes, 5);
}

TEST(ScreenSaverFile, SavingAnAttachedPackageKeepsItsMedia) {
  TScratchFolder Dir;
  const std::string Path = Dir / "saver";
  // An oldest-version block, so saving also rewrites it at the newest version.
  std::vector<uint8_t> Original = Attached(TBlockBuilder::Package(0x10000, ShowWithEmbedded(), {}).Bytes);
  test::WriteBytes(Path, Original);
  ::chmod(Path.c_str(), 0751);
  TSingleFile P;
  ASSERT_TRUE(P.OpenAttached(Path));
  P.SetImageInterval(99);
  ASSERT_TRUE(P.SaveSettings());
  EXPECT_TRUE(P.SaveSettings());  // the object stays usable on the new file

  std::vector<uint8_t> Saved = test::ReadBytes(Path);
  const size_t Prefix = Host().size() + Media().size();
  ASSERT_GT(Saved.size(), Prefix);
  // The host and media bytes before the old block are copied into the saved file unchanged.
  EXPECT_TRUE(std::equal(Original.begin(), Original.begin() + static_cast<long>(Prefix), Saved.begin()));
  struct stat St {};
  ::stat(Path.c_str(), &St);
  // The saved file keeps the 0751 mode it had before saving.
  EXPECT_EQ(St.st_mode & 0777, 0751u);

  TSingleFile Again;
  ASSERT_TRUE(Again.OpenAttached(Path)) << Again.LastError;
  EXPECT_EQ(Again.ImageInterval, 99);
  EXPECT_EQ(Again.Version, 0x10005u);  // upgraded on writing
  // The type derived from the clip's name when the old block was read is now stored.
  EXPECT_EQ(Again.ShowList[1].FileType, ".avi");
  std::vector<uint8_t> Data;
  // The clip's location still points at its media after saving.
  ASSERT_TRUE(Again.LoadToStream(Path, Data, Again.ShowList[1].Size, Again.ShowList[1].Location));
  const std::vector<uint8_t> M = Media();
  EXPECT_EQ(Data, std::vector<uint8_t>(M.begin() + 100, M.begin() + 300));
}

// A file without any write permission bit is refused even where the folder
// would let a new file be renamed over it (and for root), and stays as it was.
TEST(ScreenSaverFile, AReadOnlyFileIsNotReplaced) {
  struct TCase {
    const char* Name;
    bool AttachedForm;
    mode_t Mode;
  };
  for (const TCase& C : {TCase{"attached 0444", true, 0444}, TCase{"attached 0555", true, 0555},
                         TCase{"standalone 0444", false, 0444}}) {
    SCOPED_TRACE(C.Name);
    TScratchFolder Dir;
    const std::string Path = Dir / "saver";
    const std::vector<uint8_t> Package = TBlockBuilder::Package(0x10005, ShowWithEmbedded(), {}).Bytes;
    const std::vector<uint8_t> Original = C.AttachedForm ? Attached(Package) : Package;
    test::WriteBytes(Path, Original);
    TSingleFile P;
    ASSERT_TRUE(C.AttachedForm ? P.OpenAttached(Path) : P.OpenFile(Path, true)) << P.LastError;
    ::chmod(Path.c_str(), C.Mode);
    P.SetImageInterval(77);
    try {
      // Saving must throw EFileError naming the path and the words read-only; returning normally
      // fails the test.
      P.SaveSettings();
      ADD_FAILURE() << "saved over a read-only file";
    } catch (const EFileError& E) {
      EXPECT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
      EXPECT_NE(std::string(E.what()).find("read-only"), std::string::npos) << E.what();
    }
    // The refused save leaves every byte of the file as it was.
    EXPECT_EQ(test::ReadBytes(Path), Original);
    ::chmod(Path.c_str(), 0644);
    EXPECT_TRUE(P.SaveSettings());  // writable again: the same object saves
    TSingleFile Again;
    ASSERT_TRUE(C.AttachedForm ? Again.OpenAttached(Path) : Again.OpenFile(Path, false));
    EXPECT_EQ(Again.ImageInterval, 77);
  }
}

TEST(ScreenSaverFile, SavingAStandalonePackage) {
  TScratchFolder Dir;
  const std::string Path = Dir / "p.pkg";
  test::WriteBytes(Path, TBlockBuilder::Package(0x10004, ShowWithEmbedded(), {}).Bytes);
  TSingleFile P;
  EXPECT_FALSE(P.SaveSettings());  // nothing open
  ASSERT_TRUE(P.OpenFile(Path, false));
  // Opened with writing off, so saving throws.
  EXPECT_THROW(P.SaveSettings(), EFileError);
  // Reopening the same path with writing on makes the save possible.
  ASSERT_TRUE(P.OpenFile(Path, true));
  P.SetMusicInterval(42);
  ASSERT_TRUE(P.SaveSettings());

  TSingleFile Again;
  ASSERT_TRUE(Again.OpenFile(Path, false));
  EXPECT_EQ(Again.MusicInterval, 42);
  // The version is written as the newest on saving, even though the file was read at 0x10004.
  EXPECT_EQ(Again.Version, 0x10005u);
  EXPECT_EQ(Again.Row62, 62);
  EXPECT_EQ(Again.AuthorName, "Author");
  EXPECT_EQ(Again.ShowList.Count(), 2);
  // Nothing follows the music list in the standalone form.
  std::vector<uint8_t> Block = EncodeSettingsBlock(Again, Again.ShowList, Again.MusicList);
  EXPECT_EQ(test::ReadBytes(Path), Block);
}

TEST(ScreenSaverFile, WritePackageWritesAtTheStreamPosition) {
  TScratchFolder Dir;
  const std::string Path = Dir / "w.pkg";
  TSingleFile P;
  // With no file open, WritePackage reports failure.
  EXPECT_FALSE(P.WritePackage());
  test::WriteBytes(Path, TBlockBuilder::Package(0x10005, {}, {}).Bytes);
  ASSERT_TRUE(P.OpenFile(Path, true));
  // Signature and version are spoiled on purpose; WritePackage sets them to the signature and
  // newest version before writing.
  P.Magic = 0;
  P.Version = 0x10000;
  P.ShowList.AddItem().FileName = "x.jpg";
  // Writing starts at the stream position, so seeking to 0 writes over the package from its first
  // byte.
  P.Stream->Seek(0);
  ASSERT_TRUE(P.WritePackage());
  EXPECT_EQ(P.Magic, 0xFFEEFFEEu);
  EXPECT_EQ(P.Version, 0x10005u);
  TSingleFile Again;
  ASSERT_TRUE(Again.OpenFile(Path, false));
  // The package read back holds the one item added before writing.
  EXPECT_EQ(Again.ShowList.Count(), 1);
}

}  // namespace
}  // namespace kinora
