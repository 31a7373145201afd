// quellor-cli diff: the rows whose values differ, in the inspector's order,
// and the exit status that tells equal, different and failed apart.
#include "DeviceTestSupport.h"

#include "CliRunner.h"
#include "ConfigurationFormat.h"
#include "ProfileFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quellor {
namespace {

struct Diff : ::testing::Test, test::CliRunner {
  QString a = path(QStringLiteral("a.tlc"));
  QString b = path(QStringLiteral("b.tlc"));

  void SetUp() override {
    for (const QString& file : {a, b})
      ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TTarsel"), QStringLiteral("-o"), file}), 0) << err.toStdString();
    // Three values, given out of the tree's order.
    ASSERT_EQ(run({QStringLiteral("set"), b, QStringLiteral("Ipaddr=31"), QStringLiteral("Naz_sl3=Охранный"),
                   QStringLiteral("T_viklsl=7")}),
              0)
        << err.toStdString();
  }
  int diff(QStringList args) { return run(QStringList{QStringLiteral("diff")} + args); }
};

const QStringList kThreeLines = {
    QStringLiteral("Параметры шлейфов / Назначение шлейфов / Шлейф №3: Пожарный → Охранный"),
    QStringLiteral("Параметры шлейфов / Длительность выключения питания пожарных шлейфов (сек.): 4 → 7"),
    QStringLiteral("Настройка архитектуры системы / Адрес в сети: 1 → 31"),
};

TEST_F(Diff, TwoConfigurationsThatDifferInThreeRowsGiveExactlyThoseThreeLinesInTreeOrder) {
  EXPECT_EQ(diff({a, b}), 1) << err.toStdString();
  EXPECT_EQ(out.split(u'\n', Qt::SkipEmptyParts), kThreeLines);
  EXPECT_TRUE(err.isEmpty()) << err.toStdString();

  // The other way round, the values change places.
  EXPECT_EQ(diff({b, a}), 1);
  EXPECT_EQ(out.split(u'\n', Qt::SkipEmptyParts).at(2), QStringLiteral("Настройка архитектуры системы / Адрес в сети: 31 → 1"));

  // A new configuration is its model's factory values, which come second.
  EXPECT_EQ(diff({b, QStringLiteral("--factory")}), 1);
  const QStringList againstFactory = out.split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(againstFactory.size(), 3);
  EXPECT_EQ(againstFactory.value(0), QStringLiteral("Параметры шлейфов / Назначение шлейфов / Шлейф №3: Охранный → Пожарный"));
  EXPECT_EQ(diff({a, QStringLiteral("--factory")}), 0);
  EXPECT_TRUE(out.isEmpty());
  EXPECT_EQ(diff({a, a}), 0);
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(Diff, JsonNamesEachRowWithItsPathAndBothValues) {
  ASSERT_EQ(diff({a, b, QStringLiteral("--json")}), 1);
  const QJsonObject doc = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(doc.value(QStringLiteral("model")).toString(), QStringLiteral("TTarsel"));
  const QJsonArray rows = doc.value(QStringLiteral("differences")).toArray();
  ASSERT_EQ(rows.size(), 3);
  const QJsonObject naz = rows.at(0).toObject();
  EXPECT_EQ(naz.value(QStringLiteral("name")).toString(), QStringLiteral("Naz_sl3"));
  EXPECT_EQ(naz.value(QStringLiteral("path")).toArray().last().toString(), QStringLiteral("Шлейф №3"));
  EXPECT_EQ(naz.value(QStringLiteral("a")).toString(), QStringLiteral("Пожарный"));
  EXPECT_EQ(naz.value(QStringLiteral("b")).toString(), QStringLiteral("Охранный"));
  EXPECT_EQ(rows.at(2).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ipaddr"));
}

TEST_F(Diff, DifferentModelsUnreadableFilesAndWrongArgumentsEndWithStatusTwo) {
  const QString other = path(QStringLiteral("vx.tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("TVX500P001"), QStringLiteral("-o"), other}), 0) << err.toStdString();
  const QString missing = path(QStringLiteral("missing.tlc"));
  const QString garbage = path(QStringLiteral("garbage.tlc"));
  test::writeFile(garbage, QByteArray("not a configuration\r\n"));
  struct Case {
    QStringList args;
    QString message;  // a part of what the command says
  };
  const Case cases[] = {
      {{a, other}, QStringLiteral("Конфигурации разных моделей")},
      {{other, a, QStringLiteral("--json")}, QStringLiteral("Конфигурации разных моделей")},
      {{a, missing}, QStringLiteral("Файл не найден")},
      {{missing, QStringLiteral("--factory")}, QStringLiteral("Файл не найден")},
      {{garbage, a}, QStringLiteral("не является файлом конфигурации")},
      {{a}, QStringLiteral("Нужны два файла")},
      {{a, b, QStringLiteral("--factory")}, QStringLiteral("Нужны два файла")},
      {{a, b, QStringLiteral("--names")}, QStringLiteral("Лишний параметр")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    EXPECT_EQ(diff(c.args), 2);
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
  }
}

// Two fire-suppression configurations whose detector-type byte differs:
// bits 0 to 2 are the three loops' rows, the others no row shows.
TEST(DiffBytes, BytesThatDifferUnderEqualValuesAreReportedAfterTheRows) {
  test::CliRunner cli;
  const QString a = cli.create("TTarselPT", QStringLiteral("a.tlc"));
  const QString b = cli.create("TTarselPT", QStringLiteral("b.tlc"));
  const QString typ1 = QStringLiteral("Параметры шлейфов / Тип пожарного извещателя / Шлейф №1: Активный → Пассивный");
  struct Case {
    int value;               // $2F27 of b; a keeps the factory 7
    QStringList lines;       // what diff a b prints
    QStringList factory;     // what diff b --factory prints
  };
  const Case cases[] = {
      {255, {QStringLiteral("байт 0x2F27: 07 → FF")}, {QStringLiteral("байт 0x2F27: FF → 07")}},
      // Loop 1's row shows the only bit that differs.
      {6, {typ1}, {QStringLiteral("Параметры шлейфов / Тип пожарного извещателя / Шлейф №1: Пассивный → Активный")}},
      // The row shows bit 0; bit 3 is reported as the byte.
      {14, {typ1, QStringLiteral("байт 0x2F27: 07 → 0E")},
       {QStringLiteral("Параметры шлейфов / Тип пожарного извещателя / Шлейф №1: Пассивный → Активный"),
        QStringLiteral("байт 0x2F27: 0E → 07")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    suite::Result<ProfileFile> file = ProfileFile::read(b);
    ASSERT_TRUE(file);
    file->writeString(kSectionMemory, QStringLiteral("$2F27"), QString::number(c.value));
    ASSERT_TRUE(file->save(b).ok());
    EXPECT_EQ(cli.run({QStringLiteral("diff"), a, b}), 1) << cli.err.toStdString();
    EXPECT_EQ(cli.out.split(u'\n', Qt::SkipEmptyParts), c.lines);
    EXPECT_EQ(cli.run({QStringLiteral("diff"), b, QStringLiteral("--factory")}), 1);
    EXPECT_EQ(cli.out.split(u'\n', Qt::SkipEmptyParts), c.factory);
  }

  // In JSON, each byte with its memory, address and both values.
  ASSERT_EQ(cli.run({QStringLiteral("diff"), a, b, QStringLiteral("--json")}), 1);
  const QJsonArray bytes = QJsonDocument::fromJson(cli.out.toUtf8()).object().value(QStringLiteral("bytes")).toArray();
  ASSERT_EQ(bytes.size(), 1);
  const QJsonObject byte = bytes.at(0).toObject();
  EXPECT_EQ(byte.value(QStringLiteral("memory")).toString(), QStringLiteral("rom"));
  EXPECT_EQ(byte.value(QStringLiteral("address")).toInt(), 0x2F27);
  EXPECT_EQ(byte.value(QStringLiteral("a")).toInt(), 7);
  EXPECT_EQ(byte.value(QStringLiteral("b")).toInt(), 14);
  // Equal files stay equal.
  EXPECT_EQ(cli.run({QStringLiteral("diff"), a, QStringLiteral("--factory")}), 0);
  EXPECT_TRUE(cli.out.isEmpty()) << cli.out.toStdString();
}

}  // namespace
}  // namespace quellor
