#pragma once
// The transmitter programmers' "Настройка" menu, opened by a right click on
// the window (the window has no menu bar): "Проверка подключения…" shows the
// connection check, the same lines as quellor-cli check.
class QMenu;
class QWidget;

namespace tx {

// Makes the menu as a child of `window` ("mnuSetting", its item "mnuConnectionCheck").
QMenu* makeSettingsMenu(QWidget* window);

}  // namespace tx
