// What quellor-cli tells a new user: the model list's header, the class name
// to type, one line for every file written, and the values of unused rows.
#include "CliRunner.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct CliFeedback : ::testing::Test, test::CliRunner {
  QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

TEST_F(CliFeedback, ModelsSayWhichNameToType) {
  ASSERT_EQ(run({QStringLiteral("models")}), 0);
  // The header names the columns; the column "new" takes is marked.
  const QString header = outLines().value(0);
  EXPECT_TRUE(header.startsWith(u'#')) << header.toStdString();
  EXPECT_EQ(header.split(u'\t').value(1), QStringLiteral("КЛАСС (для new)"));
}

TEST_F(CliFeedback, AKeyOrCaptionInsteadOfTheClassNamesTheClass) {
  const struct {
    const char* typed;
    const char* suggested;
  } cases[] = {{"Tarsel", "TTarsel"}, {"tarsel", "TTarsel"}, {"Тарсель", "TTarsel"}, {"krm", "TKRM"}};
  for (const auto& c : cases) {
    const QString file = path(QStringLiteral("x.tlc"));
    EXPECT_EQ(run({QStringLiteral("new"), QString::fromUtf8(c.typed), QStringLiteral("-o"), file}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("Укажите имя класса: %1").arg(QLatin1String(c.suggested))))
        << c.typed << ": " << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
  }
  EXPECT_EQ(run({QStringLiteral("new"), QStringLiteral("Nothing"), QStringLiteral("-o"), path(QStringLiteral("n.tlc"))}), 1);
  EXPECT_FALSE(err.contains(QStringLiteral("Укажите")));
}

TEST_F(CliFeedback, NewAndSetSayWhatTheyWroteInOneLine) {
  const QString file = path(QStringLiteral("a.tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0);
  ASSERT_EQ(outLines().size(), 1) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Тарсель")) && out.contains(QFileInfo(file).absoluteFilePath()))
      << out.toStdString();

  ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Ipaddr=12"), QStringLiteral("Naz_sl3=Охранный")}), 0);
  ASSERT_EQ(outLines().size(), 1) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral(": 2,")) && out.contains(QFileInfo(file).absoluteFilePath()))
      << out.toStdString();

  // A refused value writes nothing and says nothing on the output.
  EXPECT_EQ(run({QStringLiteral("set"), file, QStringLiteral("T_viklsl=999")}), 1);
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(CliFeedback, ShowPrintsTheValueOfAnUnusedRow) {
  const QString file = path(QStringLiteral("a.tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0);
  ASSERT_EQ(run({QStringLiteral("set"), file, QStringLiteral("Naz_sl3=Охранный")}), 0);
  ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--names")}), 0);
  // Loop 3 guards: its detector type is unused, and still has its value.
  QString line;
  for (const QString& l : outLines())
    if (l.startsWith(QStringLiteral("Typ_iz3 "))) line = l;
  ASSERT_FALSE(line.isEmpty()) << out.toStdString();
  EXPECT_TRUE(line.endsWith(QStringLiteral("(не используется)"))) << line.toStdString();
  EXPECT_FALSE(line.contains(QStringLiteral(" -"))) << line.toStdString();
  EXPECT_GT(line.simplified().split(u' ').size(), 4) << line.toStdString();
}

}  // namespace
}  // namespace quellor
