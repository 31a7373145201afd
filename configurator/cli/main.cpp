// quellor-cli: inspect, edit, export and program configurations from scripts.
#include "QuellorCli.h"

#include "FactoryImageStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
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
