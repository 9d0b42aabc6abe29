#pragma once
// Flash items, on the animation control the window made for them (none when
// the show has no Flash item or the engine is missing: the kind is then
// passed over).
//
// Playing the item itself (its display size, position, the end-of-movie
// check) is not built yet: an item started here fails, and the show passes
// over it after the usual pause. Leaving the kind stops the movie, sends it
// to its first frame and hides the control.

#include "Presenter.h"

namespace kinora {

class TShockwaveFlash;

class TFlashPresenter : public TPresenter {
 public:
  explicit TFlashPresenter(TShockwaveFlash* Flash) : FFlash(Flash) {}

  // The control goes before the presenter does.
  void Forget() { FFlash = nullptr; }

  bool Available() const override { return FFlash != nullptr; }
  void BringUp() override;
  void Start(const TItemRecord& Item, int32_t Index) override;
  void Stop() override;
  void Hide() override;

 private:
  TShockwaveFlash* FFlash;
};

}  // namespace kinora
