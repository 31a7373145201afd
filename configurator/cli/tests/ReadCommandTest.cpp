// "quellor-cli read" on the simulator: a configuration programmed into a chip
// and read back saves the keys it was made with, for every family; a chip
// with another model's firmware is reported as such; an empty chip gives no
// configuration; the memory as read is saved on request.
#include "ModelCatalogue.h"
#include "QuellorCli.h"

#include "CliRunner.h"
#include "ConfigurationFormat.h"
#include "DeviceTestSupport.h"
#include "ProfileFile.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

// Tests the read command against the simulator, using the CliRunner base for run, path and err.
// programmed creates a new file with the new command. For key-stored formats it then rewrites the
// first write key, and it programs the file with --chip-dump so the simulated flash and EEPROM
// land in one shared folder. chip() hands those two dumps back to read as --chip-image and
// --chip-eep, so a test programs a chip first and reads it with chip() afterwards. read always
// passes -o and --simulate-fast and appends any further options after them. Each test checks the
// exit status, the stderr text and the configuration file that is written or missing.
struct ReadCli : ::testing::Test, test::CliRunner {
  // A new configuration of the model whose first stored key holds a value
  // of its own (not the factory's), programmed into a simulated chip whose
  // memory is left in dir/chip.
  QString programmed(const ModelInfo& m) {
    // The file is named after the model's class name, so one test can program several models
    // without their files colliding, while all of them dump into the same chip folder.
    const QString file = path(QStringLiteral("%1.tlc").arg(QLatin1String(m.className)));
    // EXPECT rather than ASSERT: gtest's ASSERT macros only work in functions returning void, so a
    // failing step is reported and the file name is still returned.
    EXPECT_EQ(run({QStringLiteral("new"), QString::fromLatin1(m.className), QStringLiteral("-o"), file}), 0)
        << err.toStdString();
    const ConfigurationFormat& format = configurationFormat(m.id);
    // Only key-stored formats get an edit; other formats are programmed exactly as new made them.
    // Worked example: a stored 0 under a mask of 0xFF becomes (0 ^ 0x5A) & 0xFF = 0x5A, or 90, and
    // the mask keeps the new value within the key's bits.
    if (format.memory == MemorySection::Keys) {
      suite::Result<ProfileFile> tlc = ProfileFile::read(file);
      // front() needs writeKeys to be non-empty for every key-stored format.
      const ConfigKey& key = format.writeKeys.front();
      // A missing key reads as 0, so the value written is then 0x5A & mask.
      const int value = tlc->readInteger(kSectionMemory, key.name, 0);
      tlc->writeString(kSectionMemory, key.name, QString::number((value ^ 0x5A) & key.mask));
      EXPECT_TRUE(tlc->save(file).ok());
    }
    // Programming comes after the edit, so the chip holds the changed key that the read must bring
    // back.
    EXPECT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"),
                   path(QStringLiteral("chip"))}),
              0)
        << err.toStdString();
    return file;
  }
  // more is appended last. The return value is run's exit status, and err holds that run's stderr.
  int read(const char* model, const QString& output, QStringList more = {}) {
    return run(QStringList{QStringLiteral("read"), QString::fromLatin1(model), QStringLiteral("-o"), output,
                           QStringLiteral("--simulate-fast")} +
               more);
  }
  // Points read at the flash and EEPROM files that the last --chip-dump wrote.
  QStringList chip() const {
    return {QStringLiteral("--chip-image"), path(QStringLiteral("chip/flash.bin")), QStringLiteral("--chip-eep"),
            path(QStringLiteral("chip/eeprom.bin"))};
  }
};

