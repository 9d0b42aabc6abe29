#pragma once
// The package object: every setting of one media package, its show and music
// lists, the file it came from, and the operations that read, write and
// extract. The byte format itself lives in PackageFormat.h.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileStream.h"
#include "ItemList.h"
#include "PackageSettings.h"

namespace kinora {

class TScreenSaverFile : public TPackageSettings {
 public:
  TScreenSaverFile();
  TScreenSaverFile(const TScreenSaverFile&) = delete;
  TScreenSaverFile& operator=(const TScreenSaverFile&) = delete;
  virtual ~TScreenSaverFile();

  // Reads the settings block and both item tables at the stream's position.
  // False on a wrong Magic (nothing changes) and on a block that is cut short
  // or malformed (the object is reset to its defaults with empty lists; the
  // reason is in LastError).
  virtual bool ReadPackage();
  // Writes the settings block and item tables at the stream's position, as
  // version 0x10005. False when no stream is open.
  virtual bool WritePackage();
  virtual bool ResetDefaults();
  // Opens a standalone package (settings block at offset 0).
  virtual bool OpenFile(const std::string& AFileName, bool Writable);

  // Opens a file whose package is appended behind it, found by its trailer.
  bool OpenAttached(const std::string& AFileName);
  bool Close();
  // Writes the settings back. A standalone package is replaced by its new
  // settings block; an attached one keeps every byte before its settings
  // block and gets a new settings block and trailer. Either way the new file
  // replaces the old one in one rename, keeping its mode bits. False without
  // an open stream; throws EFileError when a standalone package was opened
  // read-only, when the file is read-only (no write permission bit) or this
  // process may not write it, or when it cannot be replaced.
  bool SaveSettings();

  // Copies Size bytes at offset Position of Source into a new file Dest.
  // ResultName is Dest on success and empty when the stretch lies outside the
  // source. Opening Source or creating Dest throws EFileError. When Source is
  // the open package's FileName, its open Stream is read instead: that still
  // works after the file's name is gone.
  void ExtractToFile(const std::string& Source, const std::string& Dest, std::string& ResultName, int32_t Size,
                     int32_t Position);
  // Copies the same stretch into Data (exactly Size bytes); false when the
  // stretch lies outside the source. Opening Source throws EFileError. Safe
  // from any thread while the package stays open.
  bool LoadToStream(const std::string& Source, std::vector<uint8_t>& Data, int32_t Size, int32_t Position) const;
  // The same from the open package itself; false when none is open.
  bool LoadEmbedded(std::vector<uint8_t>& Data, int32_t Size, int32_t Position) const;

  void GetTransitionStyles(std::array<int32_t, kMaxTransitionStyles>& Styles, int& Count) const;
  void Changed();

  // Setters fire OnChange only when the value really changes; SetCaptionFont always does.
  void SetCaptionFont(const TFont& Value);
  void SetDisableMouse(uint8_t Value);
  void SetMediaPlayOrder(uint8_t Value);
  void SetCaptionLocation(uint8_t Value);
  void SetDisableKeyPress(uint8_t Value);
  void SetImageInterval(int32_t Value);
  void SetImageEnlargeFit(uint8_t Value);
  void SetImageTile(uint8_t Value);
  void SetImageRandomPosition(uint8_t Value);
  void SetMovieDisplaySize(uint8_t Value);
  void SetMovieRandomPosition(uint8_t Value);
  void SetMovieMute(uint8_t Value);
  void SetFlashDisplaySize(uint8_t Value);
  void SetFlashRandomPosition(uint8_t Value);
  void SetFlashAllowMouse(uint8_t Value);
  void SetAutoFlip(uint8_t Value);
  void SetMusicRandomOne(uint8_t Value);
  void SetMusicPlayOrder(uint8_t Value);
  void SetMusicMute(uint8_t Value);
  void SetMusicInterval(int32_t Value);

  bool Opened = false;
  std::string FileName;
  std::unique_ptr<TFileStream> Stream;
  TItemList ShowList;
  TItemList MusicList;
  std::function<void(TScreenSaverFile& Sender)> OnChange;

  // Records with Location -1 whose file is missing are dropped while reading.
  // Tools that must keep every record (rehosting, editing) switch this off.
  bool DropMissingFiles = true;
  // Why the last open or read failed, in one line; empty after a success.
  std::string LastError;
  // Offset of the settings block in an attached package; -1 for a standalone one.
  int64_t SettingsOffset = -1;

 private:
  template <typename T>
  void SetField(T& Field, T Value);
  void CloseStream();
  template <typename TUse>
  auto WithSource(const std::string& Source, TUse Use) const;
  void ReplaceFile(const std::vector<uint8_t>& Block);

  // The last ReadPackage stopped at a wrong Magic: an open still succeeds then.
  bool FMagicMissing = false;
};

class TMulitFile : public TScreenSaverFile {};
class TSingleFile : public TMulitFile {};

}  // namespace kinora
