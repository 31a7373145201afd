#pragma once
// The program's own manual: an HTML page carried inside the program, written
// into a private temporary folder at start and removed with it at exit.
#include <QString>
#include <QTemporaryDir>

namespace quellor {

class HelpManual {
 public:
  // Writes the manual; path() is empty when that was not possible.
  explicit HelpManual(const QString& resource = QStringLiteral(":/help/quellor.html"));
  QString path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace quellor
