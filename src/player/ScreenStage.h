#pragma once
// The stage of a screen saver run: the whole of one screen (the primary one
// unless told otherwise), owned by the show. Follows the screen's geometry.

#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include "Stage.h"

namespace kinora {

class TScreenStage : public TStage {
 public:
  explicit TScreenStage(QScreen* Screen = nullptr);
  ~TScreenStage() override;
  TScreenStage(const TScreenStage&) = delete;
  TScreenStage& operator=(const TScreenStage&) = delete;

  TScreenSize Size() const override;
  TPoint Origin() const override;
  bool OwnsScreen() const override { return true; }

 private:
  QPointer<QScreen> FScreen;
  QMetaObject::Connection FGeometryChanged;
};

}  // namespace kinora
