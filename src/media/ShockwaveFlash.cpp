#include "ShockwaveFlash.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>

#include "media/swf/SwfFile.h"
#include "media/swf/SwfParser.h"
#include "package/FileStream.h"

namespace kinora {

namespace {

// Faster than any screen shows is wasted work; the file's slowest rate is
// one frame in 256 seconds.
constexpr double kMaxFrameRate = 120, kMinFrameRate = 1.0 / 256;
// As much as a movie file may hold before decompression.
constexpr uint64_t kMaxMovieBytes = swf::TSwfLimits{}.MaxUncompressedBytes + swf::kSwfFileHeaderSize;

// A movie kept inside a package: only its own bytes are read, where they lie.
std::vector<uint8_t> ReadRange(const std::string& Path, uint64_t Offset, uint64_t Size) {
  if (Size > kMaxMovieBytes) throw swf::ESwfError("the movie is too large");
  const TFileStream In(Path, TFileStream::fmOpenRead);
  std::vector<uint8_t> Bytes(static_cast<size_t>(Size));
  Bytes.resize(In.ReadAt(Offset, Bytes.data(), Bytes.size()));
  return Bytes;
}

double FramePeriod(double FrameRate) {
  if (!std::isfinite(FrameRate) || FrameRate <= 0) FrameRate = 12;
  return 1000.0 / std::clamp(FrameRate, kMinFrameRate, kMaxFrameRate);
}

}  // namespace

TShockwaveFlash::TShockwaveFlash(QWidget* Parent) : QWidget(Parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  FClock.setTimerType(Qt::PreciseTimer);
  FClock.setSingleShot(true);
  QObject::connect(&FClock, &QTimer::timeout, this, [this] { Tick(); });
}

TShockwaveFlash::~TShockwaveFlash() = default;

void TShockwaveFlash::SetMovie(const std::string& Path) {
  SetMovie(Path.empty() ? TMediaSource::None() : TMediaSource::File(Path));
}

void TShockwaveFlash::SetMovie(const TMediaSource& Source) {
  using TKind = TMediaSource::TKind;
  switch (Source.Kind) {
    case TKind::mkNone:
      Unload();
      FMovie.clear();
      return;
    case TKind::mkFile: return Load(Source.Path, [&] { return swf::LoadSwfFile(Source.Path); });
    case TKind::mkRange:
      return Load(Source.Name.empty() ? Source.Path : Source.Name,
                  [&] { return swf::ParseSwf(ReadRange(Source.Path, Source.Offset, Source.Size)); });
    case TKind::mkAddress:
      return Load(Source.Path, []() -> swf::TSwfMovie { throw swf::ESwfError("movies are not fetched from the web"); });
  }
}

void TShockwaveFlash::Load(const std::string& Name, const std::function<swf::TSwfMovie()>& Read) {
  Unload();
  FMovie = Name;
  try {
    auto Movie = std::make_shared<const swf::TSwfMovie>(Read());
    FTimeline = std::make_unique<swf::TSwfTimeline>(Movie);
    if (!Movie->Complete) {
      FError = "the movie is damaged";
      if (!Movie->Warnings.empty()) FError += ": " + Movie->Warnings.front();
    }
  } catch (const std::exception& E) {
    FTimeline.reset();
    FError = E.what();
    if (FError.empty()) FError = "the movie cannot be loaded";
    ReportError();
    return;
  }
  Started();
}

void TShockwaveFlash::Started() {
  FFramePeriod = FramePeriod(FTimeline->Movie()->FrameRate);
  FReadyState = FError.empty() ? kReadyStateComplete : 3;
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  StartClock();
  update();
  if (FReadyState == kReadyStateComplete) ReportReadyState(kReadyStateComplete);
}

void TShockwaveFlash::Unload() {
  ++FLoadCount;
  FClock.stop();
  FTimeline.reset();
  FRenderer.Clear();
  FError.clear();
  FReadyState = 0;
  setAttribute(Qt::WA_OpaquePaintEvent, FBackgroundColor >= 0);
  update();
}

void TShockwaveFlash::StartClock() {
  FElapsed.start();
  FNextDue = FFramePeriod;
  FClock.start(static_cast<int>(std::ceil(FFramePeriod)));
}

void TShockwaveFlash::Tick() {
  if (!FTimeline) return;
  const uint64_t Before = FTimeline->Changes();
  FTimeline->Advance();
  // A halted movie costs no painting.
  if (FTimeline->Changes() != Before) update();
  // Due times add up exactly, so rounding to milliseconds does not drift;
  // after a stall the clock starts afresh instead of catching up in a burst.
  const double Now = static_cast<double>(FElapsed.elapsed());
  FNextDue += FFramePeriod;
  if (FNextDue < Now) FNextDue = Now + FFramePeriod;
  FClock.start(static_cast<int>(std::ceil(FNextDue - Now)));
}

void TShockwaveFlash::ReportReadyState(int32_t State) {
  const uint64_t Load = FLoadCount;
  // Queued: the owner hears of the load after SetMovie has returned, and
  // not at all when another movie replaced this one or the control is gone.
  QMetaObject::invokeMethod(
      this,
      [this, Load, State] {
        if (Load == FLoadCount && OnReadyStateChange) OnReadyStateChange(State);
      },
      Qt::QueuedConnection);
}

void TShockwaveFlash::ReportError() {
  const uint64_t Load = FLoadCount;
  QMetaObject::invokeMethod(
      this,
      [this, Load] {
        if (Load == FLoadCount && OnError) OnError(FError);
      },
      Qt::QueuedConnection);
}

void TShockwaveFlash::Play() {
  if (FTimeline) FTimeline->Play();
}

void TShockwaveFlash::Stop() {
  if (FTimeline) FTimeline->Stop();
}

bool TShockwaveFlash::Playing() const { return FTimeline && FTimeline->Playing(); }

void TShockwaveFlash::GotoFrame(int32_t Frame) {
  if (!FTimeline) return;
  FTimeline->GotoFrame(Frame);
  update();
}

int32_t TShockwaveFlash::CurrentFrame() const { return FTimeline ? FTimeline->CurrentFrame() : 0; }
int32_t TShockwaveFlash::TotalFrames() const { return FTimeline ? FTimeline->FrameCount() : 0; }

void TShockwaveFlash::SetBackgroundColor(int32_t Value) {
  FBackgroundColor = Value < 0 ? -1 : Value & 0xFFFFFF;
  setAttribute(Qt::WA_OpaquePaintEvent, FTimeline != nullptr || FBackgroundColor >= 0);
  update();
}

void TShockwaveFlash::SetMouseAllowed(bool Value) {
  FMouseAllowed = Value;
  setAttribute(Qt::WA_TransparentForMouseEvents, !Value);
}

void TShockwaveFlash::SetFocus() { setFocus(Qt::OtherFocusReason); }

// The default cursor of a control is the arrow, whatever its parent shows.
void TShockwaveFlash::SetCursor(int32_t Value) { setCursor(Value == kCursorNone ? Qt::BlankCursor : Qt::ArrowCursor); }

std::optional<QColor> TShockwaveFlash::BackgroundOverride() const {
  if (FBackgroundColor < 0) return std::nullopt;
  return QColor(FBackgroundColor & 0xFF, (FBackgroundColor >> 8) & 0xFF, (FBackgroundColor >> 16) & 0xFF);
}

void TShockwaveFlash::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  if (FTimeline)
    FRenderer.Render(Painter, *FTimeline, QRectF(rect()), BackgroundOverride());
  else if (const auto Color = BackgroundOverride())
    Painter.fillRect(rect(), *Color);
}

}  // namespace kinora
