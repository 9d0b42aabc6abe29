/*
 * Keeps one shuffle deck per folder as a small text file, "seed N" then "shown M", under the
 * user's state folder. The file is named from a hash of the folder's normalised path. A run loads
 * it, lets NextShuffleDeck continue it or start a new order, and saves it back.
 */
#include "ShuffleDeck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "AtomicFile.h"
#include "FileStream.h"

namespace kinora {

namespace fs = std::filesystem;

namespace {

// FNV-1a: a stable name for a folder's deck, the same in every run.
uint64_t PathHash(const std::string& Path) {
  uint64_t Hash = 1469598103934665603ULL;
  for (const unsigned char C : Path) {
    Hash ^= C;
    Hash *= 1099511628211ULL;
  }
  return Hash;
}

// Only absolute paths count. A relative XDG_STATE_HOME falls through to HOME, and with neither set
// the empty result turns off keeping decks.
std::string StateFolder() {
  const char* State = std::getenv("XDG_STATE_HOME");
  if (State != nullptr && State[0] == '/') return State;
  const char* Home = std::getenv("HOME");
  if (Home != nullptr && Home[0] == '/') return std::string(Home) + "/.local/state";
  return {};
}

}  // namespace

std::string ShuffleDeckPath(const std::string& Folder) {
  const std::string State = StateFolder();
  if (State.empty()) return {};
  std::error_code Error;
  const fs::path Canonical = fs::weakly_canonical(Folder, Error);
  // An unresolvable path is hashed as given. Trailing slashes are dropped so "/a/b/" and "/a/b"
  // share one deck, while "/" stays as it is.
  std::string Key = Error ? Folder : Canonical.lexically_normal().string();
  while (Key.size() > 1 && Key.back() == '/') Key.pop_back();
  // Sixteen hex digits of the 64-bit hash plus the terminating NUL.
  char Name[17];
  std::snprintf(Name, sizeof Name, "%016llx", static_cast<unsigned long long>(PathHash(Key)));
  return State + "/kinora/shuffle/" + Name;
}

std::optional<TShuffleDeck> LoadShuffleDeck(const std::string& Path) {
  if (Path.empty()) return std::nullopt;
  std::ifstream In(Path);
  std::string SeedWord, ShownWord;
  TShuffleDeck Deck;
  if (!(In >> SeedWord >> Deck.Seed >> ShownWord >> Deck.Shown)) return std::nullopt;
  // A missing file or wrong words fail the read. A zero seed or a negative count is refused as
  // well.
  if (SeedWord != "seed" || ShownWord != "shown" || Deck.Seed == 0 || Deck.Shown < 0) return std::nullopt;
  return Deck;
}

bool SaveShuffleDeck(const std::string& Path, const TShuffleDeck& Deck) {
  if (Path.empty()) return false;
  std::error_code Error;
  fs::create_directories(fs::path(Path).parent_path(), Error);
  if (Error) return false;
  const std::string Text = "seed " + std::to_string(Deck.Seed) + "\nshown " + std::to_string(Deck.Shown) + "\n";
  try {
    TAtomicFile Out(Path);
    Out.Write(Text.data(), Text.size());
    Out.Commit(0600);
    return true;
  } catch (const EFileError&) {
    return false;
  }
}

TShuffleDeck NextShuffleDeck(const std::optional<TShuffleDeck>& Kept, int64_t Count, uint64_t FreshSeed) {
  // For example, Kept {7, 3} with Count 10 continues. With Shown 10 every item has shown, so a
  // fresh order starts. A FreshSeed of 0 becomes 1, since 0 means no deck.
  if (Kept && Kept->Seed != 0 && Kept->Shown >= 0 && Kept->Shown < Count) return *Kept;
  return {FreshSeed != 0 ? FreshSeed : 1, 0};
}

}  // namespace kinora
