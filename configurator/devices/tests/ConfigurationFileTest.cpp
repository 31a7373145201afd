/*
 * Exercises reading and writing of .tlc configuration files: key=value text with a [DEVICES]
 * section holding Name, Type and model options, and a [MEMORY] section that maps address keys to
 * byte values. Each test takes devices from a DeviceWorld, usually loaded with the made-up factory
 * image. It then either saves with SaveConfiguration or reads a file through opened(), which loads
 * the factory image before LoadConfiguration. Expected results follow from each model's
 * ConfigurationFormat: its key list, the image part it addresses, the key masks and whether the
 * name is stored. The cases cover round trips, defaults for missing keys, number parsing, letter
 * case, Windows-1251 files saved in place, and files that cannot be written.
 */
#include "DeviceTestSupport.h"
#include "ModelCatalogue.h"
#include "PlaceholderNotice.h"
#include "ProfileFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

namespace quellor {
namespace {

// Reference to the byte a key addresses, in the part (ROM or EEP) that the model's configuration
// format names; going through at() means an address outside the part is caught instead of written.
std::uint8_t& byteAt(TDevices& d, std::uint16_t address) { return d.Image.part(d.format().part).at(address); }

TEST(ConfigurationFile, KeyListsHaveTheirDocumentedCountsAndLieInsideTheirImagePart) {
  // Expected key counts per model; 0 means the model has no memory keys to write, as for VX500U002
  // and Kestra.
  const std::pair<ModelId, std::size_t> counts[] = {
      {ModelId::KRM, 248},      {ModelId::Tarsel, 244},    {ModelId::TarselPT, 16},  {ModelId::Tarsel8A, 45},
      {ModelId::Tarsel9, 45},   {ModelId::TarselIMP, 238}, {ModelId::BUKTarsel, 18}, {ModelId::Orvino, 46},
      {ModelId::Orvino34, 24},  {ModelId::OrvinoTech, 20}, {ModelId::LumedaA, 2178}, {ModelId::LumedaPT, 2178},
      {ModelId::LumedaN, 28},   {ModelId::VX500P001, 3},   {ModelId::VX500P002, 3},  {ModelId::VX500U002, 0},
      {ModelId::Kestra, 0},
  };
  for (const auto& [id, count] : counts) EXPECT_EQ(configurationFormat(id).writeKeys.size(), count);
  // Orvino also has four extra keys that it reads but never writes.
  EXPECT_EQ(configurationFormat(ModelId::Orvino).extraReadKeys.size(), 4u);

  for (const ModelInfo& m : modelTable()) {
    const ConfigurationFormat& f = configurationFormat(m.id);
    const FamilyInfo& fam = familyInfo(m.family);
    // Each key is bounded by the size of the part its format addresses, taken from the family
    // table, so a key list aimed at EEP is checked against eepSize.
    const std::size_t size = f.part == ImagePart::Rom ? fam.romSize : fam.eepSize;
    std::set<QString> names;
    for (const ConfigKey& k : f.writeKeys) {
      EXPECT_LT(k.address, size) << m.className;
      // insert reports false in .second for a name already seen, which flags a key name repeated
      // within one model.
      EXPECT_TRUE(names.insert(k.name).second) << m.className << " repeats " << k.name.toStdString();
    }
  }
  // Address keys are $ followed by four upper-case hex digits, zero padded, so 0xFE gives $00FE.
  EXPECT_EQ(addressKey(0x2F20), QStringLiteral("$2F20"));
  EXPECT_EQ(addressKey(0xFE), QStringLiteral("$00FE"));
  // Word-address keys carry the word address with *2; the byte address is twice that, so $004C*2
  // names byte 0x98, the last Orvino key checked on the next line.
  EXPECT_EQ(wordAddressKey(0x4C), QStringLiteral("$004C*2"));
  EXPECT_EQ(configurationFormat(ModelId::Orvino).writeKeys.back().address, 0x98);
}

// Every model: write, then a fresh object with its factory image reads the
// file back; the stored bytes return, everything else is the factory's.
TEST(ConfigurationFile, RoundTripReproducesTheStoredBytesAndNothingElse) {
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  catalogue.BuildCatalogue();
  // Fixed seed, so the random bytes, and any failure, repeat from run to run.
  std::mt19937 rng(2024);
  for (const ModelInfo& m : modelTable()) {
    const QString file = world.path(QString::fromLatin1(m.className) + QStringLiteral(".tlc"));
    auto written = world.loaded(m.id);
    written->FileName = file;
    // A Cyrillic prefix in Key checks that non-Latin names survive in the formats that store the
    // name.
    written->Key = QStringLiteral("Объект ") + QString::fromLatin1(m.key);
    // Only key-list bytes are randomised; any set bits outside a key's mask must not come back,
    // which the expected image below accounts for.
    for (const ConfigKey& k : written->format().writeKeys) byteAt(*written, k.address) = rng() & 0xFF;
    ASSERT_EQ(written->SaveConfiguration(), 0);

    // A second factory-loaded object gives the baseline, and opened() builds a third that reads
    // the file over its own factory image.
    const auto factory = world.loaded(m.id);
    const auto read = world.opened(m.id, file);
    MemoryImage expected = factory->Image;
    for (const ConfigKey& k : read->format().writeKeys) {
      std::uint8_t& b = expected.part(read->format().part).at(k.address);
      // Expected byte: factory bits outside the key's mask, written bits inside it. E.g. mask
      // 0x01, factory 0xFE, written 0x37: (0xFE & ~0x01) | (0x37 & 0x01) = 0xFF.
      b = static_cast<std::uint8_t>((b & ~k.mask) | (byteAt(*written, k.address) & k.mask));
    }
    EXPECT_EQ(read->Image.rom, expected.rom) << m.className;
    EXPECT_EQ(read->Image.eep, expected.eep) << m.className;
    const bool keyStored = read->format().storesName;
    // Models whose format does not store the name keep their catalogue key after reading.
    EXPECT_EQ(read->Key, keyStored ? written->Key : QString::fromLatin1(m.key)) << m.className;
    // The Type line written must lead back to this model's catalogue index.
    EXPECT_EQ(GetTypeDevicesOfFile(catalogue, file), static_cast<int>(m.id));
  }
  // No save or read in the loop shows a prompt.
  EXPECT_TRUE(world.prompt.shown().empty());
}

TEST(ConfigurationFile, WritesPlainKeyValueLinesInSectionOrder) {
  test::DeviceWorld world;
  auto p001 = world.loaded(ModelId::VX500P001);
  p001->FileName = world.path(QStringLiteral("p001.tlc"));
  // The three P001 keys are word addresses 0x43..0x45, i.e. bytes 0x86, 0x88 and 0x8A; the values
  // 0, 17 and 255 cover both ends of the byte range.
  byteAt(*p001, 0x86) = 0;
  byteAt(*p001, 0x88) = 17;
  byteAt(*p001, 0x8A) = 255;
  ASSERT_EQ(p001->SaveConfiguration(), 0);
  // Lines end in CR LF, DEVICES comes first with Name before Type, and values are written in
  // decimal.
  EXPECT_EQ(test::readFile(p001->FileName),
            QByteArray("[DEVICES]\r\nName=VX500P001\r\nType=TVX500P001\r\n"
                       "[MEMORY]\r\n$0043*2=0\r\n$0044*2=17\r\n$0045*2=255\r\n"));

  auto kestra = world.loaded(ModelId::Kestra);
  kestra->FileName = world.path(QStringLiteral("kestra.tlc"));
  ASSERT_EQ(kestra->SaveConfiguration(), 0);
  // Kestra has no memory keys, so not even a MEMORY header is written.
  EXPECT_EQ(test::readFile(kestra->FileName), QByteArray("[DEVICES]\r\nName=KESTRA\r\nType=TKestra\r\n"));

  // The marker key of the models without parameters, in Windows-1251.
  auto u001 = world.loaded(ModelId::VX500U001);
  u001->FileName = world.path(QStringLiteral("u001.tlc"));
  ASSERT_EQ(u001->SaveConfiguration(), 0);
  // Unlike Kestra, U001 writes a MEMORY section holding a single marker key with value 0.
  EXPECT_EQ(test::readFile(u001->FileName),
            QByteArray("[DEVICES]\r\nName=VX500U001\r\nType=TVX500U001\r\n[MEMORY]\r\n"
                       "\xcd\xe5\xf2 \xe8\xe7\xec\xe5\xed\xff\xe5\xec\xfb\xf5 "
                       "\xef\xe0\xf0\xe0\xec\xe5\xf2\xf0\xee\xe2=0\r\n"));

  auto orvino = world.loaded(ModelId::Orvino);
  // DetectorsApollo is an Orvino field; it is written in DEVICES after Type, before MEMORY.
  static_cast<TOrvino&>(*orvino).DetectorsApollo = 1;
  orvino->FileName = world.path(QStringLiteral("orvino.tlc"));
  ASSERT_EQ(orvino->SaveConfiguration(), 0);
  // The first Orvino memory key is $0018*2, which is byte 0x30.
  EXPECT_TRUE(test::readFile(orvino->FileName)
                  .startsWith("[DEVICES]\r\nName=ORVINO\r\nType=TOrvino\r\nDetectorsApollo=1\r\n[MEMORY]\r\n$0018*2="));
}

TEST(ConfigurationFile, MissingKeysTakeEachModelsDefault) {
  test::DeviceWorld world;
  const QString file = world.path(QStringLiteral("bare.tlc"));
  // A file with only a Type line, so Name and every memory key are absent.
  test::writeFile(file, "[DEVICES]\r\nType=TTarsel9\r\n");

  auto tarsel9 = world.opened(ModelId::Tarsel9, file);
  // Tarsel9 fills each missing key with 0.
  for (const ConfigKey& k : tarsel9->format().writeKeys) EXPECT_EQ(byteAt(*tarsel9, k.address), 0) << k.name.toStdString();
  EXPECT_EQ(tarsel9->Key, QStringLiteral("Tarsel9"));  // the Tarsel readers ignore "Name"

  auto tech = world.opened(ModelId::OrvinoTech, file);
  // OrvinoTech fills each missing key with 255 and, with Name absent, takes "-1" as its Key.
  for (const ConfigKey& k : tech->format().writeKeys) EXPECT_EQ(byteAt(*tech, k.address), 255);
  EXPECT_EQ(tech->Key, QStringLiteral("-1"));

  // Orvino and Orvino34 leave the factory byte in place for a missing key, so their ROM equals the
  // factory ROM.
  for (ModelId id : {ModelId::Orvino, ModelId::Orvino34}) {
    const auto factory = world.loaded(id);
    const auto read = world.opened(id, file);
    EXPECT_EQ(read->Image.rom, factory->Image.rom);
  }
  auto krm = world.opened(ModelId::KRM, file);
  // KRM also uses 255; 0x00 and 0xF7 are two of its EEP key addresses.
  EXPECT_EQ(krm->Image.eep[0x00], 255);
  EXPECT_EQ(krm->Image.eep[0xF7], 255);

  // "Name" missing is written back as "-1".
  krm->FileName = world.path(QStringLiteral("krm.tlc"));
  ASSERT_EQ(krm->SaveConfiguration(), 0);
  EXPECT_TRUE(test::readFile(krm->FileName).startsWith("[DEVICES]\r\nName=-1\r\nType=TKRM\r\n"));
}

TEST(ConfigurationFile, ValuesAreNumbersInAnyFormWhoseLowEightBitsAreStored) {
  struct Case {
    const char* value;
    std::uint8_t stored;
  };
  // Values are read as decimal, $hex or 0x hex with surrounding blanks trimmed, and only the low
  // eight bits are kept: 256 gives 0 and $1FF gives 0xFF. Text that is not a number and an empty
  // value give 255, the same as -1.
  const Case cases[] = {{"7", 7},   {"256", 0},   {"-1", 255},  {"$1FF", 0xFF}, {"0x80", 0x80},
                        {"  42 ", 42}, {"abc", 255}, {"", 255}, {"99999999999", 255}};
  test::DeviceWorld world;
  for (const Case& c : cases) {
    const QString file = world.path(QStringLiteral("n.tlc"));
    test::writeFile(file, QByteArray("[DEVICES]\r\nType=TLumedaN\r\n[MEMORY]\r\n$3F8A=") + c.value + "\r\n");
    // $3F8A is a LumedaN ROM key; each case opens a new device over the rewritten file.
    EXPECT_EQ(world.opened(ModelId::LumedaN, file)->Image.rom[0x3F8A], c.stored) << c.value;
  }
}

TEST(ConfigurationFile, OrvinoMaskedKeyCarriesOnlyItsBits) {
  test::DeviceWorld world;
  // An image made under the ORVINOROM name with byte 0x98 forced to 0xFF and installed for both
  // Orvino and Orvino34, so every bit of the masked byte starts set.
  QByteArray rom = test::madeUpImage(QStringLiteral("ORVINOROM"), 8192);
  rom[0x98] = '\xFF';
  world.images.put(QStringLiteral("ORVINOROM"), rom);
  world.images.put(QStringLiteral("ORVINO34ROM"), rom);

  auto orvino = world.loaded(ModelId::Orvino);
  orvino->Image.rom[0x98] = 0xFE;  // bit 0 cleared by the user
  orvino->FileName = world.path(QStringLiteral("o.tlc"));
  ASSERT_EQ(orvino->SaveConfiguration(), 0);
  // Byte 0x98 is key $004C*2; the saved value 0 rather than 254 shows that only the masked bit
  // (bit 0, cleared) is written.
  EXPECT_TRUE(test::readFile(orvino->FileName).contains("\r\n$004C*2=0\r\n"));
  // Reading back clears bit 0 over the factory 0xFF, giving 0xFE again.
  EXPECT_EQ(world.opened(ModelId::Orvino, orvino->FileName)->Image.rom[0x98], 0xFE);

  const QString file = world.path(QStringLiteral("o34.tlc"));
  test::writeFile(file, "[MEMORY]\r\n$004C*2=$FA\r\n");  // bits 0 and 2 clear
  EXPECT_EQ(world.opened(ModelId::Orvino34, file)->Image.rom[0x98], 0xFA);
  test::writeFile(file, "[MEMORY]\r\n$004C*2=$05\r\n");
  // $05 sets bits 0 and 2 and clears the rest, yet 0xFF comes back: bits outside Orvino34's mask
  // keep the factory value, and bits 0 and 2 are the ones taken from the file.
  EXPECT_EQ(world.opened(ModelId::Orvino34, file)->Image.rom[0x98], 0xFF);
}

TEST(ConfigurationFile, OrvinoReadsFourKeysItNeverWritesAndItsApolloOption) {
  test::DeviceWorld world;
  const QString file = world.path(QStringLiteral("o.tlc"));
  // $0019*2..$001C*2 are Orvino's read-only extra keys, bytes 0x32..0x38.
  test::writeFile(file,
                  "[DEVICES]\r\nName=ORVINO\r\nDetectorsApollo=1\r\n[MEMORY]\r\n$0019*2=1\r\n$001A*2=2\r\n"
                  "$001B*2=3\r\n$001C*2=4\r\n");
  auto orvino = world.opened(ModelId::Orvino, file);
  EXPECT_EQ(static_cast<TOrvino&>(*orvino).DetectorsApollo, 1);
  EXPECT_EQ(orvino->Image.rom[0x32], 1);
  EXPECT_EQ(orvino->Image.rom[0x38], 4);
  // The other Orvino models neither read nor write either.
  auto o34 = world.opened(ModelId::Orvino34, file);
  EXPECT_EQ(static_cast<TOrvino&>(*o34).DetectorsApollo, 0);
  EXPECT_EQ(o34->Image.rom[0x32], world.loaded(ModelId::Orvino34)->Image.rom[0x32]);
}

TEST(ConfigurationFile, KrmStoresItsEepImageWithoutTheGaps) {
  test::DeviceWorld world;
  auto krm = world.loaded(ModelId::KRM);
  krm->FileName = world.path(QStringLiteral("krm.tlc"));
  // Every EEP byte is set to 0xA5 (165), so every saved address shows the same value.
  for (auto& b : krm->Image.eep) b = 0xA5;
  ASSERT_EQ(krm->SaveConfiguration(), 0);
  const ProfileFile file = *ProfileFile::read(krm->FileName);
  // These eight addresses are not in KRM's key list, so no line is written for them.
  for (int a : {0xF4, 0xF5, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD})
    EXPECT_FALSE(file.value(QStringLiteral("MEMORY"), addressKey(static_cast<std::uint16_t>(a)))) << a;
  // KRM keys are plain byte addresses in list order, starting $00FE, $00FF and then $0000 upward.
  EXPECT_TRUE(test::readFile(krm->FileName).contains("[MEMORY]\r\n$00FE=165\r\n$00FF=165\r\n$0000=165\r\n"));
  // The list ends with $00F3, $00F7, $00F6; 256 EEP bytes less the eight gaps gives the 248 keys
  // counted earlier.
  EXPECT_TRUE(test::readFile(krm->FileName).endsWith("$00F3=165\r\n$00F7=165\r\n$00F6=165\r\n"));

  const auto factory = world.loaded(ModelId::KRM);
  const auto read = world.opened(ModelId::KRM, krm->FileName);
  // Bytes in the gaps keep the factory value on reading, while a listed address such as 0xF6 takes
  // the file's 0xA5.
  for (int a : {0xF4, 0xF5, 0xF8, 0xFD}) EXPECT_EQ(read->Image.eep[a], factory->Image.eep[a]);
  EXPECT_EQ(read->Image.eep[0xF6], 0xA5);
  // KRM keys address EEP only, so ROM is left alone.
  EXPECT_EQ(read->Image.rom, factory->Image.rom);
}

TEST(ConfigurationFile, NamesInAnyLetterCaseButTheTypeValueExactly) {
  test::DeviceWorld world;
  TDeviceCatalogue catalogue(world.context);
  catalogue.BuildCatalogue();
  const QString file = world.path(QStringLiteral("case.tlc"));
  struct Case {
    QByteArray text;
    int index;
  };
  // Section and key names match in any case, blanks around = are trimmed and LF alone ends a line,
  // but the Type value must equal a class name exactly; TLumeda is a family class with no
  // catalogue entry. Index 13 is TTarsel9 and 21 is TKestra in catalogue order.
  const Case cases[] = {
      {"[devices]\r\ntype=TTarsel9\r\n", 13},
      {"[DeViCeS]\nTYPE = TKestra \n", 21},
      {"[DEVICES]\r\nType=ttarsel9\r\n", -1},
      {"[DEVICES]\r\nType=TLumeda\r\n", -1},
      {"[DEVICES]\r\nName=Tarsel\r\n", -1},
      {"Type=TTarsel\r\n", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    test::writeFile(file, c.text);
    EXPECT_EQ(GetTypeDevicesOfFile(catalogue, file), c.index) << c.text.toStdString();
  }
  EXPECT_EQ(GetTypeDevicesOfFile(catalogue, world.path(QStringLiteral("missing.tlc"))), -1);

  // Lowercase hex in keys matches too; when a key appears twice ($2F21 as 6, then 7) the first
  // value is used.
  test::writeFile(file, "[Memory]\r\n$2f20=5\r\n$2F21=6\r\n$2f21=7\r\n");
  auto pt = world.opened(ModelId::TarselPT, file);
  EXPECT_EQ(pt->Image.rom[0x2F20], 5);
  auto tarsel = world.opened(ModelId::Tarsel, file);
  EXPECT_EQ(tarsel->Image.rom[0x2F21], 6);
}

TEST(ConfigurationFile, AFileFromTheWindowsProgramsOpensWithTheSameBytes) {
  test::DeviceWorld world;
  const QString file = world.path(QStringLiteral("win.tlc"));
  // Windows-1251 name, CR LF, names in mixed case, blanks around "=".
  test::writeFile(file,
                  "[DEVICES]\r\nName=\xcb\xfe\xec\xe5\xe4\xe0-\xcd\r\nType=TLumedaN\r\n\r\n[MEMORY]\r\n"
                  "$3F8A=1\r\n$3f8b = 2\r\n$3F8C=$10\r\n");
  auto lumeda = world.opened(ModelId::LumedaN, file);
  // The Windows-1251 Name bytes are decoded into Key.
  EXPECT_EQ(lumeda->Key, QStringLiteral("Люмеда-Н"));
  EXPECT_EQ(lumeda->Image.rom[0x3F8A], 1);
  EXPECT_EQ(lumeda->Image.rom[0x3F8B], 2);
  EXPECT_EQ(lumeda->Image.rom[0x3F8C], 16);
  // $3F8D is not in the file, so LumedaN's default of 255 applies.
  EXPECT_EQ(lumeda->Image.rom[0x3F8D], 255);

  // Saved in place: existing lines updated where they stand, new ones appended
  // after the last entry of their section.
  ASSERT_EQ(lumeda->SaveConfiguration(), 0);
  // Existing lines are rewritten in canonical form ($3f8b = 2 becomes $3F8B=2, $10 becomes 16),
  // while Name keeps its original Windows-1251 bytes.
  const QByteArray bytes = test::readFile(file);
  EXPECT_TRUE(bytes.startsWith("[DEVICES]\r\nName=\xcb\xfe\xec\xe5\xe4\xe0-\xcd\r\nType=TLumedaN\r\n\r\n"
                               "[MEMORY]\r\n$3F8A=1\r\n$3F8B=2\r\n$3F8C=16\r\n$3F8D=255\r\n"));
  // Two headers, Name, Type, the blank line and the 28 keys: nothing doubled.
  EXPECT_EQ(bytes.count("\r\n"), 2 + 2 + 1 + 28);
}

TEST(ConfigurationFile, SavingOverAnotherModelsFileKeepsItsKeysAndReplacesTheType) {
  test::DeviceWorld world;
  auto orvino = world.loaded(ModelId::Orvino);
  orvino->FileName = world.path(QStringLiteral("shared.tlc"));
  // The first save writes an Orvino file with DetectorsApollo and the Orvino memory keys.
  ASSERT_EQ(orvino->SaveConfiguration(), 0);

  auto tarsel = world.loaded(ModelId::TarselPT);
  tarsel->FileName = orvino->FileName;
  // Saving TarselPT over it updates Type and Name in place and keeps the keys TarselPT does not
  // use.
  ASSERT_EQ(tarsel->SaveConfiguration(), 0);
  const ProfileFile file = *ProfileFile::read(orvino->FileName);
  EXPECT_EQ(file.value(QStringLiteral("DEVICES"), QStringLiteral("Type")), QStringLiteral("TTarselPT"));
  EXPECT_EQ(file.value(QStringLiteral("DEVICES"), QStringLiteral("Name")), QStringLiteral("TarselPT"));
  // The DetectorsApollo=0 line from the Orvino save stays, though TarselPT has no such field.
  EXPECT_EQ(file.value(QStringLiteral("DEVICES"), QStringLiteral("DetectorsApollo")), QStringLiteral("0"));
  // Orvino's memory key stays beside TarselPT's own $2F6E key.
  EXPECT_EQ(file.value(QStringLiteral("MEMORY"), QStringLiteral("$0018*2")),
            QString::number(orvino->Image.rom[0x30]));
  EXPECT_EQ(file.value(QStringLiteral("MEMORY"), QStringLiteral("$2F6E")),
            QString::number(tarsel->Image.rom[0x2F6E]));
}

TEST(ConfigurationFile, AFileThatCannotBeWrittenGivesTheMessageAndStaysAsItWas) {
  test::DeviceWorld world;
  auto d = world.loaded(ModelId::Tarsel);
  // A path whose folders do not exist.
  d->FileName = world.path(QStringLiteral("no/such/folder/x.tlc"));
  // saveConfigurationFile returns a Result carrying a user message, and SaveConfiguration turns a
  // failure into kConfigurationNotWritable.
  const suite::Result<void> saved = d->saveConfigurationFile();
  ASSERT_FALSE(saved.ok());
  // The message is a fixed prefix, the file name, a CR and then the reason.
  EXPECT_EQ(saved.message(), QStringLiteral("Не могу записать в ") + d->FileName + QStringLiteral("\rПричина: папка не найдена."));
  EXPECT_EQ(d->SaveConfiguration(), kConfigurationNotWritable);
  // A failed save leaves Modified set.
  EXPECT_TRUE(d->Modified);

  // A folder where the file should be, and a file too large to be a
  // configuration: neither is touched.
  ASSERT_TRUE(QDir(world.dir.path()).mkdir(QStringLiteral("dir.tlc")));
  d->FileName = world.path(QStringLiteral("dir.tlc"));
  EXPECT_TRUE(d->saveConfigurationFile().message().startsWith(QStringLiteral("Не могу записать в ") + d->FileName));
  EXPECT_EQ(d->SaveConfiguration(), kConfigurationNotWritable);
  // Content 10 bytes past ProfileFile::kMaxFileSize.
  const QByteArray big(ProfileFile::kMaxFileSize + 10, 'x');
  d->FileName = world.path(QStringLiteral("big.tlc"));
  test::writeFile(d->FileName, big);
  EXPECT_TRUE(d->saveConfigurationFile().message().startsWith(QStringLiteral("Не могу записать в ") + d->FileName));
  EXPECT_EQ(d->SaveConfiguration(), kConfigurationNotWritable);
  // The oversized file is left byte for byte as it was.
  EXPECT_EQ(test::readFile(d->FileName), big);
}

TEST(ConfigurationFile, ASaveThatCouldNotBeReadBackIsRefusedWithItsReason) {
  // Keys of other programs are kept on a save: a file just under the read
  // limit would grow past it and never open again.
  test::DeviceWorld world;
  auto d = world.loaded(ModelId::Tarsel);
  d->FileName = world.path(QStringLiteral("full.tlc"));
  // 13 bytes of header, the padding and CR LF come to kMaxFileSize - 32 + 15, i.e. 17 bytes under
  // the limit, so adding the Tarsel sections would pass it.
  const QByteArray nearlyFull = "[OTHER]\r\nPad=" + QByteArray(ProfileFile::kMaxFileSize - 32, 'p') + "\r\n";
  test::writeFile(d->FileName, nearlyFull);
  // The file still reads, so the refusal below comes from the size after saving and not from
  // reading.
  ASSERT_TRUE(ProfileFile::read(d->FileName));
  const suite::Result<void> saved = d->saveConfigurationFile();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.message(), QStringLiteral("Не могу записать в ") + d->FileName + QStringLiteral("\rПричина: файл слишком большой."));
  EXPECT_EQ(test::readFile(d->FileName), nearlyFull);
}

TEST(ConfigurationFile, APlaceholderImageIsNamedWithTheFolderForTheRealOne) {
  test::DeviceWorld world;
  // The test images are not marked as placeholders, so both notice and status are empty.
  EXPECT_TRUE(placeholderNotice(*world.loaded(ModelId::Kestra)).isEmpty());
  EXPECT_TRUE(placeholderStatus(*world.loaded(ModelId::Kestra)).isEmpty());

  const ModelInfo& kestra = modelInfo(ModelId::Kestra);
  // The true flag marks this 16-byte Kestra ROM as a placeholder, which status and notice then
  // report.
  world.images.put(QString::fromLatin1(kestra.romImage), QByteArray(16, '\0'), true);
  const auto d = world.loaded(ModelId::Kestra);
  EXPECT_EQ(placeholderStatus(*d), QStringLiteral("Прошивка: заготовка"));
  const QString notice = placeholderNotice(*d);
  // The notice names the image file as the ROM image name plus .bin, and the user's firmware
  // folder.
  EXPECT_TRUE(notice.contains(QLatin1String(kestra.romImage) + QStringLiteral(".bin"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(FirmwareImageStore::userFolder())) << notice.toStdString();
}

}  // namespace
}  // namespace quellor
