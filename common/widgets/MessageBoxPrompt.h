#pragma once
// The prompt service of the windows: a modal message box with the message's
// icon and title, its buttons in Russian and the fixed text ("\r" in a text
// is a line break).
#include "core/PromptService.h"

class QWidget;

namespace suite {

class MessageBoxPrompt final : public PromptService {
 public:
  explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override;

 private:
  QWidget* parent_;
};

}  // namespace suite
