#pragma once
// quellor-cli run in the test process: a scratch folder, the placeholder
// images built into the program, and what the command printed on each stream.
#include "QuellorCli.h"

#include "FactoryImageStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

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

  // A new configuration of the class, saved under `name` in the scratch folder.
  QString create(const char* className, const QString& name) {
    const QString file = path(name);
    EXPECT_EQ(run({QStringLiteral("new"), QString::fromLatin1(className), QStringLiteral("-o"), file}), 0)
        << err.toStdString();
    return file;
  }
  int set(const QString& file, const QStringList& assignments) {
    return run(QStringList{QStringLiteral("set"), file} + assignments);
  }

  // What "show --json" gives as the row's value, the row found at any depth;
  // nothing when the file shows no such row.
  std::optional<QString> shown(const QString& file, const QString& row) {
    EXPECT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--json")}), 0) << err.toStdString();
    return find(QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("rows")).toArray(), row);
  }
  static std::optional<QString> find(const QJsonArray& rows, const QString& name) {
    for (const QJsonValue& v : rows) {
      const QJsonObject o = v.toObject();
      if (o.value(QStringLiteral("name")).toString() == name) return o.value(QStringLiteral("value")).toString();
      if (auto found = find(o.value(QStringLiteral("children")).toArray(), name)) return found;
    }
    return std::nullopt;
  }
};

}  // namespace quellor::test
