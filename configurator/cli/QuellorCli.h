#pragma once
// quellor-cli: configurations from scripts. Commands in Latin, messages in
// Russian; the same core as the window (catalogue, builders, inspector).
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace quellor {

class FactoryImageStore;
class OpenedConfiguration;
class StreamPrompt;
class TDevices;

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
  int series(const QStringList& args);
  int usage(const QString& message);
  // The configuration in a file, loaded as the window loads it; nothing
  // (after saying why) when it cannot be.
  std::unique_ptr<OpenedConfiguration> open(const QString& fileName, StreamPrompt& prompt);
  // Saves in place; the status of the command.
  int save(TDevices& device);
  bool wantsHelp(const QStringList& args, const char* command);

  QTextStream& out_;
  QTextStream& err_;
  const FactoryImageStore& images_;
};

}  // namespace quellor
