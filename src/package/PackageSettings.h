#pragma once
// Every setting of a media package, in the order the settings block stores
// them, with the defaults of a fresh package. Fields named RowNN are opaque or
// reserved: carried through a read and a write unchanged, used by nothing.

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
  uint32_t Magic = kPackageSignature;
  uint32_t Version = kWriterVersion;
  std::string ScreenSaverName;
  std::string AuthorName;
  std::string RightsNotice;
  std::string WebSite;
  std::string EMail;
  uint8_t DisableMouse = 0;
  uint8_t DisableKeyPress = 0;
  uint8_t CaptionLocation = 0;
  TFont CaptionFont;
  uint8_t MediaPlayOrder = 0;
  int32_t ImageInterval = 15;  // seconds
  uint8_t ImageEnlargeFit = 0;
  uint8_t ImageTile = 0;
  uint8_t ImageRandomPosition = 0;
  uint8_t MovieDisplaySize = 0;
  uint8_t MovieRandomPosition = 0;
  uint8_t MovieMute = 0;
  uint8_t FlashDisplaySize = 0;
  uint8_t FlashRandomPosition = 0;
  uint8_t AutoFlip = 0;
  uint8_t FlashAllowMouse = 0;
  uint8_t MusicPlayOrder = 0;
  int32_t MusicInterval = 5;  // seconds
  uint8_t MusicRandomOne = 0;
  uint8_t MusicMute = 0;
  uint8_t BackgroundMode = 0;
  uint32_t BackgroundColor = 0;  // 0x00BBGGRR
  uint8_t Row30 = 0;
  uint32_t GradientBeginColor = 0xFFFFFF;
  uint32_t GradientEndColor = 0;
  uint8_t GradientDirection = 0;
  std::string BackgroundPicture;
  int32_t BackgroundPicturePosition = 0;  // -1: outside file, else offset in the package file
  int32_t BackgroundPictureSize = 0;
  uint8_t BackgroundPictureMode = 1;
  int32_t Row38 = 40;
  uint8_t TransitionOrder = 0;
  int32_t TransitionStyleCount = 0;
  std::array<int32_t, kMaxTransitionStyles> TransitionStyles{};
  std::string Note;
  std::string BannerPicture;
  std::string Row43;
  std::string Row44;
  std::string Row45;
  std::string Row46;
  uint8_t Row47 = 0;
  uint8_t ShowOptionPage = 0;
  uint8_t ShowBanner = 0;
  uint8_t Row50 = 0;
  uint8_t Row51 = 0;
  uint8_t Row52 = 0;
  uint8_t Row53 = 0;
  uint8_t Row54 = 0;
  int32_t Row55 = 0;
  int32_t BannerPictureSize = 0;       // stored before its position
  int32_t BannerPicturePosition = -1;  // -1: outside file, else offset in the package file
  std::string Row58;
  uint8_t Row59 = 0;
  int32_t Row60 = 0;
  int32_t Row61 = -1;
  uint8_t Row62 = 0;  // stored from version 0x10001
  std::string Row63;  // stored from version 0x10005

  bool operator==(const TPackageSettings&) const = default;
};

}  // namespace kinora
