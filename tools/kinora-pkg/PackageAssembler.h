#pragma once
// Writes a package file: host executable bytes, stretches of media data, the
// settings block and the trailer. The output appears only when Finish
// succeeds; until then it is a temporary file beside the destination.

#include <map>
#include <string>
#include <tuple>

#include "package/AtomicFile.h"
#include "package/ScreenSaverFile.h"

namespace kinora::pkg {

class TPackageAssembler {
 public:
  explicit TPackageAssembler(const std::string& Destination) : FDestination(Destination), FOut(Destination) {}

  // Appends the program HostPath without any package it already carries.
  void AppendHost(const std::string& HostPath);
  // Appends Size bytes from offset Position of SourcePath (once per distinct
  // stretch) and returns where they now lie.
  int32_t AppendData(const std::string& SourcePath, uint64_t Position, uint64_t Size);
  // Appends the whole file SourcePath; Size receives its byte count.
  int32_t AppendFile(const std::string& SourcePath, int32_t& Size);
  // Writes the settings block, and the trailer when Attached.
  void Finish(TScreenSaverFile& Package, bool Attached, mode_t Mode);

  // Throws when Input is the destination itself, which the new file would
  // replace.
  void RefuseDestination(const std::string& Input) const;

 private:
  std::string FDestination;
  TAtomicFile FOut;
  std::map<std::tuple<std::string, uint64_t, uint64_t>, int32_t> FWritten;
};

}  // namespace kinora::pkg
