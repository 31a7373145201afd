#include "AboutWindow.h"

#include "AboutTexts.h"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace tx {
namespace {

QFont arialCyr(int pointSize, bool bold) {
  // "Arial Cyr" is the Windows name of Arial with its Cyrillic letters; on
  // Linux the same metrics come from one of these.
  static const bool substituted = [] {
    QFont::insertSubstitutions(QStringLiteral("Arial Cyr"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    return true;
  }();
  (void)substituted;
  QFont font(QStringLiteral("Arial Cyr"), pointSize, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Text with a dark outline, readable on any colour of the plasma.
void drawOutlined(QPainter& p, const QRect& box, const QString& text, const QFont& font) {
  QPainterPath path;
  const QFontMetrics metrics(font);
  const int x = box.left() + (box.width() - metrics.horizontalAdvance(text)) / 2;
  path.addText(x, box.top() + metrics.ascent(), font, text);
  p.setPen(QPen(QColor(0, 0, 0, 200), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.fillPath(path, Qt::white);
}

}  // namespace

AboutWindow::AboutWindow(const QString& caption, const QString& version)
    : QWidget(nullptr, Qt::Window), caption_(caption), version_(version) {
  setObjectName(QStringLiteral("AboutNuvik"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QStringLiteral("About \"Nuvik\""));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  resize(580, 450);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, &AboutWindow::nextFrame);
}

void AboutWindow::followVisibility() {
  // A hidden or minimised window costs no processor time.
  if (isVisible() && !isMinimized())
    timer_.start();
  else
    timer_.stop();
}

void AboutWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followVisibility();
}

void AboutWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

void AboutWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) followVisibility();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AboutWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The next frame fills the new size.
  frame_ = QImage(size(), QImage::Format_RGB32);
  frame_.fill(Qt::black);
  drawTexts();
}

void AboutWindow::nextFrame() {
  if (frame_.size() != size()) frame_ = QImage(size(), QImage::Format_RGB32);
  plasma_.renderFrame(reinterpret_cast<std::uint32_t*>(frame_.bits()), frame_.width(), frame_.height(),
                      static_cast<int>(frame_.bytesPerLine()));
  ++frames_;
  update();
}

void AboutWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, frame_);
  p.drawImage(0, 0, texts_);
}

void AboutWindow::drawTexts() {
  texts_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  texts_.fill(Qt::transparent);
  QPainter p(&texts_);
  p.setRenderHint(QPainter::Antialiasing);
  const QStringList lines = aboutLines();
  const int w = width();
  int y = height() / 6;
  const auto line = [&](const QString& text, const QFont& font, int gap) {
    drawOutlined(p, QRect(0, y, w, QFontMetrics(font).height()), text, font);
    y += QFontMetrics(font).height() + gap;
  };
  line(caption_, arialCyr(22, true), 6);
  if (!version_.isEmpty()) line(QStringLiteral("Версия %1").arg(version_), arialCyr(14, true), 18);
  line(lines.value(0), arialCyr(14, false), 6);
  line(lines.value(1), arialCyr(10, false), 30);
  line(lines.value(2), arialCyr(26, true), 6);
  y = height() - QFontMetrics(arialCyr(9, false)).height() - 14;
  line(lines.value(3), arialCyr(9, false), 0);
}

}  // namespace tx
