// Start-up before the window: --help and --version on the terminal, a clear
// line without a display, Qt's own texts in Russian.
#include "core/ProgramStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

#include <gtest/gtest.h>

using namespace suite;

namespace {

const ProgramFacts kFacts{QStringLiteral("txdemo"), QStringLiteral("программатор передатчика"),
                          QStringLiteral("1.2.3"), QStringLiteral("  txdemo [--simulate]\n"),
                          QStringLiteral("  Ctrl+Alt+Insert       кнопка «В файл»")};

struct Answer {
  std::optional<int> code;
  QString out, err;
};

Answer answer(const QStringList& options, const DisplayEnvironment& environment) {
  Answer a;
  QTextStream out(&a.out);
  QTextStream err(&a.err);
  a.code = answerBeforeWindow(QStringList{QStringLiteral("txdemo")} + options, kFacts, environment, out, err);
  return a;
}

const DisplayEnvironment kNoDisplay{};
const DisplayEnvironment kX11{":0", {}, {}};

}  // namespace

TEST(ProgramStart, HelpAndVersionAnswerOnTheTerminalEvenWithoutADisplay) {
  for (const DisplayEnvironment& environment : {kNoDisplay, kX11}) {
    const Answer help = answer({QStringLiteral("--help")}, environment);
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("txdemo [--simulate]"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << help.out.toStdString();
    // The window's keys after the options, under their own heading.
    EXPECT_TRUE(help.out.endsWith(QStringLiteral("Клавиши в окне:\n  Ctrl+Alt+Insert       кнопка «В файл»\n")))
        << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());

    const Answer version = answer({QStringLiteral("--simulate"), QStringLiteral("--version")}, environment);
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("txdemo 1.2.3"))) << version.out.toStdString();
  }
}

TEST(ProgramStart, WithoutADisplayOneLineAndAFailureCode) {
  const Answer a = answer({QStringLiteral("--simulate")}, kNoDisplay);
  ASSERT_TRUE(a.code.has_value());
  EXPECT_NE(*a.code, 0);
  EXPECT_TRUE(a.out.isEmpty());
  EXPECT_TRUE(a.err.startsWith(QStringLiteral("txdemo: нет графического дисплея"))) << a.err.toStdString();
  EXPECT_EQ(a.err.count(u'\n'), 1);

  EXPECT_FALSE(answer({}, kX11).code.has_value());
}

TEST(ProgramStart, WhichEnvironmentsCanOpenAWindow) {
  const struct {
    DisplayEnvironment environment;
    bool available;
  } cases[] = {
      {{}, false},
      {{":0", {}, {}}, true},
      {{{}, "wayland-0", {}}, true},
      {{{}, {}, "offscreen"}, true},
      {{{}, {}, "xcb"}, false},
      {{":1", {}, "xcb"}, true},
      {{":1", {}, "wayland"}, false},
      {{{}, "wayland-0", "xcb;wayland"}, true},
      {{{}, {}, "vnc:size=800x600"}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(displayAvailable(c.environment), c.available)
        << c.environment.display.constData() << "|" << c.environment.waylandDisplay.constData() << "|"
        << c.environment.platform.constData();

  const DisplayEnvironment fromArgument = DisplayEnvironment::current(
      {QStringLiteral("txdemo"), QStringLiteral("-platform"), QStringLiteral("offscreen")});
  EXPECT_EQ(fromArgument.platform, QByteArray("offscreen"));
}

TEST(ProgramStart, QtsOwnDialogTextsAreRussian) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm")))
    GTEST_SKIP() << "qt6-translations-l10n is not installed";
  int argc = 1;
  char name[] = "txdemo";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
  ASSERT_TRUE(installQtTranslations());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Имя файла:"));
}
