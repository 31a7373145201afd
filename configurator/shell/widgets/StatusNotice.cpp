#include "StatusNotice.h"

#include <QPainter>
#include <QStyle>

namespace quellor {

StatusNotice::StatusNotice(QWidget* parent) : QLabel(parent) {}

QSize StatusNotice::minimumSizeHint() const {
  // As narrow as the bar needs it; the width for the whole text is its
  // size hint.
  return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

QString StatusNotice::shownText() const {
  const int room = contentsRect().width() - 2 * margin() - indent();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(room, 0));
}

void StatusNotice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shownText(), foregroundRole());
}

}  // namespace quellor
