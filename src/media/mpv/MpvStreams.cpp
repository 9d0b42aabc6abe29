#include "MpvStreams.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "media/midi/MidiSynth.h"
#include "package/SafeOpen.h"

namespace kinora {

namespace {

constexpr const char* kProtocol = "kinora";

// What one opened stream reads from; mpv owns it through the cookie and
// frees it with the close callback.
class TStreamReader {
 public:
  virtual ~TStreamReader() = default;
  virtual int64_t Read(char* Buffer, uint64_t Count) = 0;
  virtual int64_t Seek(int64_t Position) = 0;
  virtual int64_t Size() = 0;
};

// A stretch [Start, Start + Length) of a regular file, read with pread so no
// file position is shared.
class TRangeReader final : public TStreamReader {
 public:
  TRangeReader(int Handle, std::string FileName, uint64_t Start, uint64_t Length)
      : FHandle(Handle), FFileName(std::move(FileName)), FStart(Start), FLength(Length) {}
  ~TRangeReader() override { ::close(FHandle); }

  int64_t Read(char* Buffer, uint64_t Count) override {
    const uint64_t Left = FLength - FPosition;
    const size_t Want = size_t(std::min<uint64_t>(Count, Left));
    if (Want == 0) return 0;
    try {
      const size_t Got = ReadAt(FHandle, FStart + FPosition, Buffer, Want, FFileName);
      FPosition += Got;
      return int64_t(Got);
    } catch (const EFileError&) {
      return -1;
    }
  }
  int64_t Seek(int64_t Position) override {
    if (Position < 0 || uint64_t(Position) > FLength) return MPV_ERROR_GENERIC;
    FPosition = uint64_t(Position);
    return Position;
  }
  int64_t Size() override { return int64_t(FLength); }

  // The first bytes of the stretch, for telling its kind.
  std::vector<uint8_t> ReadAll(uint64_t MaxBytes) {
    std::vector<uint8_t> Bytes(size_t(std::min(FLength, MaxBytes)));
    const size_t Got = ReadAt(FHandle, FStart, Bytes.data(), Bytes.size(), FFileName);
    Bytes.resize(Got);
    return Bytes;
  }
  uint64_t Length() const { return FLength; }

 private:
  int FHandle;
  std::string FFileName;
  uint64_t FStart;
  uint64_t FLength;
  uint64_t FPosition = 0;
};

// A MIDI piece synthesized as it is read; it cannot seek and its size is
// not known ahead.
class TMidiReader final : public TStreamReader {
 public:
  explicit TMidiReader(std::unique_ptr<TMidiWaveStream> Stream) : FStream(std::move(Stream)) {}
  int64_t Read(char* Buffer, uint64_t Count) override { return FStream->Read(Buffer, Count); }
  int64_t Seek(int64_t) override { return MPV_ERROR_UNSUPPORTED; }
  int64_t Size() override { return MPV_ERROR_UNSUPPORTED; }

