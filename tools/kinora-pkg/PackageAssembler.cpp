#include "PackageAssembler.h"

#include "PackageJson.h"
#include "package/FileStream.h"
#include "package/PackageFormat.h"

namespace kinora::pkg {

namespace {
constexpr uint64_t kMaxOffset = 0x7FFFFFFF;  // offsets are stored as signed 32-bit integers
}  // namespace

void TPackageAssembler::AppendHost(const std::string& HostPath) {
  TFileStream Host(HostPath, TFileStream::fmOpenRead);
  FOut.CopyFrom(Host.Handle(), 0, Host.Size());
}

int32_t TPackageAssembler::AppendData(const std::string& SourcePath, uint64_t Position, uint64_t Size) {
  auto Key = std::make_tuple(SourcePath, Position, Size);
  if (auto It = FWritten.find(Key); It != FWritten.end()) return It->second;
  if (FOut.Size() + Size > kMaxOffset) throw EToolError("the package would grow beyond 2 GiB");
  TFileStream Source(SourcePath, TFileStream::fmOpenRead);
  if (Position + Size > Source.Size())
    throw EToolError("data at " + std::to_string(Position) + ".." + std::to_string(Position + Size) + " lie outside " +
                     SourcePath);
  const auto Offset = static_cast<int32_t>(FOut.Size());
  FOut.CopyFrom(Source.Handle(), Position, Size);
  FWritten.emplace(Key, Offset);
  return Offset;
}

int32_t TPackageAssembler::AppendFile(const std::string& SourcePath, int32_t& Size) {
  TFileStream Source(SourcePath, TFileStream::fmOpenRead);
  if (Source.Size() > kMaxOffset) throw EToolError(SourcePath + " is larger than 2 GiB");
  Size = static_cast<int32_t>(Source.Size());
  return AppendData(SourcePath, 0, Source.Size());
}

void TPackageAssembler::Finish(TScreenSaverFile& Package, bool Attached, mode_t Mode) {
  const uint64_t Offset = FOut.Size();
  if (Attached && Offset > UINT32_MAX) throw EToolError("the package would grow beyond 4 GiB");
  Package.Magic = kPackageSignature;
  Package.Version = kWriterVersion;
  std::vector<uint8_t> Block = EncodeSettingsBlock(Package, Package.ShowList, Package.MusicList);
  if (Attached) {
    const TTrailer Trailer = EncodeTrailer(static_cast<uint32_t>(Offset));
    Block.insert(Block.end(), Trailer.begin(), Trailer.end());
  }
  FOut.Write(Block.data(), Block.size());
  FOut.Commit(Mode);
}

}  // namespace kinora::pkg
