#pragma once
// One media item of a show or music list, and the owning ordered list of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kinora {

enum TItemKind : uint8_t {
  ikImage = 1,
  ikFlash = 2,
  ikVideo = 3,
  ikRealMedia = 4,
};

// Source markers held in TItemRecord::Location; 0 and above is an offset of
// embedded data in the package file.
constexpr int32_t kLocationOutsideFile = -1;
constexpr int32_t kLocationProgramFolder = -2;
constexpr int32_t kLocationWeb = -5;

// A plain record, copied by value. Strings are the bytes the package stores
// (see Codepage.h to show them to a person).
struct TItemRecord {
  std::string Caption;
  std::string FileName;
  std::string FileType;  // extension with its leading dot
  uint8_t Kind = 0;
  int32_t Location = 0;
  int32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Reserved = 0;

  bool operator==(const TItemRecord&) const = default;
};

class TItemList {
 public:
  TItemList() = default;
  TItemList(const TItemList&) = delete;
  TItemList& operator=(const TItemList&) = delete;
  ~TItemList() { Clear(); }

  // Appends an empty record, fires OnChange and returns the record for the
  // caller to fill in. The reference stays valid until the list changes.
  TItemRecord& AddItem();
  // Destroys every record; does not fire OnChange.
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  // Copies record Index into Item; leaves Item untouched when Index is out of range.
  void GetItem(int Index, TItemRecord& Item) const;
  // Direct read access for callers that only look (tools, tests).
  const TItemRecord& operator[](int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  // Write access for tools that rewrite records in place (offsets, types).
  TItemRecord& At(int Index) { return *FItems.at(static_cast<size_t>(Index)); }

  bool HasImage() const;
  bool HasFlash() const;
  bool HasMovie() const;  // video or RealMedia
  bool HasRealMedia() const;

  // Exchanges the records of two lists, leaving both OnChange handlers in place.
  void SwapItems(TItemList& Other) noexcept { FItems.swap(Other.FItems); }

  std::function<void(TItemList& Sender)> OnChange;

 private:
  bool HasKind(uint8_t A, uint8_t B) const;
  std::vector<std::unique_ptr<TItemRecord>> FItems;
};

}  // namespace kinora
