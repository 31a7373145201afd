#pragma once
// The prompt service: the one way core code talks to the user. The window
// shows a modal message box; tests and command-line tools record the texts
// and answer from a script.
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace suite {

enum class MessageType { Error, Warning, Information, Confirmation };

// Buttons are bit flags so that a message can offer a set of them.
enum MessageButton : unsigned {
  NoButton = 0,
  Ok = 1u << 0,
  Cancel = 1u << 1,
  Yes = 1u << 2,
  No = 1u << 3,
  Abort = 1u << 4,
  Retry = 1u << 5,
  Ignore = 1u << 6,
};
using MessageButtons = unsigned;

// The button that Enter presses is the first one offered, unless the set
// names another with defaultIs(): a question whose "yes" does harm makes its
// safe answer the default, e.g. Ok | Cancel | defaultIs(Cancel).
inline constexpr unsigned kDefaultButtonShift = 16;
constexpr MessageButtons defaultIs(MessageButton button) { return MessageButtons{button} << kDefaultButtonShift; }

class PromptService {
 public:
  virtual ~PromptService() = default;
  // Shows text and returns the button pressed (one of buttons).
  virtual MessageButton show(MessageType type, const QString& text, MessageButtons buttons) = 0;

  void error(const QString& text) { show(MessageType::Error, text, Ok); }
  void warning(const QString& text) { show(MessageType::Warning, text, Ok); }
  void information(const QString& text) { show(MessageType::Information, text, Ok); }
};

// A message text for display: "\r\n" and "\r" become "\n".
QString withLineBreaks(QString text);

// The first button of a set in the order Ok, Yes, No, Cancel, Abort, Retry, Ignore.
MessageButton firstButtonOf(MessageButtons buttons);

// The button named by defaultIs() when it is offered, else NoButton.
MessageButton defaultButtonOf(MessageButtons buttons);

// Records every message and answers from a queue; with the queue empty it
// answers with the first button offered.
class RecordingPrompt final : public PromptService {
 public:
  struct Shown {
    MessageType type;
    QString text;
    MessageButtons buttons;
  };

  MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override;

  void queueAnswer(MessageButton answer) { answers_.push_back(answer); }
  const std::vector<Shown>& shown() const { return shown_; }
  QStringList texts() const;
  void clear() { shown_.clear(); }

 private:
  std::vector<Shown> shown_;
  std::deque<MessageButton> answers_;
};

}  // namespace suite
