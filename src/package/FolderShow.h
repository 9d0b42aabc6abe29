#pragma once
// A show made on the fly from a folder of files: pictures of every
// registered format found recursively, clips, animations and music by their
// extension, with a few options instead of a package's settings. The result
// is an ordinary package object whose items name the files where they lie,
// so the player and the package writer need nothing new.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kinora {

class TScreenSaverFile;

enum class TFolderPlacement : uint8_t {
  Fit,             // enlarged or shrunk to fit the screen
  Tile,            // tiled over the screen
  RandomPosition,  // stored size, at a random place
  Centre,          // stored size, centred (cropped evenly when larger than the screen)
};

struct TFolderShowOptions {
  int32_t Interval = 10;             // seconds a picture stays, 1..255
  std::vector<int32_t> Transitions;  // styles to use; empty: every style
  bool RandomOrder = false;          // shuffled: every item once before any repeats
  bool Captions = false;             // each picture's file name, without extension, as its caption
  TFolderPlacement Placement = TFolderPlacement::Fit;
  uint32_t BackgroundColor = 0;  // 0x00BBGGRR
  uint64_t Seed = 0;             // the shuffle's seed; 0: from the clock
  // The show list begins at this item of its (shuffled) order and wraps
  // round: a shuffled show continued where an earlier run stopped.
  int64_t StartAt = 0;
};

// The folder-show options the command lines accept, each with whether a
// value follows it as the next argument ("--interval 10").
struct TFolderOptionEntry {
  std::string_view Name;  // "--interval"
  bool TakesValue = false;
  std::string_view Help;  // the usage text's whole line: option, its value's name, what it does
};
std::span<const TFolderOptionEntry> FolderOptionEntries();

// Applies the option Name (one of FolderOptionEntries) with its Value (empty
// for a flag) to Options. False with a one-line Error for a name it does not
// know or a value out of range.
bool ApplyFolderOption(std::string_view Name, std::string_view Value, TFolderShowOptions& Options, std::string& Error);

// What a folder holds, by kind; paths absolute, each list in natural order
// of the path ("img2" before "img10", letters compared without case).
// Skipped counts what was left out, each entry once: files of no known kind,
// hidden files and folders (names starting with '.', not looked into),
// special files, unreadable folders, broken links, and folders reached a
// second time through a symbolic link (a loop, or a folder seen already).
struct TFolderScan {
  std::string Folder;  // the folder scanned, absolute
  std::vector<std::string> Pictures;
  std::vector<std::string> Clips;       // video and streaming clips
  std::vector<std::string> Animations;  // Flash movies
  std::vector<std::string> Music;
  int32_t Skipped = 0;
};
// Throws std::runtime_error when Folder is not a readable folder.
TFolderScan ScanFolder(const std::string& Folder);

// Fills Package (reset first) with a show of Scan under Options: settings
// from the options, the show list (pictures, clips and animations together in
// path order, or shuffled when RandomOrder) and the music list, every item
// naming its file where it lies, by the bytes the file system knows it by.
// Captions and the show's name are stored in the first code page that holds
// them and every file's name, which becomes the caption font's character
// set; characters none holds become '?'. A Flash item carries the
// frame size its file declares, which places it on the screen.
void BuildFolderShow(const TFolderScan& Scan, const TFolderShowOptions& Options, TScreenSaverFile& Package);

// Utf8 as a package stores text: in the code page of Charset (Codepage.h),
// each character the code page cannot hold, or byte that is no UTF-8, as '?'.
std::string PackageText(std::string_view Utf8, uint8_t Charset);

}  // namespace kinora
