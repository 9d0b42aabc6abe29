#pragma once
// Every setting of a media package, in the order the settings block stores
// them. Fields named RowNN are opaque or reserved: carried through a read and
// a write unchanged, used by nothing. Defaults, ranges and the stored form of
// each field are in the settings table (SettingsTable.h); the constructor
// gives every field its default from there.

#include <array>
#include <cstdint>
#include <string>

#include "Font.h"

namespace kinora {

constexpr uint32_t kPackageSignature = 0xFFEEFFEE;  // Magic, and the trailer's mark
constexpr uint32_t kWriterVersion = 0x10005;
constexpr uint32_t kVersionWithFileType = 0x10001;  // adds Row62 and FileType
constexpr uint32_t kVersionWithRow63 = 0x10005;
constexpr int kMaxTransitionStyles = 256;
constexpr size_t kMaxStringBytes = 255;  // longer stored strings are clipped on reading

struct TPackageSettings {
  // Gives every field its default from the settings table.
  TPackageSettings();

  uint32_t Magic{};
  uint32_t Version{};
  std::string ScreenSaverName;
  std::string AuthorName;
  std::string RightsNotice;
  std::string WebSite;
  std::string EMail;
  uint8_t DisableMouse{};
  uint8_t DisableKeyPress{};
  uint8_t CaptionLocation{};
  TFont CaptionFont;
  uint8_t MediaPlayOrder{};
  int32_t ImageInterval{};  // seconds
  uint8_t ImageEnlargeFit{};
  uint8_t ImageTile{};
  uint8_t ImageRandomPosition{};
  uint8_t MovieDisplaySize{};
  uint8_t MovieRandomPosition{};
  uint8_t MovieMute{};
  uint8_t FlashDisplaySize{};
  uint8_t FlashRandomPosition{};
  uint8_t AutoFlip{};
  uint8_t FlashAllowMouse{};
  uint8_t MusicPlayOrder{};
  int32_t MusicInterval{};  // seconds
  uint8_t MusicRandomOne{};
  uint8_t MusicMute{};
  uint8_t BackgroundMode{};
  uint32_t BackgroundColor{};  // 0x00BBGGRR
  uint8_t Row30{};
  uint32_t GradientBeginColor{};
  uint32_t GradientEndColor{};
  uint8_t GradientDirection{};
  std::string BackgroundPicture;
  int32_t BackgroundPicturePosition{};  // -1: outside file, else offset in the package file
  int32_t BackgroundPictureSize{};
  uint8_t BackgroundPictureMode{};
  int32_t Row38{};
  uint8_t TransitionOrder{};
  int32_t TransitionStyleCount{};
  std::array<int32_t, kMaxTransitionStyles> TransitionStyles{};
  std::string Note;
  std::string BannerPicture;
  std::string Row43;
  std::string Row44;
  std::string Row45;
  std::string Row46;
  uint8_t Row47{};
  uint8_t ShowOptionPage{};
  uint8_t ShowBanner{};
  uint8_t Row50{};
  uint8_t Row51{};
  uint8_t Row52{};
  uint8_t Row53{};
  uint8_t Row54{};
  int32_t Row55{};
  int32_t BannerPictureSize{};      // stored before its position
  int32_t BannerPicturePosition{};  // -1: outside file, else offset in the package file
  std::string Row58;
  uint8_t Row59{};
  int32_t Row60{};
  int32_t Row61{};
  uint8_t Row62{};    // stored from version 0x10001
  std::string Row63;  // stored from version 0x10005

  bool operator==(const TPackageSettings&) const = default;
};

}  // namespace kinora
