/*
 * A group box that pairs two text labels with two LED pictures in a two-row grid; the pictures
 * share column 1 and swap rows according to `redInArming_`. Mouse releases on any of the four
 * widgets pass through the panel's event filter into `Image1Click`, which flips the flag, lays the
 * pictures out again through `place`, and then calls `swapped` if it is set. `setRedInArming`
 * moves the pictures without calling `swapped`, so showing a value never echoes it back.
 */
#include "zones/IndicatorPanel.h"

#include "ButtonGlyphs.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace tx {
namespace {
constexpr int kPictureSize = 20;
}

IndicatorPanel::IndicatorPanel(QWidget* parent) : QGroupBox(QStringLiteral("Индикатор"), parent) {
  setObjectName(QStringLiteral("IndicatorGroup"));
  grid_ = new QGridLayout(this);
  armingLabel_ = new QLabel(QStringLiteral("Постан."), this);
  disarmingLabel_ = new QLabel(QStringLiteral("Снятие"), this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ledPicture(QColor(230, 20, 20), kPictureSize));
  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(ledPicture(QColor(20, 200, 40), kPictureSize));
  grid_->addWidget(armingLabel_, 0, 0);
  grid_->addWidget(disarmingLabel_, 1, 0);
  // The casts give the initializer list one element type; each of the four widgets gets this panel
  // as its event filter.
  for (QWidget* w : {static_cast<QWidget*>(armingLabel_), static_cast<QWidget*>(disarmingLabel_),
                     static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2)}) {
    w->installEventFilter(this);
    w->setCursor(Qt::PointingHandCursor);
  }
  setToolTip(QStringLiteral("Щелчок меняет цвета местами"));
  place();
}

void IndicatorPanel::place() {
  // Both pictures are taken out before being added again, so each ends in its new cell; with
  // `redInArming_` false, Image1 goes to row 1 ("Снятие") and Image2 to row 0.
  grid_->removeWidget(Image1);
  grid_->removeWidget(Image2);
  grid_->addWidget(Image1, redInArming_ ? 0 : 1, 1, Qt::AlignCenter);
  grid_->addWidget(Image2, redInArming_ ? 1 : 0, 1, Qt::AlignCenter);
}

void IndicatorPanel::Image1Click() {
  setRedInArming(!redInArming_);
  if (swapped) swapped(redInArming_);
}

void IndicatorPanel::setRedInArming(bool red) {
  // An unchanged value returns at once, without laying the grid out again.
  if (red == redInArming_) return;
  redInArming_ = red;
  place();
}

bool IndicatorPanel::eventFilter(QObject* watched, QEvent* event) {
  // A release of any mouse button on a watched widget swaps the pictures; returning true keeps the
  // release from reaching that widget.
  if (event->type() == QEvent::MouseButtonRelease) {
    Image1Click();
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace tx
