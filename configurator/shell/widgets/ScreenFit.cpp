#include "ScreenFit.h"

#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quellor {

namespace {

// A title bar and thin borders, for a window that has no frame yet.
constexpr QMargins kExpectedFrame(4, 32, 4, 4);

QScreen* screenAt(std::optional<QPoint> point) {
  QScreen* screen = point ? QGuiApplication::screenAt(*point) : nullptr;
  return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QMargins windowFrame(const QWidget& window) {
  if (window.isVisible() && window.windowHandle()) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!frame.isNull()) return frame;
  }
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint) || window.windowType() == Qt::SplashScreen) return {};
  return kExpectedFrame;
}

QRect availableArea(std::optional<QPoint> point) {
  const QScreen* screen = screenAt(point);
  return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

void placeOnScreen(QWidget& window, QSize wanted, std::optional<QPoint> centre) {
  if (!centre) {
    if (const QWidget* parent = window.parentWidget()) centre = parent->window()->frameGeometry().center();
  }
  if (QLayout* layout = window.layout()) layout->activate();  // its minimum size, from the layout
  const QRect area = availableArea(centre);
  const QMargins frame = windowFrame(window);
  const QRect placed = placeWindow(wanted, centre ? *centre : area.center(), area, frame);
  // A minimum larger than the screen would push the window past its edge.
  window.setMinimumSize(window.minimumSize().boundedTo(placed.size()));
  window.resize(placed.size());
  // A window's position is that of its frame.
  window.move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace quellor
