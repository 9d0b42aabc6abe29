// kinora-render run as a program with the command lines its README
// documents: each ends with exit code 0 and writes a PNG of the size the
// command asks for. Options that the toolkit would take for itself (such as
// --style) must reach the tool.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/Process.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using TBytes = std::vector<uint8_t>;

struct TSize {
  uint32_t Width = 0;
  uint32_t Height = 0;
  bool operator==(const TSize&) const = default;
};

void PrintTo(const TSize& S, std::ostream* Os) { *Os << S.Width << "x" << S.Height; }

void PutU32(TBytes& Out, uint32_t V) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) Out.push_back(static_cast<uint8_t>(V >> Shift));
}

void PutChunk(TBytes& Out, const char* Type, const TBytes& Data) {
  PutU32(Out, static_cast<uint32_t>(Data.size()));
  TBytes Body(Type, Type + 4);
  Body.insert(Body.end(), Data.begin(), Data.end());
  Out.insert(Out.end(), Body.begin(), Body.end());
  PutU32(Out, static_cast<uint32_t>(::crc32(0, Body.data(), static_cast<uInt>(Body.size()))));
}

// A W x H 8-bit RGB PNG of one colour, written without the code under test.
TBytes SolidPng(uint32_t W, uint32_t H, uint8_t R, uint8_t G, uint8_t B) {
  TBytes Rows;
  for (uint32_t Y = 0; Y < H; ++Y) {
    Rows.push_back(0);  // filter: none
    for (uint32_t X = 0; X < W; ++X) Rows.insert(Rows.end(), {R, G, B});
  }
  uLongf Size = ::compressBound(static_cast<uLong>(Rows.size()));
  TBytes Compressed(Size);
  if (::compress(Compressed.data(), &Size, Rows.data(), static_cast<uLong>(Rows.size())) != Z_OK) return {};
  Compressed.resize(Size);
  TBytes Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBytes Header;
  PutU32(Header, W);
  PutU32(Header, H);
  Header.insert(Header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  PutChunk(Png, "IHDR", Header);
  PutChunk(Png, "IDAT", Compressed);
  PutChunk(Png, "IEND", {});
  return Png;
}

// The size in a PNG file's header; nothing when the file is no PNG.
std::optional<TSize> PngSize(const TBytes& File) {
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (File.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), File.begin())) return {};
  if (std::string(File.begin() + 12, File.begin() + 16) != "IHDR") return {};
  auto U32 = [&](size_t At) {
    return uint32_t{File[At]} << 24 | uint32_t{File[At + 1]} << 16 | uint32_t{File[At + 2]} << 8 | File[At + 3];
  };
  return TSize{U32(16), U32(20)};
}

struct TCommand {
  const char* Label;
  std::vector<std::string> Args;  // {old}, {new}, {out} and {swf} stand for paths
  TSize Expected;
};

void PrintTo(const TCommand& C, std::ostream* Os) { *Os << C.Label; }

// The two pictures of a transition are 40 x 30.
const TCommand kCommands[] = {
    {"transition",
     {"transition", "--style", "5", "--progress", "50", "--from", "{old}", "--to", "{new}", "-o", "{out}"},
     {40, 30}},
    {"transition with step and seed",
     {"transition", "--style", "120", "--progress", "25", "--step", "10", "--seed", "7", "--from", "{old}", "--to",
      "{new}", "-o", "{out}"},
     {40, 30}},
    // 8 columns of three frames and 16 rows under a label: 8 * (3 * 16 + 2 + 6) + 6 by 16 * (16 + 12 + 6) + 6.
    {"gallery", {"gallery", "--size", "16x12", "-o", "{out}"}, {454, 550}},
    {"image", {"image", "{new}", "-o", "{out}"}, {40, 30}},
    {"background gradient",
     {"background", "--size", "64x48", "--mode", "1", "--begin", "0xFF0000", "--end", "0x00FF00", "--direction", "1",
      "-o", "{out}"},
     {64, 48}},
    {"background picture",
     {"background", "--size", "64x48", "--mode", "2", "--color", "255", "--picture", "{new}", "--picture-mode", "2",
      "-o", "{out}"},
     {64, 48}},
    {"compose fitted", {"compose", "--size", "64x48", "--fit", "{new}", "-o", "{out}"}, {64, 48}},
    {"compose at random over a background",
     {"compose", "--size", "40x30", "--random", "--seed", "3", "--background", "{old}", "{new}", "-o", "{out}"},
     {40, 30}},
    {"compose tiled", {"compose", "--size", "100x70", "--tile", "{new}", "-o", "{out}"}, {100, 70}},
    {"swf at its own size", {"swf", "{swf}", "--frame", "2", "-o", "{out}"}, {200, 150}},
    {"swf at a given size", {"swf", "{swf}", "--frame", "1", "--size", "100x75", "-o", "{out}"}, {100, 75}},
};

class RenderToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(Folder / "old.png", SolidPng(40, 30, 0, 0, 255));
    test::WriteBytes(Folder / "new.png", SolidPng(40, 30, 255, 0, 0));
  }

  // Runs kinora-render with Args, the placeholders replaced by paths;
  // returns its exit code.
  int Render(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv = {KINORA_RENDER_EXE};
    for (const std::string& A : Args) {
      if (A == "{old}" || A == "{new}") {
        Argv.push_back(Folder / (A.substr(1, 3) + ".png"));
      } else if (A == "{out}") {
        Argv.push_back(Folder / "out.png");
      } else if (A.rfind("{out.", 0) == 0) {  // {out.jpg}: an output of another format
        Argv.push_back(Folder / A.substr(1, A.size() - 2));
      } else if (A == "{swf}") {
        Argv.push_back(std::string(KINORA_SWF_FIXTURES) + "/vector/morph.swf");
      } else {
        Argv.push_back(A);
      }
    }
    return test::RunCommand(Argv, {}, 120000, Folder / "render.log");
  }
  std::string Log() const { return test::ReadFile(Folder / "render.log"); }

  test::TScratchFolder Folder;
};

