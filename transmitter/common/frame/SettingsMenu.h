#pragma once
// The transmitter programmers' "Настройка" menu, opened by a right click on
// the window (the window has no menu bar): "Порт программатора…" chooses the
// port by name, "Проверка подключения…" shows the connection check, the
// same lines as quellor-cli check.
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace tx {

// "Порт программатора…": `choose` opens the choice; while `lockedReason`
// gives a text (the port is fixed for this run) the item is disabled and
// the text is its tooltip.
struct PortMenuHooks {
  std::function<void()> choose;
  std::function<QString()> lockedReason;
};

// Makes the menu as a child of `window` ("mnuSetting", its items
// "mnuProgrammerPort" and "mnuConnectionCheck").
QMenu* makeSettingsMenu(QWidget* window, PortMenuHooks port);

}  // namespace tx
