/*
 * Assembles a package file in one pass: AppendHost writes the host program without any package it
 * already carries, AppendData and AppendFile add media and return the offsets where it lies, and
 * Finish writes the settings block and, for an attached package, the trailer. Every offset is the
 * output size at the moment of writing, so the calls must come in output order. Repeated stretches
 * of the same source are written once and share an offset through FWritten. No input may be the
 * destination file.
 */
#include "PackageAssembler.h"

#include <algorithm>
#include <filesystem>

#include "OpenPackage.h"
#include "PackageJson.h"
#include "RegularFile.h"
#include "package/FileStream.h"
#include "package/PackageFormat.h"

namespace kinora::pkg {

namespace {
// AppendData keeps the output at or below this size, so every offset it returns fits the signed
// field.
constexpr uint64_t kMaxOffset = 0x7FFFFFFF;  // offsets are stored as signed 32-bit integers

// The bytes of the program alone: a package appended to it begins with its
// first embedded data, or with its settings block when it embeds nothing.
uint64_t ProgramLength(const std::string& HostPath, uint64_t FileSize) {
  // Missing outside files are kept so that every record's position counts. A host that opens as no
  // attached package is treated as pure program, all FileSize bytes.
  TSingleFile Carried;
  Carried.DropMissingFiles = false;
  if (!Carried.OpenAttached(HostPath) || !IsAttached(Carried)) return FileSize;
  // The program ends no later than the settings block and no later than the first embedded data.
  // For example, settings at 900000 with a show item at 500000 of size 1000 give 500000.
  auto Length = static_cast<uint64_t>(Carried.SettingsOffset);
  auto Embedded = [&](int32_t Position, int32_t Size) {
    // Records with no data (a negative position or a size of zero) do not count.
    if (Position >= 0 && Size > 0) Length = std::min(Length, static_cast<uint64_t>(Position));
  };
  for (const TItemList* List : {&Carried.ShowList, &Carried.MusicList})
    for (int I = 0; I < List->Count(); ++I) Embedded((*List)[I].Location, (*List)[I].Size);
  if (!Carried.BackgroundPicture.empty()) Embedded(Carried.BackgroundPicturePosition, Carried.BackgroundPictureSize);
  if (!Carried.BannerPicture.empty()) Embedded(Carried.BannerPicturePosition, Carried.BannerPictureSize);
  // Clamped so that a position recorded beyond the end of the file cannot make the copy read past
  // it.
  return std::min(Length, FileSize);
}

}  // namespace

void TPackageAssembler::RefuseDestination(const std::string& Input) const {
  std::error_code Error;
  // The error_code overload returns false instead of throwing when a path does not exist yet, as
  // the destination usually does not.
  if (std::filesystem::equivalent(Input, FDestination, Error))
    throw EToolError("the output " + FDestination + " is one of the inputs (" + Input + ")");
}

void TPackageAssembler::AppendHost(const std::string& HostPath) {
  RequireRegularFile(HostPath, "host program");
  RefuseDestination(HostPath);
  TFileStream Host(HostPath, TFileStream::fmOpenRead);
  FOut.CopyFrom(Host.Handle(), 0, ProgramLength(HostPath, Host.Size()));
}

int32_t TPackageAssembler::AppendData(const std::string& SourcePath, uint64_t Position, uint64_t Size) {
  auto Key = std::make_tuple(SourcePath, Position, Size);
  if (auto It = FWritten.find(Key); It != FWritten.end()) return It->second;
  // Checked before anything is copied, so a refused stretch leaves the output unchanged.
  if (FOut.Size() + Size > kMaxOffset) throw EToolError("the package would grow beyond 2 GiB");
  RequireRegularFile(SourcePath, "source file");
  RefuseDestination(SourcePath);
  TFileStream Source(SourcePath, TFileStream::fmOpenRead);
  // A stretch that reaches past the end of the source is refused; a stretch that ends exactly at
  // the end is accepted.
  if (Position + Size > Source.Size())
    throw EToolError("data at " + std::to_string(Position) + ".." + std::to_string(Position + Size) + " lie outside " +
                     SourcePath);
  // The cast cannot truncate, because the size check above keeps the output within kMaxOffset.
  const auto Offset = static_cast<int32_t>(FOut.Size());
  FOut.CopyFrom(Source.Handle(), Position, Size);
  FWritten.emplace(Key, Offset);
  return Offset;
}

int32_t TPackageAssembler::AppendFile(const std::string& SourcePath, int32_t& Size) {
  RequireRegularFile(SourcePath, "source file");
  TFileStream Source(SourcePath, TFileStream::fmOpenRead);
  // The size must fit the int32 that the record's Size field receives.
  if (Source.Size() > kMaxOffset) throw EToolError(SourcePath + " is larger than 2 GiB");
  Size = static_cast<int32_t>(Source.Size());
  return AppendData(SourcePath, 0, Source.Size());
}

void TPackageAssembler::Finish(TScreenSaverFile& Package, bool Attached, mode_t Mode) {
  const uint64_t Offset = FOut.Size();
  // The trailer stores the settings block's offset as a 32-bit unsigned number, so an attached
  // package must place it below 4 GiB.
  if (Attached && Offset > UINT32_MAX) throw EToolError("the package would grow beyond 4 GiB");
  // The signature and the version are always written as this tool's own, whatever the package
  // held.
  Package.Magic = kPackageSignature;
  Package.Version = kWriterVersion;
  std::vector<uint8_t> Block = EncodeSettingsBlock(Package, Package.ShowList, Package.MusicList);
  if (Attached) {
    const TTrailer Trailer = EncodeTrailer(static_cast<uint32_t>(Offset));
    Block.insert(Block.end(), Trailer.begin(), Trailer.end());
  }
  FOut.Write(Block.data(), Block.size());
  // The destination appears only here; an exception before this point leaves only the temporary
  // file.
  FOut.Commit(Mode);
}

}  // namespace kinora::pkg
