#include "SettingsMenu.h"

#include "ConnectionCheckDialog.h"

#include <QAction>
#include <QMenu>

namespace tx {

QMenu* makeSettingsMenu(QWidget* window, PortMenuHooks port) {
  auto* menu = new QMenu(QStringLiteral("Настройка"), window);
  menu->setObjectName(QStringLiteral("mnuSetting"));
  menu->setToolTipsVisible(true);

  QAction* choosePort = menu->addAction(QStringLiteral("Порт программатора…"));
  choosePort->setObjectName(QStringLiteral("mnuProgrammerPort"));
  const auto showLock = [choosePort, lockedReason = port.lockedReason] {
    const QString reason = lockedReason ? lockedReason() : QString();
    choosePort->setEnabled(reason.isEmpty());
    choosePort->setToolTip(reason.isEmpty() ? QStringLiteral("Выбрать порт, к которому подключён программатор")
                                            : reason);
  };
  showLock();
  QObject::connect(menu, &QMenu::aboutToShow, menu, showLock);
  // The menu receives the click: the window disconnects its controls from itself
  // while it shows a new object.
  if (port.choose) QObject::connect(choosePort, &QAction::triggered, menu, port.choose);

  QAction* check = menu->addAction(QStringLiteral("Проверка подключения…"));
  check->setObjectName(QStringLiteral("mnuConnectionCheck"));
  QObject::connect(check, &QAction::triggered, menu, [window] { suite::connection::showConnectionCheck(window); });
  return menu;
}

}  // namespace tx
