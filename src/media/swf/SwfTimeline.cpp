/*
 * Plays a movie by driving its root clip through a run context that every clip shares.
 * Construction, GotoFrame, GotoLabel and Advance each open a batch on the context, let the root
 * change the display lists, and then run the actions queued meanwhile. Play, Stop and the queries
 * pass straight to the root clip or the context, and the background is fixed at construction.
 */
#include "SwfTimeline.h"

#include <stdexcept>
#include <utility>

#include "SwfRunContext.h"

namespace kinora::swf {

namespace {

// Sprites cannot set the background; the main timeline's first tag does,
// from the start, however far into the movie it stands.
TSwfColor FirstBackground(const TSwfMovie& Movie) {
  // Root frames are scanned in order, and the tags within each frame in order, so a SetBackground
  // in frame 5 wins over one in frame 9.
  for (const TSwfFrame& Frame : Movie.Frames)
    for (const TSwfControlTag& Tag : Frame.Tags)
      if (const auto* Background = std::get_if<TSwfSetBackground>(&Tag)) return Background->Color;
  return Movie.Background;
}

}  // namespace

TSwfTimeline::TSwfTimeline(std::shared_ptr<const TSwfMovie> Movie, const TSwfTimelineLimits& Limits)
    : FMovie(std::move(Movie)), FContext(std::make_shared<TSwfRunContext>()) {
  if (!FMovie) throw std::invalid_argument("TSwfTimeline needs a movie");
  FContext->Movie = FMovie;
  FBackground = FirstBackground(*FMovie);
  FContext->Limits = Limits;
  FRoot = std::make_shared<TSwfClip>(FContext, FMovie->Frames, nullptr);
  FContext->BeginBatch();
  FRoot->Start();
  RunQueuedActions();
}

TSwfTimeline::~TSwfTimeline() = default;
TSwfTimeline::TSwfTimeline(TSwfTimeline&&) noexcept = default;
TSwfTimeline& TSwfTimeline::operator=(TSwfTimeline&&) noexcept = default;

void TSwfTimeline::Play() { FRoot->Play(); }
void TSwfTimeline::Stop() { FRoot->Stop(); }
bool TSwfTimeline::Playing() const { return FRoot->Playing(); }
int32_t TSwfTimeline::CurrentFrame() const { return FRoot->CurrentFrame(); }
int32_t TSwfTimeline::FrameCount() const { return FRoot->FrameCount(); }

void TSwfTimeline::GotoFrame(int32_t Frame) {
  FContext->BeginBatch();
  FRoot->GotoFrame(Frame);
  RunQueuedActions();
}

bool TSwfTimeline::GotoLabel(const std::string& Label) {
  FContext->BeginBatch();
  const bool Found = FRoot->GotoLabel(Label);
  RunQueuedActions();
  return Found;
}

void TSwfTimeline::Advance() {
  // The step number rises before the tree advances. Clips placed during this call therefore carry
  // the new step as their birth step and first move on the next Advance.
  ++FContext->Step;
  FContext->BeginBatch();
  FRoot->AdvanceTree();
  RunQueuedActions();
}

uint64_t TSwfTimeline::Changes() const { return FContext->Changes; }

const TSwfCharacter* TSwfTimeline::Character(uint16_t Id) const { return FContext->Character(Id); }

TSwfColor TSwfTimeline::Background() const { return FBackground; }

TSwfQuality TSwfTimeline::Quality() const { return FContext->Quality; }

void TSwfTimeline::RunQueuedActions() { RunPendingActions(*FContext); }

}  // namespace kinora::swf
