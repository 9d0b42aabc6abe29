/*
 * TMpvClip turns the engine player's loaded and ended callbacks into deferred reports. Every
 * report goes through Deliver, which queues it on the event loop tagged with the current serial;
 * Open bumps the serial, so reports of replaced media are dropped. FWantPlay, FInEngine, FOpened
 * and FPlaying track what was asked and what the engine holds, so each start and stop is reported
 * once. TMpvClipWidget fills itself black and keeps the optional video surface sized to the
 * widget.
 */
#include "MpvClip.h"

#include <QMetaObject>
#include <QPalette>

namespace kinora {

TMpvClip::TMpvClip(std::string InstanceName, TMpvSurface* Surface, QObject* Parent)
    : QObject(Parent), FPlayer(std::move(InstanceName), Surface) {
  FPlayer.OnLoaded = [this](int32_t Width, int32_t Height) { HandleLoaded(Width, Height); };
  FPlayer.OnEnded = [this](TMpvEnd Reason, const std::string& Message) { HandleEnded(Reason, Message); };
}

void TMpvClip::Deliver(std::function<void()> Report) {
  const uint64_t Serial = FSerial;
  QMetaObject::invokeMethod(
      this,
      [this, Serial, Report = std::move(Report)] {
        // The serial is compared when the queued call runs, not when it is queued, so an Open in
        // between makes the report stale and it is dropped.
        if (Serial == FSerial) Report();
      },
      Qt::QueuedConnection);
}

void TMpvClip::Open(const TMediaSource& Source, bool Play) {
  ++FSerial;
  FSource = Source;
  FOpened = false;
  FPlaying = false;
  FWantPlay = Play;
  FInEngine = !Source.Empty();
  if (Source.Empty())
    FPlayer.Stop();
  else
    FPlayer.Load(Source, !Play);
}

void TMpvClip::Play() {
  if (FSource.Empty()) return;
  FWantPlay = true;
  if (!FInEngine) {
    // Loaded again, the media may fail this time (the file went away): that
    // is reported like media that never opened.
    FInEngine = true;
    FOpened = false;
    FPlayer.Load(FSource, false);
    return;
  }
  FPlayer.SetPause(false);
  // Unpausing media still loading starts nothing here; HandleLoaded starts playing once they load,
  // because FWantPlay is set.
  if (FPlayer.Loaded()) StartPlaying();
}

void TMpvClip::Stop() {
  FWantPlay = false;
  if (FInEngine) FPlayer.Stop();
  FInEngine = false;
  if (!FPlaying) return;
  FPlaying = false;
  Deliver([this] {
    if (OnStopped) OnStopped();
  });
}

void TMpvClip::StartPlaying() {
  if (FPlaying) return;
  FPlaying = true;
  FPlayer.Log("playing", "");
  Deliver([this] {
    if (OnPlaying) OnPlaying();
  });
}

void TMpvClip::HandleLoaded(int32_t Width, int32_t Height) {
  FOpened = true;
  Deliver([this, Width, Height] {
    if (OnOpened) OnOpened(Width, Height);
  });
  if (FWantPlay) StartPlaying();
}

void TMpvClip::HandleEnded(TMpvEnd Reason, const std::string& Message) {
  FInEngine = false;
  // Media that never opened report only an error; any other end before opening, such as a stop,
  // reports nothing.
  if (!FOpened) {
    if (Reason != TMpvEnd::Error) return;
    Deliver([this, Message] {
      if (OnError) OnError(Message);
    });
    return;
  }
  if (!FPlaying) return;
  FPlaying = false;
  Deliver([this] {
    if (OnStopped) OnStopped();
  });
}

TMpvClipWidget::TMpvClipWidget(QWidget* Parent, std::string InstanceName, bool ShowsVideo) : QWidget(Parent) {
  QPalette Black = palette();
  Black.setColor(QPalette::Window, Qt::black);
  setPalette(Black);
  setAutoFillBackground(true);
  if (ShowsVideo) {
    FSurface = MakeMpvSurface(this);
    FSurface->Widget()->setGeometry(rect());
  }
  FClip = std::make_unique<TMpvClip>(std::move(InstanceName), FSurface.get());
}

TMpvClipWidget::~TMpvClipWidget() = default;

void TMpvClipWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (FSurface != nullptr && FSurface->Widget() != nullptr) FSurface->Widget()->setGeometry(rect());
}

}  // namespace kinora
