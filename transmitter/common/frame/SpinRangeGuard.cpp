#include "SpinRangeGuard.h"

#include "core/PromptService.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTimer>

namespace tx {
namespace {

// The number a box held when its edit began.
constexpr const char* kNumberBefore = "numberBeforeEdit";

bool stepsOrCommits(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

SpinRangeGuard::SpinRangeGuard(suite::PromptService& prompt, QObject* parent) : QObject(parent), prompt_(prompt) {}

void SpinRangeGuard::watch(QSpinBox* box) {
  box->installEventFilter(this);
  box->setProperty(kNumberBefore, box->value());
  boxes_.emplace_back(box);
}

QString SpinRangeGuard::rangeMessage(const QSpinBox& box) {
  return QStringLiteral("Неверное значение поля.\rВведите число от %1 до %2.").arg(box.minimum()).arg(box.maximum());
}

bool SpinRangeGuard::allInRange() {
  for (const QPointer<QSpinBox>& box : boxes_) {
    if (box && !box->hasAcceptableInput()) {
      refuse(box, nullptr);
      return false;
    }
  }
  return true;
}

void SpinRangeGuard::refuse(QSpinBox* box, QWidget* clickedAway) {
  telling_ = true;
  prompt_.error(rangeMessage(*box));
  telling_ = false;
  // setValue() rewrites the text even when the number is the same.
  box->setValue(box->property(kNumberBefore).toInt());
  if (clickedAway && clickedAway != box && !box->isAncestorOf(clickedAway)) {
    dropPressOn_ = clickedAway;
    clickedAway->installEventFilter(this);
    // The press that moved the focus follows at once; nothing later is dropped.
    QTimer::singleShot(0, this, &SpinRangeGuard::stopDroppingPress);
  }
  QPointer<QSpinBox> back(box);
  QTimer::singleShot(0, box, [back] {
    if (!back) return;
    back->setFocus(Qt::OtherFocusReason);
    back->selectAll();
  });
}

void SpinRangeGuard::stopDroppingPress() {
  if (dropPressOn_) dropPressOn_->removeEventFilter(this);
  dropPressOn_ = nullptr;
}

bool SpinRangeGuard::eventFilter(QObject* watched, QEvent* event) {
  if (dropPressOn_ && watched == dropPressOn_) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      stopDroppingPress();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
  auto* box = qobject_cast<QSpinBox*>(watched);
  if (!box || telling_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      box->setProperty(kNumberBefore, box->value());
      break;
    case QEvent::FocusOut:
      if (!box->hasAcceptableInput()) {
        // Told as the box leaves; a click elsewhere that took the focus away does nothing more.
        const bool byMouse = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        refuse(box, byMouse ? QApplication::focusWidget() : nullptr);
      } else {
        box->setProperty(kNumberBefore, box->value());
      }
      break;
    case QEvent::KeyPress:
      if (stepsOrCommits(*static_cast<QKeyEvent*>(event))) {
        if (!box->hasAcceptableInput()) {
          refuse(box, nullptr);
          return true;
        }
        box->setProperty(kNumberBefore, box->value());
      }
      break;
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The box's arrows and the wheel step from the number it holds.
      if (!box->hasAcceptableInput()) {
        refuse(box, nullptr);
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tx
