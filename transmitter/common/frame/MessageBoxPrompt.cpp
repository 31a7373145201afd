#include "MessageBoxPrompt.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace tx {
namespace {

QString withLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

suite::MessageButton MessageBoxPrompt::show(suite::MessageType type, const QString& text,
                                            suite::MessageButtons buttons) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = QStringLiteral("Информация");
  switch (type) {
    case suite::MessageType::Error: icon = QMessageBox::Critical, title = QStringLiteral("Ошибка"); break;
    case suite::MessageType::Warning: icon = QMessageBox::Warning, title = QStringLiteral("Предупреждение"); break;
    case suite::MessageType::Confirmation: icon = QMessageBox::Question, title = QStringLiteral("Подтверждение"); break;
    case suite::MessageType::Information: break;
  }
  QMessageBox box(icon, title, withLineBreaks(text), QMessageBox::NoButton, parent_);
  static const std::pair<suite::MessageButton, const char16_t*> kButtons[] = {
      {suite::Yes, u"Да"},           {suite::No, u"Нет"},        {suite::Ok, u"OK"},
      {suite::Cancel, u"Отмена"},    {suite::Abort, u"Прервать"}, {suite::Retry, u"Повтор"},
      {suite::Ignore, u"Пропустить"},
  };
  std::vector<std::pair<QAbstractButton*, suite::MessageButton>> added;
  for (const auto& [button, caption] : kButtons) {
    if (!(buttons & button)) continue;
    const QMessageBox::ButtonRole role =
        button == suite::Cancel || button == suite::No ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    added.emplace_back(box.addButton(QString::fromUtf16(caption), role), button);
  }
  if (added.empty()) added.emplace_back(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), suite::Ok);
  box.setDefaultButton(qobject_cast<QPushButton*>(added.front().first));
  // Escape or closing the box answers No where it is offered (so a question
  // never goes on by accident), else the only button there is.
  for (suite::MessageButton escape : {suite::Cancel, suite::No, suite::Ok})
    for (const auto& [widget, button] : added)
      if (button == escape && !box.escapeButton()) box.setEscapeButton(widget);
  box.exec();
  for (const auto& [widget, button] : added)
    if (box.clickedButton() == widget) return button;
  if (buttons & suite::Cancel) return suite::Cancel;
  if (buttons & suite::No) return suite::No;
  return suite::firstButtonOf(buttons);
}

}  // namespace tx
