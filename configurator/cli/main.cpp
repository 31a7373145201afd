// quellor-cli: inspect, edit, export and program configurations from scripts.
#include "QuellorCli.h"

#include "FactoryImageStore.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  // The report paints text, which needs a GUI application; no window is ever
  // shown, so it runs on the offscreen platform, with or without a display.
  const bool paints = argc > 1 && qstrcmp(argv[1], "report") == 0;
  if (paints) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::unique_ptr<QCoreApplication> app =
      paints ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Ostrivo"));
  QCoreApplication::setApplicationName(QStringLiteral("Quellor"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  const quellor::FirmwareImageStore images;
  quellor::QuellorCli cli(out, err, images);
  const int status = cli.run(QCoreApplication::arguments().mid(1));
  out.flush();
  err.flush();
  return status;
}