TEST_F(ReadCli, EveryFamilyReadsBackTheKeysItWasProgrammedWith) {
  const ModelId models[] = {ModelId::KRM,     ModelId::TarselIMP, ModelId::Orvino,
                            ModelId::LumedaA, ModelId::VX500P002, ModelId::Kestra};
  // Each pass reprograms the same chip folder, so every read sees only the model just programmed.
  for (const ModelId id : models) {
    const ModelInfo& m = modelInfo(id);
    const QString original = programmed(m);
    const QString back = path(QStringLiteral("back-%1.tlc").arg(QLatin1String(m.className)));
    // ASSERT ends the whole test at the first model whose read fails; the class name in the
    // message says which one.
    ASSERT_EQ(read(m.className, back, chip()), 0) << m.className << ": " << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("другая версия прошивки"))) << m.className;
    // Comparing the bool with the family test requires the chip-type message for Tarsel models and
    // forbids it for every other model.
    EXPECT_EQ(err.contains(QStringLiteral("Тип микросхемы определить не удалось")), m.family == Family::Tarsel);

    // Both files must parse before any value is compared; otherwise the comparisons would
    // dereference a failed result.
    const suite::Result<ProfileFile> a = ProfileFile::read(original), b = ProfileFile::read(back);
    ASSERT_TRUE(a && b) << m.className;
    EXPECT_EQ(b->value(kSectionDevices, kKeyType), a->value(kSectionDevices, kKeyType)) << m.className;
    const ConfigurationFormat& format = configurationFormat(id);
    // Every write key is compared as text, including the key that programmed() changed, so a read
    // that returned factory values would fail here.
    for (const ConfigKey& key : format.writeKeys)
      EXPECT_EQ(b->value(kSectionMemory, key.name), a->value(kSectionMemory, key.name)) << m.className << key.name.toStdString();
    // Marker-only formats must also come back with their marker key set to "0".
    if (format.memory == MemorySection::MarkerOnly) {
      EXPECT_EQ(b->value(kSectionMemory, kMarkerKey), QStringLiteral("0")) << m.className;
    }
  }
}

TEST_F(ReadCli, AnotherModelsFirmwareIsReportedWithTheModelsItMatches) {
  // The chip holds Orvino34's configuration while read is told TOrvino. The read must warn about
  // another firmware version, name TOrvino34 as the matching factory firmware, and still exit 0.
  programmed(modelInfo(ModelId::Orvino34));
  ASSERT_EQ(read("TOrvino", path(QStringLiteral("back.tlc")), chip()), 0) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("в приборе другая версия прошивки")));
  EXPECT_TRUE(err.contains(QStringLiteral("совпадает с заводской прошивкой: TOrvino34")));
  EXPECT_TRUE(QFile::exists(path(QStringLiteral("back.tlc")))) << "the configuration is still made";
}

