#pragma once
// What the transmitter core shows on the form besides messages and the
// progress bar: the status panel (text and font colour, set separately), the
// mouse cursor, and "let the window repaint".
#include <QString>

#include <vector>

namespace tx {

enum class StatusColour { Red, Green };
enum class CursorShape { Default, HourGlass, QuestionArrow };

class FormFeedback {
 public:
  virtual ~FormFeedback() = default;
  virtual void setStatusText(const QString& text) = 0;
  virtual void setStatusColour(StatusColour colour) = 0;
  virtual void setCursorShape(CursorShape shape) = 0;
  virtual void repaint() = 0;
};

class NullFeedback final : public FormFeedback {
 public:
  void setStatusText(const QString&) override {}
  void setStatusColour(StatusColour) override {}
  void setCursorShape(CursorShape) override {}
  void repaint() override {}
};

// Keeps the current state and the order of changes, for tests and tools.
class RecordingFeedback final : public FormFeedback {
 public:
  void setStatusText(const QString& text) override {
    text_ = text;
    history_.push_back(QStringLiteral("text:") + text);
  }
  void setStatusColour(StatusColour colour) override {
    colour_ = colour;
    history_.push_back(colour == StatusColour::Red ? QStringLiteral("colour:red") : QStringLiteral("colour:green"));
  }
  void setCursorShape(CursorShape shape) override { cursor_ = shape; }
  void repaint() override { ++repaints_; }

  const QString& statusText() const { return text_; }
  StatusColour statusColour() const { return colour_; }
  CursorShape cursor() const { return cursor_; }
  int repaints() const { return repaints_; }
  const std::vector<QString>& history() const { return history_; }

 private:
  QString text_;
  StatusColour colour_ = StatusColour::Red;
  CursorShape cursor_ = CursorShape::Default;
  int repaints_ = 0;
  std::vector<QString> history_;
};

}  // namespace tx
