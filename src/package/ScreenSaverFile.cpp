#include "ScreenSaverFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "FileFound.h"
#include "FileSource.h"
#include "PackageFormat.h"
#include "SettingsTable.h"

namespace kinora {

namespace {

// True when [Position, Position + Size) lies inside a file of FileSize bytes.
bool StretchInside(int32_t Size, int32_t Position, uint64_t FileSize) {
  return Size >= 0 && Position >= 0 && uint64_t(Position) + uint64_t(Size) <= FileSize;
}

// Data receives exactly Size bytes at Position of In, or nothing and false.
bool ReadStretch(const TFileStream& In, std::vector<uint8_t>& Data, int32_t Size, int32_t Position) {
  Data.clear();
  if (!StretchInside(Size, Position, In.Size())) return false;
  try {
    Data.resize(static_cast<size_t>(Size));
    if (In.ReadAt(static_cast<uint64_t>(Position), Data.data(), Data.size()) == Data.size()) return true;
  } catch (const EFileError&) {
  }
  Data.clear();
  return false;
}

// Renaming a new file over a read-only one would succeed (only the folder
// must be writable) and silently drop the mark the owner put on it, for root
// too: a file without any write permission bit is refused, like one the
// process may not write.
void RefuseReadOnlyFile(const std::string& Path) {
  struct stat St {};
  if (::stat(Path.c_str(), &St) != 0) return;  // the save itself reports a missing file
  if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw EFileError("cannot save: " + Path + " is read-only");
  if (::access(Path.c_str(), W_OK) != 0) throw EFileError("cannot save: " + Path + ": " + std::strerror(errno));
}

void FillList(TItemList& List, std::vector<TItemRecord>& Records) {
  for (auto& Record : Records) List.AddItem() = std::move(Record);
}

}  // namespace

TScreenSaverFile::TScreenSaverFile() { ResetDefaults(); }

TScreenSaverFile::~TScreenSaverFile() { Close(); }

bool TScreenSaverFile::ResetDefaults() {
  for (const TSettingRow& Row : SettingRows())
    if (!Row.KeptOnReset) ResetSetting(Row, *this);
  ShowList.Clear();
  MusicList.Clear();
  return true;
}

bool TScreenSaverFile::ReadPackage() {
  if (!Stream) return false;
  TDecodedPackage Decoded;
  Decoded.Settings = *this;
  TDecodeResult Result;
  {
    TFileSource Source(*Stream);
    Result = DecodeSettingsBlock(Source, Decoded, [this](const TItemRecord& Item) {
      return !DropMissingFiles || Item.Location != kLocationOutsideFile || FileFound(Item.FileName);
    });
  }
  LastError = Result.Message();
  FMagicMissing = Result.Status == TDecodeStatus::BadMagic;
  if (FMagicMissing) return false;
  if (!Result.Ok()) {
    ResetDefaults();
    return false;
  }
  static_cast<TPackageSettings&>(*this) = std::move(Decoded.Settings);
  FillList(ShowList, Decoded.ShowList);
  FillList(MusicList, Decoded.MusicList);
  return true;
}

bool TScreenSaverFile::WritePackage() {
  if (!Stream) return false;
  Magic = kPackageSignature;
  Version = kWriterVersion;
  std::vector<uint8_t> Block = EncodeSettingsBlock(*this, ShowList, MusicList);
  Stream->WriteBuffer(Block.data(), Block.size());
  return true;
}

void TScreenSaverFile::CloseStream() {
  Stream.reset();
  Opened = false;
}

bool TScreenSaverFile::OpenAttached(const std::string& AFileName) {
  FileName = AFileName;
  LastError.clear();
  if (!FileFound(AFileName)) {
    LastError = "file not found";
    return false;
  }
  try {
    Stream = std::make_unique<TFileStream>(AFileName, TFileStream::fmOpenRead);
    uint64_t Size = Stream->Size();
    if (Size < kTrailerBytes) {
      LastError = "not a media package: no trailer signature";
      CloseStream();  // the trailer cannot even be read
      return false;
    }
    TTrailer Trailer;
    Stream->Seek(Size - kTrailerBytes);
    Stream->ReadBuffer(Trailer.data(), Trailer.size());
    const std::optional<uint32_t> Offset = DecodeTrailer(Trailer);
    if (!Offset) {
      LastError = "not a media package: no trailer signature";
      return false;
    }
    Stream->Seek(*Offset);
    ShowList.Clear();
    MusicList.Clear();
    if (!ReadPackage() && !FMagicMissing) {
      CloseStream();
      return false;
    }
    SettingsOffset = *Offset;
    Opened = true;
    return true;
  } catch (const EFileError& E) {
    LastError = E.what();
    CloseStream();
    return false;
  }
}

bool TScreenSaverFile::OpenFile(const std::string& AFileName, bool Writable) {
  FileName = AFileName;
  LastError.clear();
  if (!FileFound(AFileName)) {
    LastError = "file not found";
    return false;
  }
  try {
    Stream =
        std::make_unique<TFileStream>(AFileName, Writable ? TFileStream::fmOpenReadWrite : TFileStream::fmOpenRead);
    Stream->Seek(0);
    ShowList.Clear();
    MusicList.Clear();
    if (!ReadPackage() && !FMagicMissing) {
      CloseStream();
      return false;
    }
    SettingsOffset = -1;
    Opened = true;
    return true;
  } catch (const EFileError& E) {
    LastError = E.what();
    CloseStream();
    return false;
  }
}

bool TScreenSaverFile::Close() {
  if (Stream) {
    CloseStream();
    FileName.clear();
  }
  SettingsOffset = -1;
  ResetDefaults();
  return true;
}

bool TScreenSaverFile::SaveSettings() {
  if (!Stream) return false;
  // A standalone file is rewritten through its own stream, which must allow
  // writing; an attached package is always written as a new file.
  if (SettingsOffset < 0 && !Stream->Writable()) throw EFileError("cannot save: " + FileName + " was opened read-only");
  RefuseReadOnlyFile(Stream->FileName());
  Magic = kPackageSignature;
  Version = kWriterVersion;
  ReplaceFile(EncodeSettingsBlock(*this, ShowList, MusicList));
  return true;
}

// Writes the new file beside the old one and renames it over it, so a failed
// save leaves the old file whole; an attached package keeps its media data.
void TScreenSaverFile::ReplaceFile(const std::vector<uint8_t>& Block) {
  const std::string Path = Stream->FileName();
  TAtomicFile Out(Path);
  if (SettingsOffset >= 0) {
    Out.CopyFrom(Stream->Handle(), 0, static_cast<uint64_t>(SettingsOffset));
    const TTrailer Trailer = EncodeTrailer(static_cast<uint32_t>(SettingsOffset));
    Out.Write(Block.data(), Block.size());
    Out.Write(Trailer.data(), Trailer.size());
  } else {
    Out.Write(Block.data(), Block.size());
  }
  Out.Commit(FileModeOr(Path, 0644));
  const bool Writable = Stream->Writable();
  Stream = std::make_unique<TFileStream>(Path, Writable ? TFileStream::fmOpenReadWrite : TFileStream::fmOpenRead);
  Stream->Seek(Stream->Size());
}

// Embedded data of the open package are read through the descriptor opened
// with it: it outlives the file's name (the running program may be deleted
// or replaced) and, read with pread only, serves several threads at once.
// Any other source is opened afresh.
template <typename TUse>
auto TScreenSaverFile::WithSource(const std::string& Source, TUse Use) const {
  if (Stream && Source == FileName) return Use(*Stream);
  const TFileStream In(Source, TFileStream::fmOpenRead);
  return Use(In);
}

void TScreenSaverFile::ExtractToFile(const std::string& Source, const std::string& Dest, std::string& ResultName,
                                     int32_t Size, int32_t Position) {
  ResultName.clear();
  WithSource(Source, [&](const TFileStream& In) {
    if (!StretchInside(Size, Position, In.Size())) return;
    TAtomicFile Out(Dest);
    try {
      Out.CopyFrom(In.Handle(), static_cast<uint64_t>(Position), static_cast<uint64_t>(Size));
      Out.Commit(0600);
    } catch (const EFileError&) {
      return;  // a failed copy is an empty result name, not an error
    }
    ResultName = Dest;
  });
}

bool TScreenSaverFile::LoadToStream(const std::string& Source, std::vector<uint8_t>& Data, int32_t Size,
                                    int32_t Position) const {
  return WithSource(Source, [&](const TFileStream& In) { return ReadStretch(In, Data, Size, Position); });
}

bool TScreenSaverFile::LoadEmbedded(std::vector<uint8_t>& Data, int32_t Size, int32_t Position) const {
  Data.clear();
  return Stream && ReadStretch(*Stream, Data, Size, Position);
}

void TScreenSaverFile::GetTransitionStyles(std::array<int32_t, kMaxTransitionStyles>& Styles, int& Count) const {
  Count = TransitionStyleCount;
  for (int I = 0; I < Count; ++I) Styles[static_cast<size_t>(I)] = TransitionStyles[static_cast<size_t>(I)];
}

void TScreenSaverFile::Changed() {
  if (OnChange) OnChange(*this);
}

template <typename T>
void TScreenSaverFile::SetField(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TScreenSaverFile::SetCaptionFont(const TFont& Value) {
  CaptionFont = Value;
  CaptionFont.Style &= kFontStyleMask;
  Changed();
}

void TScreenSaverFile::SetDisableMouse(uint8_t Value) { SetField(DisableMouse, Value); }
void TScreenSaverFile::SetMediaPlayOrder(uint8_t Value) { SetField(MediaPlayOrder, Value); }
void TScreenSaverFile::SetCaptionLocation(uint8_t Value) { SetField(CaptionLocation, Value); }
void TScreenSaverFile::SetDisableKeyPress(uint8_t Value) { SetField(DisableKeyPress, Value); }
void TScreenSaverFile::SetImageInterval(int32_t Value) { SetField(ImageInterval, Value); }
void TScreenSaverFile::SetImageEnlargeFit(uint8_t Value) { SetField(ImageEnlargeFit, Value); }
void TScreenSaverFile::SetImageTile(uint8_t Value) { SetField(ImageTile, Value); }
void TScreenSaverFile::SetImageRandomPosition(uint8_t Value) { SetField(ImageRandomPosition, Value); }
void TScreenSaverFile::SetMovieDisplaySize(uint8_t Value) { SetField(MovieDisplaySize, Value); }
void TScreenSaverFile::SetMovieRandomPosition(uint8_t Value) { SetField(MovieRandomPosition, Value); }
void TScreenSaverFile::SetMovieMute(uint8_t Value) { SetField(MovieMute, Value); }
void TScreenSaverFile::SetFlashDisplaySize(uint8_t Value) { SetField(FlashDisplaySize, Value); }
void TScreenSaverFile::SetFlashRandomPosition(uint8_t Value) { SetField(FlashRandomPosition, Value); }
void TScreenSaverFile::SetFlashAllowMouse(uint8_t Value) { SetField(FlashAllowMouse, Value); }
void TScreenSaverFile::SetAutoFlip(uint8_t Value) { SetField(AutoFlip, Value); }
void TScreenSaverFile::SetMusicRandomOne(uint8_t Value) { SetField(MusicRandomOne, Value); }
void TScreenSaverFile::SetMusicPlayOrder(uint8_t Value) { SetField(MusicPlayOrder, Value); }
void TScreenSaverFile::SetMusicMute(uint8_t Value) { SetField(MusicMute, Value); }
void TScreenSaverFile::SetMusicInterval(int32_t Value) { SetField(MusicInterval, Value); }

}  // namespace kinora
