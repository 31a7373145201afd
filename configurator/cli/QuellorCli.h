#pragma once
// quellor-cli: configurations from scripts. Commands in Latin, messages in
// Russian; the same core as the window (catalogue, builders, inspector).
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace quellor {

class FactoryImageStore;
class OpenedConfiguration;
class StreamPrompt;

// Exit statuses of the command line.
enum CliStatus { kCliOk = 0, kCliFailed = 1, kCliUsage = 2 };

class QuellorCli {
 public:
  QuellorCli(QTextStream& out, QTextStream& err, const FactoryImageStore& images);

  // args: the arguments after the program name.
  int run(const QStringList& args);

 private:
  int models();
  int create(const QStringList& args);
  int show(const QStringList& args);
  int set(const QStringList& args);
  int exportImage(const QStringList& args);
  int program(const QStringList& args);
  int usage(const QString& message);
  bool wantsHelp(const QStringList& args, const char* command);

  QTextStream& out_;
  QTextStream& err_;
  const FactoryImageStore& images_;
};

}  // namespace quellor
