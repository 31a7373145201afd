// The catalogue's rows against the facts kept outside them: each row sits at
// its model's index and makes an object of itself, and the placeholder
// generator makes exactly the factory images the rows name, in the parts and
// sizes of the rows' families.
#include "DeviceCatalogue.h"
#include "Devices.h"
#include "ModelCatalogue.h"

#include <QProcess>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace quellor {
namespace {

TEST(ModelRows, EachRowSitsAtItsModelsIndexAndMakesAnObjectOfItself) {
  QSet<QString> classNames, builderNames, keys;
  for (std::size_t i = 0; i < modelTable().size(); ++i) {
    const ModelInfo& row = modelTable()[i];
    SCOPED_TRACE(row.className ? row.className : "(no class name)");
    EXPECT_EQ(row.id, static_cast<ModelId>(i));
    ASSERT_TRUE(row.className && row.builderClassName && row.key && row.caption && row.romImage &&
                row.romImageLabel && row.makeDevice);
    classNames.insert(QString::fromLatin1(row.className));
    builderNames.insert(QString::fromLatin1(row.builderClassName));
    keys.insert(QString::fromUtf8(row.key));
    const std::unique_ptr<TDevices> device = createDevice(row.id, DeviceContext{});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(&device->info(), &row);
    EXPECT_EQ(&device->format(), &row.format);
    EXPECT_EQ(device->Image.rom.size(), familyInfo(row.family).romSize);
  }
  EXPECT_EQ(classNames.size(), kModelCount);
  EXPECT_EQ(builderNames.size(), kModelCount);
  EXPECT_EQ(keys.size(), kModelCount);
}

struct GeneratedImage {
  QString family;
  QString part;
  std::size_t partSize = 0;
};

std::map<QString, GeneratedImage> generatorManifest() {
  QProcess generator;
  generator.start(QStringLiteral(QUELLOR_PYTHON), {QStringLiteral(QUELLOR_PLACEHOLDER_GENERATOR), QStringLiteral("--manifest")});
  if (!generator.waitForFinished(60000) || generator.exitCode() != 0) return {};
  std::map<QString, GeneratedImage> images;
  for (const QString& line : QString::fromLatin1(generator.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList f = line.split(u' ');
    if (f.size() == 5) images[f[0]] = {f[1], f[2], f[3].toULongLong()};
  }
  return images;
}

TEST(ModelRows, ThePlaceholderGeneratorMakesTheImagesTheRowsNameInTheirFamiliesParts) {
  const std::map<Family, QString> familyNames = {
      {Family::KRM, "KRM"},       {Family::Tarsel, "Tarsel"}, {Family::Orvino, "Orvino"},
      {Family::Lumeda, "Lumeda"}, {Family::VX500, "VX500"},   {Family::Kestra, "Kestra"},
  };
  const std::map<QString, GeneratedImage> generated = generatorManifest();
  ASSERT_FALSE(generated.empty()) << "the generator wrote no manifest";
  QSet<QString> named;
  auto check = [&](const ModelInfo& row, const char* image, const char* part, std::size_t partSize) {
    SCOPED_TRACE(std::string(row.className) + " " + image);
    named.insert(QString::fromLatin1(image));
    const auto it = generated.find(QString::fromLatin1(image));
    ASSERT_NE(it, generated.end()) << "the generator makes no such image";
    EXPECT_EQ(it->second.family, familyNames.at(row.family));
    EXPECT_EQ(it->second.part, QLatin1String(part));
    EXPECT_EQ(it->second.partSize, partSize);
  };
  for (const ModelInfo& row : modelTable()) {
    const FamilyInfo& family = familyInfo(row.family);
    if (row.eepImage) check(row, row.eepImage, "EEP", family.eepSize);
    check(row, row.romImage, "ROM", family.romSize);
  }
  for (const auto& [name, image] : generated) EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is named by no row";
}

}  // namespace
}  // namespace quellor
