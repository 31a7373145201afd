#pragma once
// The prompt service of a transmitter programmer's window: a modal message
// box with the message's icon and title, its buttons in Russian and the
// fixed text ("\r" in a text is a line break).
#include "core/PromptService.h"

class QWidget;

namespace tx {

class MessageBoxPrompt final : public suite::PromptService {
 public:
  explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override;

 private:
  QWidget* parent_;
};

}  // namespace tx
