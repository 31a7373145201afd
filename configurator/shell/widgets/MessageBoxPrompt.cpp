#include "MessageBoxPrompt.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace quellor {

QString withLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

suite::MessageButton MessageBoxPrompt::show(suite::MessageType type, const QString& text,
                                            suite::MessageButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = QStringLiteral("Информация");
  switch (type) {
    case suite::MessageType::Error: icon = QMessageBox::Critical; title = QStringLiteral("Ошибка"); break;
    case suite::MessageType::Warning: icon = QMessageBox::Warning; title = QStringLiteral("Предупреждение"); break;
    case suite::MessageType::Confirmation: icon = QMessageBox::Question; title = QStringLiteral("Подтверждение"); break;
    case suite::MessageType::Information: break;
  }
  QMessageBox box(icon, title, withLineBreaks(text), QMessageBox::NoButton, parent_);
  static const std::pair<suite::MessageButton, QString> kButtons[] = {
      {suite::Yes, QStringLiteral("Да")},         {suite::No, QStringLiteral("Нет")},
      {suite::Ok, QStringLiteral("OK")},          {suite::Cancel, QStringLiteral("Отмена")},
      {suite::Abort, QStringLiteral("Прервать")}, {suite::Retry, QStringLiteral("Повтор")},
      {suite::Ignore, QStringLiteral("Пропустить")},
  };
  std::vector<std::pair<QAbstractButton*, suite::MessageButton>> added;
  for (const auto& [button, caption] : kButtons) {
    if (!(buttons & button)) continue;
    const QMessageBox::ButtonRole role = button == suite::Cancel || button == suite::No ? QMessageBox::RejectRole
                                         : button == suite::Abort                      ? QMessageBox::DestructiveRole
                                                                                       : QMessageBox::AcceptRole;
    added.emplace_back(box.addButton(caption, role), button);
  }
  if (added.empty()) added.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), suite::Ok);
  box.setDefaultButton(qobject_cast<QPushButton*>(added.front().first));
  // Escape (or closing the box) answers Cancel where it is offered, else No,
  // else the only button there is.
  for (suite::MessageButton escape : {suite::Cancel, suite::No, suite::Ok})
    for (const auto& [widget, button] : added)
      if (button == escape && !box.escapeButton()) box.setEscapeButton(widget);
  box.exec();
  for (const auto& [widget, button] : added)
    if (box.clickedButton() == widget) return button;
  return (buttons & suite::Cancel) ? suite::Cancel : suite::firstButtonOf(buttons);
}

}  // namespace quellor
