#include "SpinRangeGuard.h"

#include "core/PromptService.h"

#include <QEvent>
#include <QSpinBox>
#include <QTimer>

namespace tx {

SpinRangeGuard::SpinRangeGuard(suite::PromptService& prompt, QObject* parent) : QObject(parent), prompt_(prompt) {}

void SpinRangeGuard::watch(QSpinBox* box) { box->installEventFilter(this); }

QString SpinRangeGuard::rangeMessage(const QSpinBox& box) {
  return QStringLiteral("Неверное значение поля.\rВведите число от %1 до %2.").arg(box.minimum()).arg(box.maximum());
}

bool SpinRangeGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || telling_) return QObject::eventFilter(watched, event);
  auto* box = qobject_cast<QSpinBox*>(watched);
  if (!box || box->hasAcceptableInput()) return QObject::eventFilter(watched, event);
  // Told as the box leaves; on leaving it puts its last valid value back.
  telling_ = true;
  prompt_.error(rangeMessage(*box));
  telling_ = false;
  QTimer::singleShot(0, box, [box] {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  });
  return QObject::eventFilter(watched, event);
}

}  // namespace tx
