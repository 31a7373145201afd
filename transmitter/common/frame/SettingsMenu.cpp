#include "SettingsMenu.h"

#include "ConnectionCheckDialog.h"

#include <QAction>
#include <QMenu>

namespace tx {

QMenu* makeSettingsMenu(QWidget* window) {
  auto* menu = new QMenu(QStringLiteral("Настройка"), window);
  menu->setObjectName(QStringLiteral("mnuSetting"));
  QAction* check = menu->addAction(QStringLiteral("Проверка подключения…"));
  check->setObjectName(QStringLiteral("mnuConnectionCheck"));
  // The menu receives the click: the window disconnects its controls from itself
  // while it shows a new object.
  QObject::connect(check, &QAction::triggered, menu, [window] { suite::connection::showConnectionCheck(window); });
  return menu;
}

}  // namespace tx
