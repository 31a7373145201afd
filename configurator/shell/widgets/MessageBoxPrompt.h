#pragma once
// The prompt service of the window: a modal message box with the message's
// type, its buttons and its text ("\r" in a text is a line break).
#include "core/PromptService.h"

class QWidget;

namespace quellor {

class MessageBoxPrompt final : public suite::PromptService {
 public:
  explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  suite::MessageButton show(suite::MessageType type, const QString& text, suite::MessageButtons buttons) override;

 private:
  QWidget* parent_;
};

// "\r\n" and "\r" become "\n".
QString withLineBreaks(QString text);

}  // namespace quellor
