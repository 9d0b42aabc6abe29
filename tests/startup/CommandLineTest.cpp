/*
 * Tests command-line parsing and the built program's first response to it. ParseCommandLine turns
 * the arguments into a TCommandLine holding the run request, window id, package file, folder and
 * folder options; on refusal it returns no value and leaves a one-line message in
 * TCommandLineError. UsageText and VersionText give the help and version texts. The fixture runs
 * the real executable through sh to check exit status and which stream each text goes to.
 */
#include "startup/CommandLine.h"

#include "package/FolderShow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/Files.h"
#include "support/Process.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using TFolderList = std::vector<std::pair<std::string, std::string>>;

// Quotes each argument for failure messages, so empty or spaced arguments stay visible.
std::string Join(const std::vector<std::string>& Args) {
  std::string Text;
  for (const std::string& A : Args) Text += (Text.empty() ? "" : " ") + ("'" + A + "'");
  return Text;
}

// Defaults mean "not given", which lets most cases list only the arguments and the request.
struct TAccepted {
  std::vector<std::string> Args;
  TRunRequest Request;
  uint64_t WindowId = 0;
  std::string PackageFile = "";
  std::string Folder = "";
  TFolderList FolderOptions = {};
};

TEST(CommandLine, AcceptedLines) {
  using enum TRunRequest;
  // Windows-style /s, /c and /p take either / or - and either case; /c ignores any ":value", and
  // /p takes its id from the next argument or after a colon, in decimal or 0x hexadecimal up to
  // UINT64_MAX; -fps is accepted and changes nothing, and an empty line means Show.
  const TAccepted Cases[] = {
      {{}, Show},
      {{"/s"}, Show},
      {{"/S"}, Show},
      {{"-s"}, Show},
      {{"-S"}, Show},
      {{"/c"}, Settings},
      {{"/C"}, Settings},
      {{"-c"}, Settings},
      {{"-C"}, Settings},
      {{"/c:1234"}, Settings},
      {{"/C:0"}, Settings},
      {{"--settings"}, Settings},
      {{"/p", "1234"}, Preview, 1234},
      {{"/P", "0x1a00001"}, Preview, 0x1a00001},
      {{"-p", "0X1A00001"}, Preview, 0x1a00001},
      {{"/p:77"}, Preview, 77},
      {{"-P:0xff"}, Preview, 0xff},
      {{"/p", "18446744073709551615"}, Preview, UINT64_MAX},
      {{"-root"}, HackRoot},
      {{"--root"}, HackRoot},
      {{"-root", "-fps"}, HackRoot},
      {{"-fps"}, Show},
      {{"-window-id", "12345"}, HackWindow, 12345},
      {{"--window-id", "0x3200007"}, HackWindow, 0x3200007},
      {{"--window-id=99"}, HackWindow, 99},
      {{"-window"}, OwnWindow},
      {{"-window", "-fps"}, OwnWindow},
      {{"--help"}, Help},
      {{"-h"}, Help},
      {{"--version"}, Version},
      // Help and version answer at once: what follows them is not read.
      {{"--help", "--no-such-option"}, Help},
      {{"/s", "--version", "/c"}, Version},
      {{"--package", "/tmp/show.scr"}, Show, 0, "/tmp/show.scr"},
      {{"--package=/tmp/a b.scr", "/c"}, Settings, 0, "/tmp/a b.scr"},
      {{"-root", "--package", "p.scr"}, HackRoot, 0, "p.scr"},
      {{"--folder", "/home/me/Pictures"}, Show, 0, "", "/home/me/Pictures"},
      {{"--folder=/srv/show", "-window-id", "5"}, HackWindow, 5, "", "/srv/show"},
      // Folder options keep their order and their values as given, in both
      // spellings; flags carry an empty value.
      {{"--interval", "30", "--folder", "d", "--order=random", "--captions", "--transitions", "1,5,10-20",
        "--placement", "tile", "--background=#102030", "--seed", "7"},
       Show,
       0,
       "",
       "d",
       {{"--interval", "30"},
        {"--order", "random"},
        {"--captions", ""},
        {"--transitions", "1,5,10-20"},
        {"--placement", "tile"},
        {"--background", "#102030"},
        {"--seed", "7"}}},
      {{"-root", "--folder", "d", "--interval=5", "--interval", "6"},
       HackRoot,
       0,
       "",
       "d",
       {{"--interval", "5"}, {"--interval", "6"}}},
  };
  for (const TAccepted& C : Cases) {
    // Every case gets a fresh error, so a message here comes from this line alone.
    TCommandLineError Error;
    const std::optional<TCommandLine> Line = ParseCommandLine(C.Args, Error);
    ASSERT_TRUE(Line.has_value()) << Join(C.Args) << ": " << Error.Message;
    EXPECT_EQ(Line->Request, C.Request) << Join(C.Args);
    EXPECT_EQ(Line->WindowId, C.WindowId) << Join(C.Args);
    EXPECT_EQ(Line->PackageFile, C.PackageFile) << Join(C.Args);
    EXPECT_EQ(Line->Folder, C.Folder) << Join(C.Args);
    EXPECT_EQ(Line->FolderOptions, C.FolderOptions) << Join(C.Args);
  }
}

