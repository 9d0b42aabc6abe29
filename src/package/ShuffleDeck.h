#pragma once
// A shuffled folder show continued across runs: the seed of its order and
// how many of its items have been shown, kept in the user's state folder per
// folder, so that every item shows once before any repeats even when each
// run is ended after a few items.

#include <cstdint>
#include <optional>
#include <string>

namespace kinora {

struct TShuffleDeck {
  uint64_t Seed = 0;  // 0: none yet
  int64_t Shown = 0;  // items of the order shown so far
  bool operator==(const TShuffleDeck&) const = default;
};

// The deck file of Folder: $XDG_STATE_HOME/kinora/shuffle/<hash of the
// folder's canonical path>, else ~/.local/state/kinora/shuffle/...; empty
// when neither folder is known.
std::string ShuffleDeckPath(const std::string& Folder);

// The deck kept at Path; nothing when there is none or it does not read as one.
std::optional<TShuffleDeck> LoadShuffleDeck(const std::string& Path);

// Writes Deck to Path (its folders made as needed) in one rename; false
// when it cannot be written, which only costs the order's continuation.
bool SaveShuffleDeck(const std::string& Path, const TShuffleDeck& Deck);

// The deck a run plays: Kept while it has items left of Count, else a new
// order from FreshSeed (not 0) from its first item.
TShuffleDeck NextShuffleDeck(const std::optional<TShuffleDeck>& Kept, int64_t Count, uint64_t FreshSeed);

}  // namespace kinora
