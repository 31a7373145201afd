#include "ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace tx {
namespace {

constexpr int kSize = 32;  // drawn large, shown at 16 by the style

void drawWrite(QPainter& p) {
  // A chip with a green tick over it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(QRectF(6, 9, 20, 16), 2, 2);
  p.setBrush(QColor(180, 180, 180));
  for (int i = 0; i < 4; ++i) {
    p.drawRect(QRectF(8 + i * 5, 5, 2, 4));
    p.drawRect(QRectF(8 + i * 5, 25, 2, 4));
  }
  QPainterPath tick;
  tick.moveTo(9, 17);
  tick.lineTo(14, 22);
  tick.lineTo(25, 10);
  p.setPen(QPen(QColor(40, 200, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void drawSave(QPainter& p) {
  p.setPen(QPen(QColor(20, 40, 110), 1.5));
  p.setBrush(QColor(50, 90, 190));
  p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(9, 5, 14, 9));
  p.setBrush(QColor(30, 30, 30));
  p.drawRect(QRectF(10, 19, 12, 8));
}

void drawRestore(QPainter& p) {
  p.setPen(QPen(QColor(20, 140, 60), 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 270 * 16);
  QPainterPath head;
  head.moveTo(22, 2);
  head.lineTo(27, 11);
  head.lineTo(17, 11);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 140, 60));
  p.drawPath(head);
}

void drawPrint(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 10));
  p.setBrush(QColor(150, 150, 160));
  p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 20, 14, 9));
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(11, 23), QPointF(21, 23));
  p.drawLine(QPointF(11, 26), QPointF(19, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 200, 60));
  p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

void drawExit(QPainter& p) {
  // An open door with an arrow leaving it.
  p.setPen(QPen(QColor(90, 60, 30), 1.5));
  p.setBrush(QColor(200, 150, 90));
  p.drawRect(QRectF(5, 3, 14, 26));
  p.setBrush(QColor(140, 90, 40));
  QPolygonF door({QPointF(5, 3), QPointF(13, 7), QPointF(13, 29), QPointF(5, 29)});
  p.drawPolygon(door);
  p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(16, 16), QPointF(29, 16));
  p.drawLine(QPointF(24, 11), QPointF(29, 16));
  p.drawLine(QPointF(24, 21), QPointF(29, 16));
}

void drawCross(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 8), QPointF(24, 24));
  p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void drawClear(QPainter& p) {
  // A sheet being wiped.
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 18, 24));
  drawCross(p, QColor(210, 40, 40));
}

void drawEnter(QPainter& p) {
  // Keypad keys.
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(QColor(225, 225, 230));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p.drawRoundedRect(QRectF(4 + c * 9, 4 + r * 9, 7, 7), 1.5, 1.5);
}

}  // namespace

QIcon buttonGlyph(Glyph glyph) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case Glyph::Write: drawWrite(p); break;
    case Glyph::SaveToFile: drawSave(p); break;
    case Glyph::Restore: drawRestore(p); break;
    case Glyph::Print: drawPrint(p); break;
    case Glyph::Exit: drawExit(p); break;
    case Glyph::Clear: drawClear(p); break;
    case Glyph::Delete: drawCross(p, QColor(210, 40, 40)); break;
    case Glyph::Enter: drawEnter(p); break;
  }
  p.end();
  return QIcon(pixmap);
}

QPixmap ledPicture(const QColor& colour, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body(1.5, 1.5, size - 3.0, size - 3.0);
  QRadialGradient glow(body.center() - QPointF(size * 0.15, size * 0.15), size * 0.6);
  glow.setColorAt(0.0, colour.lighter(190));
  glow.setColorAt(0.45, colour);
  glow.setColorAt(1.0, colour.darker(220));
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(glow);
  p.drawEllipse(body);
  return pixmap;
}

}  // namespace tx