struct TRefused {
  std::vector<std::string> Args;
  std::string Message;
};

TEST(CommandLine, RefusedLinesSayWhy) {
  // Long and hacker-style options are case sensitive, bare words are refused, and a window id must
  // be a plain non-zero number that fits 64 bits; an empty value after a colon or equals sign
  // counts as missing, and the option name is told in lower case, as for -P.
  const TRefused Cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"/a"}, "unknown option '/a'"},
      {{"/s:1"}, "unknown option '/s:1'"},
      {{"-Root"}, "unknown option '-Root'"},
      {{"show.scr"}, "unexpected argument 'show.scr'"},
      {{"/home/me"}, "unexpected argument '/home/me'"},
      {{"/p"}, "/p needs a value"},
      {{"-P"}, "-p needs a value"},
      {{"/p:"}, "/p needs a value"},
      {{"-window-id"}, "-window-id needs a value"},
      {{"--window-id="}, "--window-id needs a value"},
      {{"--package"}, "--package needs a value"},
      {{"--package="}, "--package needs a value"},
      {{"--folder"}, "--folder needs a value"},
      {{"/p", "0"}, "bad window id '0' for /p: a decimal or 0x hexadecimal number other than 0"},
      {{"/p", "0x0"}, "bad window id '0x0' for /p: a decimal or 0x hexadecimal number other than 0"},
      {{"/p:abc"}, "bad window id 'abc' for /p: a decimal or 0x hexadecimal number other than 0"},
      {{"-window-id", "-5"}, "bad window id '-5' for -window-id: a decimal or 0x hexadecimal number other than 0"},
      {{"-window-id", "+5"}, "bad window id '+5' for -window-id: a decimal or 0x hexadecimal number other than 0"},
      {{"-window-id", "12ab"}, "bad window id '12ab' for -window-id: a decimal or 0x hexadecimal number other than 0"},
      {{"-window-id", "0x"}, "bad window id '0x' for -window-id: a decimal or 0x hexadecimal number other than 0"},
      {{"--window-id", "18446744073709551616"},
       "bad window id '18446744073709551616' for --window-id: a decimal or 0x hexadecimal number other than 0"},
      {{"/s", "/c"}, "two run modes at once: '/s' and '/c'"},
      {{"/s", "/s"}, "two run modes at once: '/s' and '/s'"},
      {{"-root", "-window"}, "two run modes at once: '-root' and '-window'"},
      {{"/p", "5", "-window-id", "6"}, "two run modes at once: '/p' and '-window-id'"},
      {{"--settings", "-root"}, "two run modes at once: '--settings' and '-root'"},
      {{"--settings=yes"}, "--settings takes no value"},
      {{"--package", "a.scr", "--package", "b.scr"}, "--package given twice"},
      {{"--folder", "a", "--package", "b.scr"}, "--folder and --package cannot be used together"},
      {{"--package=b.scr", "--folder=a"}, "--folder and --package cannot be used together"},
      // Folder options: a bad value is refused at once, with the check's own words.
      {{"--folder", "d", "--interval", "0"}, "--interval takes a number of seconds from 1 to 255, not \"0\""},
      {{"--folder", "d", "--placement=middle"}, "--placement takes fit, tile, random or centre, not \"middle\""},
      {{"--folder", "d", "--placement"}, "--placement needs a value"},
      {{"--folder", "d", "--seed="}, "--seed needs a value"},
      {{"--folder", "d", "--captions=yes"}, "--captions takes no value"},
      {{"--interval", "5"}, "--interval needs --folder"},
      {{"--captions", "/s"}, "--captions needs --folder"},
      {{"--package", "p.scr", "--order", "random"}, "--order needs --folder"},
      // The first problem is the one told.
      {{"--bogus", "/s", "/c"}, "unknown option '--bogus'"},
  };
  for (const TRefused& C : Cases) {
    TCommandLineError Error;
    const std::optional<TCommandLine> Line = ParseCommandLine(C.Args, Error);
    EXPECT_FALSE(Line.has_value()) << Join(C.Args);
    EXPECT_EQ(Error.Message, C.Message) << Join(C.Args);
    // No newline, so the message fits on the single "kinora: " line that the program prints before
    // the usage.
    EXPECT_EQ(Error.Message.find('\n'), std::string::npos) << Join(C.Args);
  }
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string Usage = UsageText();
  EXPECT_EQ(Usage.rfind("Usage: kinora ", 0), 0u) << Usage;
  // "-window " ends with a space so that "-window-id" alone cannot satisfy it.
  for (const char* Option : {"/s", "/c", "/p ID", "-root", "-window-id ID", "-window ", "-fps", "--settings", "--help",
                             "--version", "--package FILE", "--folder DIR"})
    EXPECT_NE(Usage.find(Option), std::string::npos) << Option;
  // Each folder option on a line of its own, with the words of its help.
  for (const TFolderOptionEntry& Entry : FolderOptionEntries()) {
    // A folder option's usage line starts with a newline, two spaces, its name and a space.
    const size_t At = Usage.find("\n  " + std::string(Entry.Name) + " ");
    ASSERT_NE(At, std::string::npos) << Entry.Name << "\n" << Usage;
    // Cuts from just after that newline up to the next one.
    const std::string Line = Usage.substr(At + 1, Usage.find('\n', At + 1) - At - 1);
    const std::string_view Help = Entry.Help;
    // The help words are taken to be whatever follows the last run of two spaces in the entry's
    // help.
    const std::string_view Words = Help.substr(Help.rfind("  ") + 2);
    EXPECT_NE(Line.find(Words), std::string::npos) << Line << "\n" << Help;
  }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  const std::string Version = VersionText();
  ASSERT_EQ(Version.rfind("kinora ", 0), 0u) << Version;
  // Drops "kinora " and keeps the number, which may hold only digits and dots.
  const std::string Number = Version.substr(7);
  ASSERT_FALSE(Number.empty());
  EXPECT_EQ(Number.find_first_not_of("0123456789."), std::string::npos) << Version;
  EXPECT_NE(Number, "0") << "the build did not pass the project's version";
}

