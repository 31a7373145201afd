#include "ProgramStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace suite {

DisplayEnvironment DisplayEnvironment::current(const QStringList& arguments) {
  DisplayEnvironment environment{qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("QT_QPA_PLATFORM")};
  const qsizetype at = arguments.indexOf(QStringLiteral("-platform"));
  if (at >= 0 && at + 1 < arguments.size()) environment.platform = arguments.at(at + 1).toLocal8Bit();
  return environment;
}

bool displayAvailable(const DisplayEnvironment& environment) {
  // "xcb:wayland" lists platforms to try in turn; any one that can start will.
  const QList<QByteArray> platforms =
      environment.platform.isEmpty() ? QList<QByteArray>{"xcb", "wayland"} : environment.platform.split(';');
  for (QByteArray platform : platforms) {
    platform = platform.split(':').value(0).trimmed();
    if (platform.startsWith("xcb")) {
      if (!environment.display.isEmpty()) return true;
    } else if (platform.startsWith("wayland")) {
      if (!environment.waylandDisplay.isEmpty()) return true;
    } else if (!platform.isEmpty()) {
      return true;  // offscreen, minimal, vnc, eglfs, linuxfb: no display server needed
    }
  }
  return false;
}

QStringList argumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

std::optional<int> answerBeforeWindow(const QStringList& arguments, const ProgramFacts& facts,
                                      const DisplayEnvironment& environment, QTextStream& out, QTextStream& err) {
  const QStringList options = arguments.mid(1);
  if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
    out << facts.name << QStringLiteral(" — ") << facts.title << '\n'
        << QStringLiteral("Запуск:\n") << facts.usage;
    if (!facts.usage.endsWith(u'\n')) out << '\n';
    out << QStringLiteral("  --help                эта справка\n  --version             версия программы\n");
    if (!facts.keys.isEmpty()) {
      out << QStringLiteral("Клавиши в окне:\n") << facts.keys;
      if (!facts.keys.endsWith(u'\n')) out << '\n';
    }
    out.flush();
    return 0;
  }
  if (options.contains(QStringLiteral("--version"))) {
    out << facts.name;
    if (!facts.version.isEmpty()) out << ' ' << facts.version;
    out << QStringLiteral(" — ") << facts.title << '\n';
    out.flush();
    return 0;
  }
  if (!displayAvailable(environment)) {
    err << facts.name
        << QStringLiteral(": нет графического дисплея (не задана переменная DISPLAY или WAYLAND_DISPLAY); "
                          "запустите программу в графическом сеансе или с --help\n");
    err.flush();
    return 1;
  }
  return std::nullopt;
}

std::optional<int> answerBeforeWindow(const QStringList& arguments, const ProgramFacts& facts) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  return answerBeforeWindow(arguments, facts, DisplayEnvironment::current(arguments), out, err);
}

bool installQtTranslations() {
  // Owned by the application, so that it lives as long as the texts are used.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

}  // namespace suite
