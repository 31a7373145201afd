#include "FrameFeedback.h"

#include <QLabel>
#include <QProgressBar>

namespace tx {

void FrameFeedback::setStatusText(const QString& text) { status_->setText(text); }

void FrameFeedback::setStatusColour(StatusColour colour) {
  colour_ = colour;
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, colour == StatusColour::Green ? QColor(0, 128, 0) : QColor(Qt::red));
  status_->setPalette(palette);
}

void FrameFeedback::setCursorShape(CursorShape shape) {
  switch (shape) {
    case CursorShape::Default: window_->unsetCursor(); break;
    case CursorShape::HourGlass: window_->setCursor(Qt::WaitCursor); break;
    case CursorShape::QuestionArrow: window_->setCursor(Qt::WhatsThisCursor); break;
  }
}

void FrameFeedback::repaint() { status_->repaint(); }

void FrameFeedback::setProgressRange(int minimum, int maximum) { progress_->setRange(minimum, maximum); }

void FrameFeedback::setProgressPosition(int position) { progress_->setValue(position); }

}  // namespace tx
