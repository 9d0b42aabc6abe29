/*
 * Keeps a show or music list in order, each record held on the heap. AddItem appends a blank
 * record and announces it through OnChange before the caller fills it. Clear drops records without
 * firing OnChange. The Has* queries scan every record for one of two kinds.
 */
#include "ItemList.h"

namespace kinora {

TItemRecord& TItemList::AddItem() {
  FItems.push_back(std::make_unique<TItemRecord>());
  TItemRecord& Item = *FItems.back();
  // OnChange sees the new record while it is still empty; the caller fills it in after this
  // returns.
  if (OnChange) OnChange(*this);
  return Item;
}

void TItemList::Clear() { FItems.clear(); }

void TItemList::GetItem(int Index, TItemRecord& Item) const {
  if (Index < 0 || Index >= Count()) return;
  Item = *FItems[static_cast<size_t>(Index)];
}

bool TItemList::HasKind(uint8_t A, uint8_t B) const {
  for (const auto& Item : FItems)
    if (Item->Kind == A || Item->Kind == B) return true;
  return false;
}

bool TItemList::HasImage() const { return HasKind(ikImage, ikImage); }
bool TItemList::HasFlash() const { return HasKind(ikFlash, ikFlash); }
bool TItemList::HasMovie() const { return HasKind(ikVideo, ikRealMedia); }
bool TItemList::HasRealMedia() const { return HasKind(ikRealMedia, ikRealMedia); }

}  // namespace kinora