class RenderTool : public RenderToolRun, public ::testing::WithParamInterface<TCommand> {};

TEST_P(RenderTool, WritesAPngOfTheSizeAsked) {
  const TCommand& C = GetParam();
  ASSERT_EQ(Render(C.Args), 0) << Log();
  EXPECT_EQ(PngSize(test::ReadBytes(Folder / "out.png")), C.Expected) << Log();
}

INSTANTIATE_TEST_SUITE_P(Readme, RenderTool, ::testing::ValuesIn(kCommands), [](const auto& Info) {
  std::string Name = Info.param.Label;
  std::replace(Name.begin(), Name.end(), ' ', '_');
  return Name;
});

// A command line the tool cannot follow ends with exit code 1, the reason
// and no picture.
TEST_F(RenderToolRun, RefusesIncompleteCommandLines) {
  const std::vector<std::vector<std::string>> Lines = {
      {"transition", "--progress", "50", "--from", "{old}", "--to", "{new}", "-o", "{out}"},
      {"transition", "--style", "5", "--progress", "101", "--from", "{old}", "--to", "{new}", "-o", "{out}"},
      {"background", "--mode", "0", "-o", "{out}"},
      {"compose", "--size", "40x30", "{new}", "{old}", "-o", "{out}"},
      {"swf", "{swf}", "--frame"},
      {"unknown"},
  };
  for (const auto& Args : Lines) {
    EXPECT_EQ(Render(Args), 1) << Args[0] << "\n" << Log();
    EXPECT_FALSE(PngSize(test::ReadBytes(Folder / "out.png"))) << Args[0];
  }
  const std::string Reasons = Log();
  for (const char* Reason : {"missing --style", "--progress needs a whole number in 0..100", "missing --size",
                             "more than one file given", "--frame needs a value", "usage: kinora-render"})
    EXPECT_NE(Reasons.find(Reason), std::string::npos) << Reason << "\n" << Reasons;
}

// Every option must mean something to the command, every value must lie in
// what the usage says, and the output must be of the format its name says.
TEST_F(RenderToolRun, RefusesOptionsItDoesNotTakeAndFormatsItCannotName) {
  const std::vector<std::string> Transition = {"transition", "--progress", "50", "--from", "{old}", "--to", "{new}"};
  auto With = [&](std::vector<std::string> Extra) {
    std::vector<std::string> Args = Transition;
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    return Args;
  };
  struct TCase {
    std::vector<std::string> Args;
    const char* Reason;
  } Cases[] = {
      {With({"--style", "5", "--bogus", "xx", "-o", "{out}"}), "unknown option --bogus for transition"},
      {{"background", "--size", "8x8", "--mode", "0", "--fit", "-o", "{out}"}, "unknown option --fit for background"},
      {With({"--style", "128", "-o", "{out}"}), "--style needs a whole number in 0..127"},
      {With({"--style", "5", "-o", "{out.gif}"}), "cannot tell the format to write"},
      {With({"--style", "5", "-o", "{out.}"}), "cannot tell the format to write"},
  };
  for (const TCase& C : Cases) {
    std::filesystem::remove(Folder / "render.log");
    EXPECT_EQ(Render(C.Args), 1) << C.Reason;
    EXPECT_NE(Log().find(C.Reason), std::string::npos) << C.Reason << "\n" << Log();
    EXPECT_FALSE(PngSize(test::ReadBytes(Folder / "out.png"))) << C.Reason;
    EXPECT_FALSE(std::filesystem::exists(Folder / "out.gif")) << C.Reason;
  }

  // The extension names the format written.
  const std::pair<const char*, TBytes> Formats[] = {{"{out.jpg}", {0xFF, 0xD8, 0xFF}},
                                                    {"{out.JPEG}", {0xFF, 0xD8, 0xFF}},
                                                    {"{out.bmp}", {'B', 'M'}},
                                                    {"{out.ppm}", {'P', '6'}}};
  for (const auto& [Out, Magic] : Formats) {
    ASSERT_EQ(Render(With({"--style", "127", "-o", Out})), 0) << Out << "\n" << Log();
    const TBytes File = test::ReadBytes(Folder / std::string(Out).substr(1, std::string(Out).size() - 2));
    ASSERT_GE(File.size(), Magic.size()) << Out;
    EXPECT_TRUE(std::equal(Magic.begin(), Magic.end(), File.begin())) << Out;
  }
}

TEST_F(RenderToolRun, HelpGoesToStandardOutputWithTheUnits) {
  for (const std::string Help : {"--help", "transition --help"}) {
    const std::string Out = Folder / "help.txt";
    std::filesystem::remove(Out);
    ASSERT_EQ(test::RunCommand({"sh", "-c", std::string(KINORA_RENDER_EXE) + " " + Help + " 2>/dev/null >" + Out}), 0)
        << Help;
    const std::string Text = test::ReadFile(Out);
    EXPECT_EQ(Text.rfind("usage: kinora-render", 0), 0u) << Text;
    for (const char* Unit : {"transition style, 0..127", "progress in percent, 0..100", "size in pixels"})
      EXPECT_NE(Text.find(Unit), std::string::npos) << Unit << "\n" << Text;
  }
}

}  // namespace
}  // namespace kinora