 private:
  std::unique_ptr<TMidiWaveStream> FStream;
};

int64_t ReadCallback(void* Cookie, char* Buffer, uint64_t Count) {
  return static_cast<TStreamReader*>(Cookie)->Read(Buffer, Count);
}
int64_t SeekCallback(void* Cookie, int64_t Position) { return static_cast<TStreamReader*>(Cookie)->Seek(Position); }
int64_t SizeCallback(void* Cookie) { return static_cast<TStreamReader*>(Cookie)->Size(); }
void CloseCallback(void* Cookie) { delete static_cast<TStreamReader*>(Cookie); }

// Opens the bytes Source names; nullptr when the file cannot be opened, is
// no regular file or the range lies outside it.
std::unique_ptr<TRangeReader> OpenRange(const TMediaSource& Source) {
  int Handle = -1;
  try {
    Handle = OpenRegularFile(Source.Path);
  } catch (const EFileError&) {
    return nullptr;
  }
  struct stat Info {};
  if (::fstat(Handle, &Info) != 0) {
    ::close(Handle);
    return nullptr;
  }
  const uint64_t FileSize = uint64_t(Info.st_size);
  uint64_t Start = 0;
  uint64_t Length = FileSize;
  if (Source.Kind == TMediaSource::TKind::mkRange) {
    // A range reaching past the end (a cut-off package) plays what is there.
    if (Source.Offset > FileSize) {
      ::close(Handle);
      return nullptr;
    }
    Start = Source.Offset;
    Length = std::min(Source.Size, FileSize - Start);
  }
  return std::make_unique<TRangeReader>(Handle, Source.Path, Start, Length);
}

// The synthesized stream of a MIDI piece in Range; nullptr when it is too
// large, there is no sound font or the synthesizer refuses the piece.
std::unique_ptr<TStreamReader> OpenMidi(TRangeReader& Range) {
  if (Range.Length() > kMaxMidiBytes) return nullptr;
  try {
    const std::vector<uint8_t> Midi = Range.ReadAll(kMaxMidiBytes);
    const std::string SoundFont = DefaultSoundFont();
    if (SoundFont.empty()) return nullptr;
    std::string Error;
    std::unique_ptr<TMidiWaveStream> Stream = TMidiWaveStream::Open(Midi, SoundFont, &Error);
    if (Stream == nullptr) return nullptr;
    return std::make_unique<TMidiReader>(std::move(Stream));
  } catch (const EFileError&) {
    return nullptr;
  }
}

}  // namespace

bool TMpvStreams::Register(mpv_handle* Handle) {
  return mpv_stream_cb_add_ro(Handle, kProtocol, this, &TMpvStreams::OpenStream) >= 0;
}

std::string TMpvStreams::Publish(const TMediaSource& Source) {
  std::lock_guard Guard(FLock);
  FSources.clear();
  const uint64_t Token = FNextToken++;
  FSources[Token] = Source;
  // The extension of the media's name helps the demuxers that probe weakly
  // (sound without a header); nothing else of the name reaches mpv.
  const std::string& Name = Source.Name.empty() ? Source.Path : Source.Name;
  std::string Extension;
  const size_t Dot = Name.rfind('.');
  if (Dot != std::string::npos && Name.find('/', Dot) == std::string::npos) {
    for (char C : Name.substr(Dot + 1))
      if (std::isalnum(static_cast<unsigned char>(C)) && Extension.size() < 8) Extension += C;
  }
  std::string Address = std::string(kProtocol) + "://" + std::to_string(Token);
  if (!Extension.empty()) Address += "." + Extension;
  return Address;
}

void TMpvStreams::Withdraw() {
  std::lock_guard Guard(FLock);
  FSources.clear();
}

bool TMpvStreams::Lookup(const std::string& Uri, TMediaSource* Source) {
  const std::string Prefix = std::string(kProtocol) + "://";
  if (Uri.rfind(Prefix, 0) != 0) return false;
  uint64_t Token = 0;
  try {
    Token = std::stoull(Uri.substr(Prefix.size()));
  } catch (const std::exception&) {
    return false;
  }
  std::lock_guard Guard(FLock);
  const auto Found = FSources.find(Token);
  if (Found == FSources.end()) return false;
  *Source = Found->second;
  return true;
}

int TMpvStreams::OpenStream(void* UserData, char* Uri, mpv_stream_cb_info* Info) {
  TMpvStreams* Self = static_cast<TMpvStreams*>(UserData);
  TMediaSource Source;
  if (!Self->Lookup(Uri, &Source)) return MPV_ERROR_LOADING_FAILED;
  std::unique_ptr<TRangeReader> Range = OpenRange(Source);
  if (Range == nullptr) return MPV_ERROR_LOADING_FAILED;

  std::unique_ptr<TStreamReader> Reader;
  std::vector<uint8_t> Head;
  try {
    Head = Range->ReadAll(12);
  } catch (const EFileError&) {
    return MPV_ERROR_LOADING_FAILED;
  }
  if (IsMidiData(Head)) {
    Reader = OpenMidi(*Range);
    if (Reader == nullptr) return MPV_ERROR_LOADING_FAILED;
    Info->seek_fn = nullptr;
    Info->size_fn = nullptr;
  } else {
    Reader = std::move(Range);
    Info->seek_fn = &SeekCallback;
    Info->size_fn = &SizeCallback;
  }
  Info->read_fn = &ReadCallback;
  Info->close_fn = &CloseCallback;
  Info->cancel_fn = nullptr;
  Info->cookie = Reader.release();
  return 0;
}

}  // namespace kinora
