// The road of a large photo to the screen, step by step, on one thread:
// JPEG decoding at full size and with the 1920x1080 fit hint, resampling
// (the full picture to 1920x1440, at the best instruction set level and at
// the SSE2 baseline; the scaled decode to its fit), and the
// whole pipeline from the file's bytes to a composed 1920x1080 frame;
// against one plain memcpy of a 1920x1080 frame measured in the same run.
// Figures are medians in milliseconds. Bitmaps are reused from run to run,
// as the program reuses them, so no run pays for first touches of memory.
//
// The photo is a 4000x3000 JPEG (ffmpeg's Mandelbrot set, quality 90,
// colour subsampled 4:2:0), made with ffmpeg and gm for each run in a
// private temporary folder, unless --photo names one.
//
//   kinora-bench-pictures [--json] [--repeat N] [--photo FILE.jpg]

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Geometry.h"
#include "graphics/Resample.h"
#include "graphics/ResampleKernels.h"
#include "graphics/pictures/Jpeg.h"

namespace {

using namespace kinora;
using Clock = std::chrono::steady_clock;

constexpr int32_t kScreenWidth = 1920;
constexpr int32_t kScreenHeight = 1080;

double Milliseconds(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

template <typename TStep>
double MedianMs(int Repeat, TStep Step) {
  std::vector<double> Times;
  for (int I = 0; I < Repeat; ++I) {
    const auto T0 = Clock::now();
    Step();
    Times.push_back(Milliseconds(Clock::now() - T0));
  }
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

std::vector<uint8_t> ReadBytes(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

// Runs Argv (searched on PATH) without a shell, so no path is ever parsed
// as shell text; true when it exits with 0.
bool Run(std::vector<std::string> Argv) {
  std::vector<char*> Pointers;
  for (std::string& A : Argv) Pointers.push_back(A.data());
  Pointers.push_back(nullptr);
  pid_t Child = 0;
  if (posix_spawnp(&Child, Pointers[0], nullptr, nullptr, Pointers.data(), environ) != 0) return false;
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// A folder of this run's own (mode 0700, from mkdtemp), removed with the
// photo in it when the run ends: nothing another user put in the shared
// temporary folder is ever read.
class TPrivateFolder {
 public:
  TPrivateFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "kinora-bench-XXXXXX").string();
    if (mkdtemp(Pattern.data())) FPath = Pattern;
  }
  ~TPrivateFolder() {
    std::error_code Ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, Ignored);
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// The photo, made in Folder; empty when ffmpeg or gm is missing or fails.
std::string MakePhoto(const TPrivateFolder& Folder) {
  if (Folder.Path().empty()) return {};
  const std::string Raw = Folder.Path() + "/photo.ppm", Photo = Folder.Path() + "/photo-4000x3000.jpg";
  if (!Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
            "mandelbrot=size=4000x3000:maxiter=30", "-frames:v", "1", "-c:v", "ppm", Raw}))
    return {};
  if (!Run({"gm", "convert", "-quality", "90", "-sampling-factor", "2x2", "ppm:" + Raw, "JPEG:" + Photo})) return {};
  return Photo;
}

// The size the picture is shown at on the screen: the width first, then
// the height capped, as the frame composition fits it.
TRect Fit(int32_t W, int32_t H) {
  int32_t FitW = W, FitH = H;
  if (W != kScreenWidth) {
    FitW = kScreenWidth;
    FitH = MulDiv(H, kScreenWidth, W);
  }
  if (FitH > kScreenHeight) {
    FitW = MulDiv(FitW, kScreenHeight, FitH);
    FitH = kScreenHeight;
  }
  const int32_t Left = (kScreenWidth - FitW) / 2, Top = (kScreenHeight - FitH) / 2;
  return {Left, Top, Left + FitW, Top + FitH};
}

// The frame: a copy of the background, the picture drawn over it at Place.
void Compose(const TBitmap& Background, const TBitmap& Picture, const TRect& Place, TBitmap& Frame) {
  std::memcpy(Frame.Scanline(0), Background.Scanline(0),
              Background.Stride() * static_cast<size_t>(Background.Height()) * sizeof(TPixel));
  for (int32_t Y = 0; Y < Picture.Height(); ++Y)
    std::memcpy(Frame.Scanline(Place.Top + Y) + Place.Left, Picture.Scanline(Y),
                static_cast<size_t>(Picture.Width()) * sizeof(TPixel));
}

double LoadAverage() {
  double Load = -1;
  if (FILE* F = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(F, "%lf", &Load) != 1) Load = -1;
    std::fclose(F);
  }
  return Load;
}

struct TFigure {
  const char* Key;
  const char* Label;
  double Ms;
};

}  // namespace

