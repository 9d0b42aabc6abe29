#pragma once
#include <string>

namespace kinora {

// The system temporary folder: $TMPDIR when set and non-empty, else /tmp,
// with exactly one trailing '/' removed if present.
std::string GetTempFolder();

// A fresh folder of our own (mode 0700, named kinora-XXXXXX) inside
// GetTempFolder(). It is removed with its contents by Remove() or at
// destruction. Throws std::system_error when it cannot be made.
class TPrivateTempFolder {
 public:
  TPrivateTempFolder();
  ~TPrivateTempFolder();
  TPrivateTempFolder(const TPrivateTempFolder&) = delete;
  TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  // Removes the folder and everything in it; later calls do nothing.
  void Remove() noexcept;

 private:
  std::string FPath;
};

}  // namespace kinora