// The built program: the command line is read before the display or the
// package is touched, so none of these needs an X server.
class KinoraProgram : public ::testing::Test {
 protected:
  // Holds the files that capture one run's output and error streams.
  test::TScratchFolder Folder;

  struct TRun {
    int Status = -1;
    std::string Out, Err;
  };

  TRun Run(const std::vector<std::string>& Args) {
    const std::string Out = Folder / "out", Err = Folder / "err";
    // Clears the last run's files, so a stream the program never wrote reads as empty below.
    std::filesystem::remove(Out);
    std::filesystem::remove(Err);
    // The shell execs the program as "$0" with the arguments as "$@" and sends its error stream to
    // the file named in KINORA_TEST_ERR, so no path has to be quoted inside the script.
    std::vector<std::string> Argv = {"sh", "-c", "exec \"$0\" \"$@\" 2>\"$KINORA_TEST_ERR\"", KINORA_EXE};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    // No display at all: a program that reached for one would fail or hang.
    TRun R;
    // The environment sets DISPLAY to empty.
    R.Status = test::RunCommand(Argv, {{"KINORA_TEST_ERR", Err}, {"DISPLAY", ""}}, 20000, Out);
    R.Out = std::filesystem::exists(Out) ? test::ReadFile(Out) : "";
    R.Err = std::filesystem::exists(Err) ? test::ReadFile(Err) : "";
    return R;
  }
};

TEST_F(KinoraProgram, HelpAndVersionGoToStandardOutput) {
  // Both spellings must exit 0 with exactly the usage on standard output and nothing on standard
  // error.
  for (const std::string Option : {"--help", "-h"}) {
    const TRun R = Run({Option});
    EXPECT_EQ(R.Status, 0) << Option;
    EXPECT_EQ(R.Out, UsageText()) << Option;
    EXPECT_EQ(R.Err, "") << Option;
  }
  const TRun R = Run({"--version"});
  EXPECT_EQ(R.Status, 0);
  // The version text gets a newline added when printed.
  EXPECT_EQ(R.Out, VersionText() + "\n");
  EXPECT_EQ(R.Err, "");
}

TEST_F(KinoraProgram, RefusedLineEndsWithTwoAndTheUsage) {
  // A refused line exits with 2, prints nothing on standard output, and sends "kinora: ", the
  // message, a newline and then the usage to standard error.
  const TRun R = Run({"--no-such-option"});
  EXPECT_EQ(R.Status, 2);
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(R.Err, "kinora: unknown option '--no-such-option'\n" + UsageText());
}

}  // namespace
}  // namespace kinora