int main(int argc, char** argv) {
  bool Json = false;
  int Repeat = 15;
  std::string PhotoPath;
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if (A == "--json") {
      Json = true;
    } else if (A == "--repeat" && I + 1 < argc) {
      Repeat = std::max(1, std::atoi(argv[++I]));
    } else if (A == "--photo" && I + 1 < argc) {
      PhotoPath = argv[++I];
    } else {
      std::fprintf(stderr, "usage: kinora-bench-pictures [--json] [--repeat N] [--photo FILE.jpg]\n");
      return 1;
    }
  }
  TPrivateFolder Scratch;
  if (PhotoPath.empty()) PhotoPath = MakePhoto(Scratch);
  const std::vector<uint8_t> Bytes = PhotoPath.empty() ? std::vector<uint8_t>() : ReadBytes(PhotoPath);
  if (Bytes.empty()) {
    std::fprintf(stderr, "kinora-bench-pictures: no photo (ffmpeg and gm make it)\n");
    return 1;
  }
  const double LoadBefore = LoadAverage();
  const TDecodeHint ScreenHint = {true, kScreenWidth, kScreenHeight};

  try {
    TBitmap Full, Scaled;
    DecodeJpeg(Bytes, Full);
    DecodeJpeg(Bytes, Scaled, ScreenHint);
    const TRect FullFit = Fit(Full.Width(), Full.Height());
    const TRect ScaledFit = Fit(Scaled.Width(), Scaled.Height());
    // The full picture goes to 1920x1440 (a shrink by 2.08), the size the
    // resampler's goal is stated for.
    TBitmap Resampled(1920, 1440), FromScaled(ScaledFit.Width(), ScaledFit.Height());
    Resampled.Fill(0);
    FromScaled.Fill(0);

    TBitmap Background(kScreenWidth, kScreenHeight), Frame(kScreenWidth, kScreenHeight), Picture;
    Background.Fill(RGBPixel(20, 40, 60));
    Frame.Fill(0);
    TBitmap Decoded, Shown;

    std::vector<TFigure> Figures = {
        {"decode_ms", "decode, full size", MedianMs(Repeat, [&] { DecodeJpeg(Bytes, Full); })},
        {"decode_scaled_ms", "decode, 1920x1080 fit hint",
         MedianMs(Repeat, [&] { DecodeJpeg(Bytes, Scaled, ScreenHint); })},
        {"resample_ms", "resample full to 1920x1440", MedianMs(Repeat, [&] { ResampleImage(Full, Resampled); })},
        {"resample_sse2_ms", "the same at the SSE2 level",
         MedianMs(Repeat, [&] { ResampleImageAt(TSimdLevel::Sse2, Full, Resampled); })},
        {"resample_scaled_ms", "resample scaled decode to its fit",
         MedianMs(Repeat, [&] { ResampleImage(Scaled, FromScaled); })},
        {"pipeline_ms", "bytes to composed frame",
         MedianMs(Repeat,
                  [&] {
                    DecodeJpeg(Bytes, Decoded, ScreenHint);
                    const TRect Place = Fit(Decoded.Width(), Decoded.Height());
                    Shown.SetSize(Place.Width(), Place.Height());
                    ResampleImage(Decoded, Shown);
                    Compose(Background, Shown, Place, Frame);
                  })},
        {"memcpy_1080p_ms", "memcpy of one 1920x1080 frame",
         MedianMs(Repeat * 5,
                  [&] {
                    std::memcpy(Frame.Scanline(0), Background.Scanline(0),
                                Background.Stride() * static_cast<size_t>(Background.Height()) * sizeof(TPixel));
                  })},
    };
    const double LoadAfter = LoadAverage();

    if (Json) {
      std::printf("{\"photo\": \"%dx%d\", \"decoded_scaled\": \"%dx%d\", \"fit\": \"%dx%d\", \"repeat\": %d",
                  Full.Width(), Full.Height(), Scaled.Width(), Scaled.Height(), FullFit.Width(), FullFit.Height(),
                  Repeat);
      for (const TFigure& F : Figures) std::printf(", \"%s\": %.3f", F.Key, F.Ms);
      std::printf(", \"load_before\": %.2f, \"load_after\": %.2f}\n", LoadBefore, LoadAfter);
      return 0;
    }
    std::printf("photo %s: %dx%d, scaled decode %dx%d, fit %dx%d; medians of %d runs, one thread\n", PhotoPath.c_str(),
                Full.Width(), Full.Height(), Scaled.Width(), Scaled.Height(), FullFit.Width(), FullFit.Height(),
                Repeat);
    for (const TFigure& F : Figures) std::printf("  %-36s %9.3f ms\n", F.Label, F.Ms);
    std::printf("load average: %.2f before, %.2f after\n", LoadBefore, LoadAfter);
  } catch (const EPictureError& Error) {
    std::fprintf(stderr, "kinora-bench-pictures: %s\n", Error.what());
    return 1;
  }
  return 0;
}
