#pragma once
// quellor-cli run in the test process: a scratch folder, the placeholder
// images built into the program, and what the command printed on each stream.
#include "QuellorCli.h"

#include "FactoryImageStore.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace quellor::test {

struct CliRunner {
  QTemporaryDir dir;
  const FirmwareImageStore images{{}, true};
  QString out, err;

  // The command's exit status; out and err hold what it printed.
  int run(const QStringList& args) {
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    QuellorCli cli(o, e, images);
    const int status = cli.run(args);
    o.flush();
    e.flush();
    return status;
  }
  QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace quellor::test
