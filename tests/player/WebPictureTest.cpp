// Which name a downloaded web picture is shown under: its own when its
// extension has a decoder, else the name its first bytes give, for the
// formats the web serves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "player/WebPicture.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

TEST(WebPicture, MislabelledPicturesAreNamedByTheirBytes) {
  struct TCase {
    const char* Written;
    std::string Bytes;
    const char* Shown;
  };
  const std::string Png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  const std::string Jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  const TCase Cases[] = {
      {"image.png", Png, "image.png"},
      {"image.jpeg", Png, "image.jpeg"},  // a name with a decoder is kept: the decoder decides
      {"image.jpeg", "", "image.jpeg"},
      {"image.webp", Png, "image.png"},
      {"image.svg+xml", Jpeg, "image.jpg"},
      {"image.x-png", Png, "image.png"},
      {"image.x-ms-bmp", "BM\x36\0\0\0", "image.bmp"},
      {"image.pjpeg", Jpeg, "image.jpg"},
      {"image.avif", "GIF89a\x01\0\x01\0", "image.gif"},
      {"image", Png, "image.png"},
      {"image.webp", "RIFF\x10\0\0\0WEBPVP8 ", "image.webp"},
      {"image.svg+xml", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image.svg+xml"},
      {"image.x-icon", std::string("\0\0\1\0\1\0\x10\x10", 8), "image.x-icon"},  // icons are not sniffed
      {"image.webp", "", "image.webp"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Written) + " -> " + C.Shown);
    test::TScratchFolder Folder;
    test::WriteFile(Folder / C.Written, C.Bytes);
    const std::string Shown = UsableWebPicture(Folder / C.Written);
    EXPECT_EQ(Shown, Folder / C.Shown);
    EXPECT_EQ(test::ReadFile(Shown), C.Bytes);
    size_t Files = 0;
    for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(Folder.Path())) ++Files;
    EXPECT_EQ(Files, 1u);  // renamed, never copied
  }
}

TEST(WebPicture, AMissingFileIsLeftToFail) {
  test::TScratchFolder Folder;
  EXPECT_EQ(UsableWebPicture(Folder / "image.webp"), Folder / "image.webp");
  EXPECT_EQ(UsableWebPicture(""), "");
}

}  // namespace
}  // namespace kinora
