#pragma once
// What presents one kind of item: pictures with their transitions, Flash
// movies, video and streaming clips, web pictures. The sequencer hands an
// item to the presenter of its kind and learns, on the main thread, how the
// item ended: finished (the next item follows after a pause the presenter
// chooses) or failed (the item could not be presented at all).
//
// A presenter reports at most one outcome for each Start, and none after
// Stop.

#include <cstdint>
#include <functional>

#include "package/ItemList.h"

namespace kinora {

class TPresenter {
 public:
  virtual ~TPresenter() = default;

  // False when this system has nothing to present the kind with (no control,
  // no engine); the sequencer moves past such items.
  virtual bool Available() const = 0;
  // Makes the presenter's surface visible where it shows at once, when the
  // show turns to this kind.
  virtual void BringUp() {}
  // Starts presenting Item, the show list's item Index.
  virtual void Start(const TItemRecord& Item, int32_t Index) = 0;
  // Ends what runs without reporting an outcome.
  virtual void Stop() = 0;
  virtual void Hide() = 0;
  // The item after the current one, told while the current one stands, so
  // that it can be made ready in the meantime. Only a hint.
  virtual void Prefetch(const TItemRecord& /*Item*/, int32_t /*Index*/) {}

  // The item has ended; the next one follows PauseMs later.
  std::function<void(uint32_t PauseMs)> OnFinished;
  // The item could not be presented.
  std::function<void()> OnFailed;

 protected:
  void Finished(uint32_t PauseMs) {
    if (OnFinished) OnFinished(PauseMs);
  }
  void Failed() {
    if (OnFailed) OnFailed();
  }
};

}  // namespace kinora
