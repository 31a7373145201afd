#pragma once
// The application settings of the configurator, set once in main() right
// after the application object exists.
#include "DataResources.h"
#include "core/ProgramStart.h"

#include <QApplication>

namespace quellor {

inline void setUpQuellorApplication() {
  QApplication::setOrganizationName(QStringLiteral("Ostrivo"));
  QApplication::setApplicationName(QStringLiteral("Quellor"));
  // No application display name: the platform would append it to every
  // window title ("Конфигуратор. Тарсель. a.tlc — Конфигуратор").
  // Qt's own dialogs (files, printing) and buttons in Russian.
  suite::installQtTranslations();
  initDataResources();
}

}  // namespace quellor
