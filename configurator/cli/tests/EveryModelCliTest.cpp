// Every catalogue model on the command line: a new configuration is
// created, shows its parameters, exports its images, and programs on the
// simulator, leaving the chip holding exactly the exported images.
#include "DeviceModelTable.h"
#include "ModelCatalogue.h"
#include "QuellorCli.h"

#include "CliRunner.h"
#include "DeviceTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace quellor {
namespace {

class EveryModel : public ::testing::TestWithParam<ModelId>, public test::CliRunner {};

TEST_P(EveryModel, ANewConfigurationShowsExportsAndProgramsOnTheSimulator) {
  const ModelInfo& model = modelInfo(GetParam());
  const QString className = QString::fromLatin1(model.className);
  const QString file = path(className + QStringLiteral(".tlc"));
  ASSERT_EQ(run({QStringLiteral("new"), className, QStringLiteral("-o"), file}), 0) << err.toStdString();

  ASSERT_EQ(run({QStringLiteral("show"), file, QStringLiteral("--json")}), 0) << err.toStdString();
  const QJsonObject doc = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(doc.value(QStringLiteral("model")).toString(), className);
  EXPECT_FALSE(doc.value(QStringLiteral("rows")).toArray().isEmpty());

  const bool hasEeprom = familyInfo(model.family).eepSize > 0;
  const QString rom = path(QStringLiteral("rom.bin")), eep = path(QStringLiteral("eep.bin"));
  QStringList exportArgs{QStringLiteral("export"), file, QStringLiteral("--rom"), rom, QStringLiteral("--format"),
                         QStringLiteral("bin")};
  if (hasEeprom) exportArgs << QStringLiteral("--eep") << eep;
  ASSERT_EQ(run(exportArgs), 0) << err.toStdString();

  const QString dump = path(QStringLiteral("chip"));
  ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--port"), QStringLiteral("1"),
                 QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"), dump}),
            0)
      << err.toStdString();
  const QByteArray image = test::readFile(rom);
  const QByteArray flash = test::readFile(QDir(dump).filePath(QStringLiteral("flash.bin")));
  ASSERT_EQ(image.size(), static_cast<qsizetype>(familyInfo(model.family).romSize));
  ASSERT_GE(flash.size(), image.size());
  EXPECT_EQ(flash.left(image.size()), image);
  if (hasEeprom) {
    const QByteArray exported = test::readFile(eep);
    const QByteArray eeprom = test::readFile(QDir(dump).filePath(QStringLiteral("eeprom.bin")));
    ASSERT_EQ(exported.size(), static_cast<qsizetype>(familyInfo(model.family).eepSize));
    ASSERT_GE(eeprom.size(), exported.size());
    EXPECT_EQ(eeprom.left(exported.size()), exported);
  }
}

std::vector<ModelId> allModels() {
  std::vector<ModelId> ids;
  for (const ModelInfo& m : modelTable()) ids.push_back(m.id);
  return ids;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryModel, ::testing::ValuesIn(allModels()),
                         [](const ::testing::TestParamInfo<ModelId>& info) {
                           return std::string(modelInfo(info.param).className);
                         });

}  // namespace
}  // namespace quellor
