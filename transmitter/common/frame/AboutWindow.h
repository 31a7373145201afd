#pragma once
// The About window of the transmitter programmers (F1): a separate top-level
// window without a parent, titled About "Nuvik", 580 by 450 pixels, centred
// on the desktop, sizable and maximizable. It shows the plasma animation,
// one frame every 10 ms, with the program's caption, version and our own
// texts drawn over it in "Arial Cyr" (or the nearest font the system has).
#include "PlasmaEffect.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tx {

class AboutWindow final : public QWidget {
  Q_OBJECT
 public:
  // caption: the program's product caption; version: "2.0.0" or empty.
  AboutWindow(const QString& caption, const QString& version);

  static constexpr int kFrameMs = 10;
  const PlasmaEffect& plasma() const { return plasma_; }
  const QImage& frame() const { return frame_; }
  int framesDrawn() const { return frames_; }
  // One frame: the plasma moves on and the window is repainted.
  void nextFrame();
  // The plasma runs only while the window can be seen.
  bool animating() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // Escape closes the window
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The texts, drawn once per size into a transparent layer.
  void drawTexts();
  void followVisibility();

  QString caption_;
  QString version_;
  PlasmaEffect plasma_;
  QImage frame_;
  QImage texts_;
  QTimer timer_;
  int frames_ = 0;
};

}  // namespace tx
