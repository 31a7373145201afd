/*
 * Covers how device objects take their factory images from an image store, and how
 * FirmwareImageStore finds images. LoadFactoryImage copies each named image to the start of its
 * ROM or EEP part, cutting or zero padding it to the part size. A missing image is reported
 * through the prompt, and only a missing ROM image makes the call return -10. FirmwareImageStore
 * searches the folders it is given in order, with or without a .bin extension, and falls back to
 * embedded images marked as placeholders when that is enabled. foldersFor orders the folder beside
 * the program, then the installed share folder, then the user's folder.
 */
#include "DeviceTestSupport.h"
#include "ModelCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellor {
namespace {

// Takes any iterator pair through auto parameters and checks that every byte is zero; an empty
// range counts as all zero.
bool allZero(auto first, auto last) {
  return std::all_of(first, last, [](std::uint8_t b) { return b == 0; });
}

TEST(FactoryImage, CopiesEachImageToTheStartOfItsPartCutOrPadded) {
  test::DeviceWorld world;
  // Replaces the made-up images with a 2-byte Kestra EEP, a 1000-byte Kestra ROM and a 20000-byte
  // Tarsel ROM.
  world.images.put(QStringLiteral("KESTRAEEP"), QByteArray("\x12\x34", 2));
  world.images.put(QStringLiteral("KESTRAROM"), QByteArray(1000, '\x5A'));
  world.images.put(QStringLiteral("TARSEL"), QByteArray(20000, '\x77'));  // longer than the part
  auto kestra = world.loaded(ModelId::Kestra);
  EXPECT_EQ(kestra->Image.eep[0], 0x12);
  EXPECT_EQ(kestra->Image.eep[1], 0x34);
  // Past the two copied bytes the rest of the EEP part is zero.
  EXPECT_TRUE(allZero(kestra->Image.eep.begin() + 2, kestra->Image.eep.end()));
  EXPECT_EQ(kestra->Image.rom[999], 0x5A);
  EXPECT_TRUE(allZero(kestra->Image.rom.begin() + 1000, kestra->Image.rom.end()));
  auto tarsel = world.loaded(ModelId::Tarsel);
  // Tarsel's ROM part stays 12288 bytes: the 20000-byte image is cut to fit, and its last kept
  // byte is still 0x77.
  EXPECT_EQ(tarsel->Image.rom.size(), 12288u);
  EXPECT_EQ(tarsel->Image.rom.back(), 0x77);
  // Neither cutting nor padding shows a prompt.
  EXPECT_TRUE(world.prompt.shown().empty());
}

TEST(FactoryImage, ModelsWithoutAnEepImageKeepAnAllZeroEepImage) {
  test::DeviceWorld world;
  // These models list no EEP image, so their 512-byte EEP part stays zero while the ROM is loaded.
  for (ModelId id : {ModelId::VX500P003, ModelId::VX500U001, ModelId::VX500U002, ModelId::VX500U003,
                     ModelId::VX500U004}) {
    auto d = world.loaded(id);
    EXPECT_EQ(d->Image.eep.size(), 512u);
    EXPECT_TRUE(allZero(d->Image.eep.begin(), d->Image.eep.end()));
    EXPECT_FALSE(allZero(d->Image.rom.begin(), d->Image.rom.end()));
  }
  EXPECT_TRUE(world.prompt.shown().empty());
}

TEST(FactoryImage, AMissingEepImageIsReportedOnceAndLoadingGoesOn) {
  test::DeviceWorld world;
  // Only the EEP image is removed; the ROM image stays.
  world.images.remove(QStringLiteral("ORVINOEEP"));
  auto d = world.fresh(ModelId::Orvino);
  // A missing EEP image gives an error message but the call still returns 0 and the ROM is loaded.
  EXPECT_EQ(d->LoadFactoryImage(), 0);
  EXPECT_EQ(world.prompt.texts(), QStringList{QStringLiteral("Невозможно загрузить заводскую прошивку, EEP")});
  EXPECT_EQ(world.prompt.shown()[0].type, suite::MessageType::Error);
  EXPECT_TRUE(allZero(d->Image.eep.begin(), d->Image.eep.end()));
  EXPECT_FALSE(allZero(d->Image.rom.begin(), d->Image.rom.end()));
}

TEST(FactoryImage, AMissingRomImageGivesTheModelsMessageAndMinusTen) {
  struct Case {
    ModelId id;
    const char* image;
    const char* label;
  };
  // Each case pairs the image to remove with the label its message ends with: the image name for
  // most Tarsel models, ROM for KRM, LumedaN, VX500U003 and Kestra, and Tarsel12 for BUKTarsel,
  // whose image is TARSEL12.
  const Case cases[] = {
      {ModelId::KRM, "KRMROM", "ROM"},          {ModelId::Tarsel, "TARSEL", "TARSEL"},
      {ModelId::TarselPT, "TARSELPT", "TARSELPT"}, {ModelId::Tarsel8A, "TARSEL8A", "TARSEL8A"},
      {ModelId::Tarsel8B, "TARSEL8B", "TARSEL8B"}, {ModelId::Tarsel8C, "TARSEL8C", "TARSEL8C"},
      {ModelId::Tarsel9, "TARSEL9", "TARSEL9"},    {ModelId::TarselIMP, "TRS_IMP", "TRS_IMP"},
      {ModelId::BUKTarsel, "TARSEL12", "Tarsel12"}, {ModelId::LumedaN, "LUMEDANROM", "ROM"},
      {ModelId::VX500U003, "VX500U003", "ROM"},     {ModelId::Kestra, "KESTRAROM", "ROM"},
  };
  for (const Case& c : cases) {
    // A new world per case, so a removed image does not carry over and the prompt holds only this
    // case's message.
    test::DeviceWorld world;
    world.images.remove(QString::fromLatin1(c.image));
    EXPECT_EQ(world.fresh(c.id)->LoadFactoryImage(), -10) << c.image;
    EXPECT_EQ(world.prompt.texts(),
              QStringList{QStringLiteral("Невозможно загрузить заводскую прошивку, ") + QString::fromLatin1(c.label)})
        << c.image;
  }
}

TEST(FactoryImage, EveryModelLoadsFromTheEmbeddedPlaceholdersWhichAreMarked) {
  suite::RecordingPrompt prompt;
  // No folders and placeholders enabled, so every image comes from the embedded set.
  const FirmwareImageStore store({}, true);
  const DeviceContext context{&prompt, &store, nullptr};
  for (const ModelInfo& m : modelTable()) {
    auto d = createDevice(m.id, context);
    EXPECT_EQ(d->LoadFactoryImage(), 0) << m.className;
    // UsesPlaceholderImage reports the placeholder mark of the image loaded.
    EXPECT_TRUE(d->UsesPlaceholderImage()) << m.className;
  }
  EXPECT_TRUE(prompt.shown().empty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

  // The lengths the shipped images are known to have.
  EXPECT_EQ(store.find(QStringLiteral("TARSEL"))->bytes.size(), 12283);
  EXPECT_EQ(store.find(QStringLiteral("KRMROM"))->bytes.size(), 1778);
  EXPECT_EQ(store.find(QStringLiteral("KESTRAEEP"))->bytes.size(), 2);
  auto kestra = createDevice(ModelId::Kestra, context);
  kestra->LoadFactoryImage();
  // The embedded Kestra EEP image is 2 bytes, so the rest of the EEP part is zero padding.
  EXPECT_TRUE(allZero(kestra->Image.eep.begin() + 2, kestra->Image.eep.end()));
}

TEST(FactoryImage, AFirmwareFolderImageComesBeforeThePlaceholderAndCountsAsReal) {
  QTemporaryDir first, second;
  // TARSEL lies only in the second folder, with .bin; KRMROM lies there without an extension.
  test::writeFile(QDir(second.path()).filePath(QStringLiteral("TARSEL.bin")), QByteArray(12283, '\x11'));
  test::writeFile(QDir(second.path()).filePath(QStringLiteral("KRMROM")), QByteArray(100, '\x22'));
  // The first folder is empty and is passed over, so the second folder's files are used.
  const FirmwareImageStore store({first.path(), second.path()}, true);
  const auto tarsel = store.find(QStringLiteral("TARSEL"));
  ASSERT_TRUE(tarsel);
  EXPECT_FALSE(tarsel->placeholder);
  EXPECT_EQ(tarsel->bytes, QByteArray(12283, '\x11'));
  EXPECT_EQ(store.find(QStringLiteral("KRMROM"))->bytes, QByteArray(100, '\x22'));
  // KRMEEP is in neither folder and falls back to the embedded placeholder.
  EXPECT_TRUE(store.find(QStringLiteral("KRMEEP"))->placeholder);

  // A placeholder copied into a firmware folder still carries its signature.
  test::writeFile(QDir(first.path()).filePath(QStringLiteral("TARSEL9.bin")),
                  FirmwareImageStore({}, true).find(QStringLiteral("TARSEL9"))->bytes);
  EXPECT_TRUE(store.find(QStringLiteral("TARSEL9"))->placeholder);
  // With placeholders off, a name found in no folder gives an empty result.
  EXPECT_FALSE(FirmwareImageStore({first.path()}, false).find(QStringLiteral("TARSEL")));
}

// An installed program (<prefix>/bin) finds the images installed in
// <prefix>/share/quellor/firmware; the folder beside the program still comes
// first, the user's folder after both.
TEST(FactoryImage, AnInstalledProgramFindsTheImagesInstalledWithIt) {
  QTemporaryDir prefix, user;
  const QDir root(prefix.path());
  const QString bin = root.filePath(QStringLiteral("bin"));
  const QString installed = root.filePath(QStringLiteral("share/quellor/firmware"));
  // Both folders are created: firmware beside the program in bin, and the share folder of the
  // install.
  ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/firmware")) && QDir().mkpath(installed));
  test::writeFile(QDir(installed).filePath(QStringLiteral("TARSEL.bin")), QByteArray(12283, '\x33'));
  test::writeFile(QDir(installed).filePath(QStringLiteral("KRMROM.bin")), QByteArray(1778, '\x44'));
  test::writeFile(QDir(bin).filePath(QStringLiteral("firmware/KRMROM.bin")), QByteArray(1778, '\x55'));
  test::writeFile(QDir(user.path()).filePath(QStringLiteral("TARSEL.bin")), QByteArray(12283, '\x66'));
  test::writeFile(QDir(user.path()).filePath(QStringLiteral("KESTRAEEP.bin")), QByteArray(2, '\x77'));

  // foldersFor builds the search list from the program folder and adds the user's folder last.
  const FirmwareImageStore store(FirmwareImageStore::foldersFor(bin, user.path()), true);
  // TARSEL lies in both the share and user folders and the share copy wins; KRMROM lies in both
  // bin/firmware and share and the bin/firmware copy wins.
  struct Case {
    const char* name;
    char filler;
    const char* folder;
  } const cases[] = {
      {"TARSEL", '\x33', "share/quellor/firmware"},
      {"KRMROM", '\x55', "bin/firmware"},
      {"KESTRAEEP", '\x77', nullptr},  // only in the user's folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = store.find(QLatin1String(c.name));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->placeholder);
    EXPECT_TRUE(std::all_of(image->bytes.begin(), image->bytes.end(), [&](char b) { return b == c.filler; }));
    const QString folder = c.folder ? root.filePath(QLatin1String(c.folder)) : user.path();
    // origin holds the path the image was read from; comparing absolute folders shows which folder
    // won.
    EXPECT_EQ(QFileInfo(image->origin).absolutePath(), QFileInfo(folder).absoluteFilePath());
  }
  // KRMEEP is in no folder, so the embedded placeholder is still used.
  EXPECT_TRUE(store.find(QStringLiteral("KRMEEP"))->placeholder);
}

}  // namespace
}  // namespace quellor
