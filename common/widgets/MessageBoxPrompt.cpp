/*
 * Shows a modal Qt message box for a message type, a text and a set of buttons, and returns the
 * button chosen. The type picks the icon and title. Buttons are added in a fixed order, with
 * Cancel and No in the reject role, and an empty set falls back to a single OK. The default comes
 * from defaultButtonOf, and the escape button is the first of Cancel, No and Ok that was added. If
 * the box closes without a matching button, the answer is Cancel, then No, then firstButtonOf.
 */
#include "widgets/MessageBoxPrompt.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace suite {

MessageButton MessageBoxPrompt::show(MessageType type, const QString& text,
                                            MessageButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = QStringLiteral("Информация");
  switch (type) {
    case MessageType::Error: icon = QMessageBox::Critical, title = QStringLiteral("Ошибка"); break;
    case MessageType::Warning: icon = QMessageBox::Warning, title = QStringLiteral("Предупреждение"); break;
    case MessageType::Confirmation: icon = QMessageBox::Question, title = QStringLiteral("Подтверждение"); break;
    case MessageType::Information: break;
  }
  QMessageBox box(icon, title, withLineBreaks(text), QMessageBox::NoButton, parent_);
  static const std::pair<MessageButton, const char16_t*> kButtons[] = {
      {Yes, u"Да"},           {No, u"Нет"},        {Ok, u"OK"},
      {Cancel, u"Отмена"},    {Abort, u"Прервать"}, {Retry, u"Повтор"},
      {Ignore, u"Пропустить"},
  };
  std::vector<std::pair<QAbstractButton*, MessageButton>> added;
  for (const auto& [button, caption] : kButtons) {
    if (!(buttons & button)) continue;
    const QMessageBox::ButtonRole role =
        button == Cancel || button == No ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    added.emplace_back(box.addButton(QString::fromUtf16(caption), role), button);
  }
  if (added.empty()) added.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), Ok);
  // The first added button is the default unless defaultButtonOf names one that was actually
  // added.
  QAbstractButton* defaultWidget = added.front().first;
  for (const auto& [widget, button] : added)
    if (button == defaultButtonOf(buttons)) defaultWidget = widget;
  box.setDefaultButton(qobject_cast<QPushButton*>(defaultWidget));
  // Escape or closing the box answers No where it is offered (so a question
  // never goes on by accident), else the only button there is.
  for (MessageButton escape : {Cancel, No, Ok})
    for (const auto& [widget, button] : added)
      if (button == escape && !box.escapeButton()) box.setEscapeButton(widget);
  box.exec();
  for (const auto& [widget, button] : added)
    if (box.clickedButton() == widget) return button;
  // Reached when the box closed with no button clicked.
  if (buttons & Cancel) return Cancel;
  if (buttons & No) return No;
  return firstButtonOf(buttons);
}

}  // namespace suite