TEST_F(ReadCli, BytesTheRulesWriteOutsideTheFileAreNoOtherFirmware) {
  // Each case edits the file with set before programming and may also pass edits through program
  // --set. Neither kind may make the read think the chip holds other firmware.
  struct Case {
    const char* model;
    QStringList fileEdits;     // set before programming
    QStringList programEdits;  // program --set
  };
  // The fire-suppression panel mirrors its fire flags into a byte its file
  // does not store; the Равена panel keeps its special mode outside the file.
  const Case cases[] = {
      {"TTarselPT", {QStringLiteral("Rel1_p3=1")}, {}},
      {"TTarselIMP", {QStringLiteral("Naz_sl1=Охранный")}, {QStringLiteral("Sp_rely2=1"), QStringLiteral("Snit_rel3=1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // create and set come from CliRunner. fileEdits go into the file itself, so they are also part
    // of what the read-back reflects.
    const QString file = create(c.model, QStringLiteral("%1.tlc").arg(QLatin1String(c.model)));
    ASSERT_EQ(set(file, c.fileEdits), 0) << err.toStdString();
    QStringList program{QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"),
                        path(QStringLiteral("chip"))};
    // --set is added only when there are program edits, followed by each edit as a separate
    // argument.
    if (!c.programEdits.isEmpty()) program << QStringLiteral("--set") << c.programEdits;
    ASSERT_EQ(run(program), 0) << err.toStdString();
    const QString back = path(QStringLiteral("back-%1.tlc").arg(QLatin1String(c.model)));
    ASSERT_EQ(read(c.model, back, chip()), 0) << err.toStdString();
    // Both the other-firmware warning and any factory-image match must be absent.
    EXPECT_FALSE(err.contains(QStringLiteral("другая версия прошивки"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("совпадает с заводской прошивкой"))) << err.toStdString();
  }
}

TEST_F(ReadCli, APlaceholderThatOtherModelsShareNamesNoModel) {
  // A fire-suppression panel whose chip differs from its placeholder in a
  // byte of the control panel's parameters: the control panel's placeholder
  // matches it there, as it matches every image on the same filler.
  const QString file = create("TTarselPT", QStringLiteral("pt.tlc"));
  ASSERT_EQ(run({QStringLiteral("program"), file, QStringLiteral("--simulate-fast"), QStringLiteral("--chip-dump"),
                 path(QStringLiteral("chip"))}),
            0)
      << err.toStdString();
  QByteArray flash = test::readFile(path(QStringLiteral("chip/flash.bin")));
  // The size check keeps index 0x2F00 inside the dump before it is touched. Flipping its lowest
  // bit makes the image differ from the placeholder in exactly one byte.
  ASSERT_GT(flash.size(), 0x2F00);
  flash[0x2F00] = static_cast<char>(flash.at(0x2F00) ^ 0x01);
  test::writeFile(path(QStringLiteral("chip/flash.bin")), flash);
  ASSERT_EQ(read("TTarselPT", path(QStringLiteral("back.tlc")), chip()), 0) << err.toStdString();
  // The mismatch is reported, but no model is named, because the placeholder that matches is
  // shared with other models.
  EXPECT_TRUE(err.contains(QStringLiteral("в приборе другая версия прошивки"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("совпадает с заводской прошивкой"))) << err.toStdString();
}

TEST_F(ReadCli, AnErasedChipGivesNoConfiguration) {
  const QString back = path(QStringLiteral("back.tlc"));
  // Without --chip-image or --chip-eep the read meets an erased chip. It must exit with status 14,
  // print the empty-chip message and write no configuration, while --raw still saves what was
  // read: 16384 bytes of 0xFF for this model.
  EXPECT_EQ(read("TLumedaN", back, {QStringLiteral("--raw"), path(QStringLiteral("rom.bin"))}), 14);
  EXPECT_TRUE(err.contains(QStringLiteral("Микросхема пуста или защищена от чтения")));
  EXPECT_FALSE(QFile::exists(back));
  // The memory as read is still saved: all 0xFF.
  EXPECT_EQ(test::readFile(path(QStringLiteral("rom.bin"))), QByteArray(16384, '\xFF'));
}

TEST_F(ReadCli, RawSavesTheMemoryAsRead) {
  programmed(modelInfo(ModelId::KRM));
  const QString rom = path(QStringLiteral("rom.bin")), eep = path(QStringLiteral("eep.bin"));
  // --raw and --eep must reproduce the dumped flash and EEPROM byte for byte.
  ASSERT_EQ(read("TKRM", path(QStringLiteral("back.tlc")),
                 chip() + QStringList{QStringLiteral("--raw"), rom, QStringLiteral("--eep"), eep}),
            0)
      << err.toStdString();
  EXPECT_EQ(test::readFile(rom), test::readFile(path(QStringLiteral("chip/flash.bin"))));
  EXPECT_EQ(test::readFile(eep), test::readFile(path(QStringLiteral("chip/eeprom.bin"))));
}

TEST_F(ReadCli, ReadsThroughAUsbCable) {
  programmed(modelInfo(ModelId::LumedaN));
  // The ftdi run comes first, so its file is the reference, and the first pass compares that file
  // with itself. The usbasp file must then match it exactly.
  for (const char* cable : {"ftdi", "usbasp"}) {
    const QString back = path(QStringLiteral("back-%1.tlc").arg(QLatin1String(cable)));
    ASSERT_EQ(read("TLumedaN", back, chip() + QStringList{QStringLiteral("--cable"), QString::fromLatin1(cable)}), 0)
        << cable << ": " << err.toStdString();
    EXPECT_EQ(test::readFile(back), test::readFile(path(QStringLiteral("back-ftdi.tlc")))) << cable;
  }
  // The USBasp cannot read the Tarsel's chip.
  EXPECT_EQ(read("TTarsel", path(QStringLiteral("t.tlc")), {QStringLiteral("--cable"), QStringLiteral("usbasp")}), 1);
  // Status 1 with no file written: the refusal comes before any configuration is made.
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("t.tlc"))));
}

TEST_F(ReadCli, FaultsAndBadOptions) {
  const QString back = path(QStringLiteral("back.tlc"));
  struct Row {
    const char* why;
    const char* model;
    QStringList more;
    int status;
  };
  // Each row gives the status read must return and the reason shown on failure. back is shared by
  // all rows, so checking that it does not exist relies on no earlier row having created it.
  const Row rows[] = {
      {"wrong chip", "TKestra", {QStringLiteral("--simulate=ATmega8")}, 11},
      {"no chip", "TOrvino", {QStringLiteral("--simulate=none")}, 13},
      {"no cable", "TOrvino", {QStringLiteral("--simulate-no-cable")}, 1},
      {"unknown model", "TNothing", {}, 1},
      {"--eep without --raw", "TKRM", {QStringLiteral("--eep"), path(QStringLiteral("e.bin"))}, 2},
      {"--eep of a model without EEPROM", "TTarsel",
       {QStringLiteral("--raw"), path(QStringLiteral("r.bin")), QStringLiteral("--eep"), path(QStringLiteral("e.bin"))},
       1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(read(r.model, back, r.more), r.status) << r.why << ": " << err.toStdString();
    EXPECT_FALSE(QFile::exists(back)) << r.why;
  }
}

}  // namespace
}  // namespace quellor
