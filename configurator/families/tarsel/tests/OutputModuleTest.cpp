// The output modules (8A, 8Б, 8C, 9) and the valve control unit: the order
// of their rules, what a new or opened configuration shows, and files with
// missing keys, junk values or bytes no row offers. Their rule cases are rows
// of the table in RuleCaseTest.cpp.
#include "BuilderNames.h"
#include "ConfigurationFormat.h"
#include "Devices.h"
#include "MapBuilder.h"

#include "InspectorTestSupport.h"
#include "ModelCatalogue.h"

#include <QFile>

#include <random>
#include <set>

namespace quellor {
namespace {

using test::InspectorWorld;

constexpr ModelId k8A = ModelId::Tarsel8A;
constexpr ModelId k8B = ModelId::Tarsel8B;
constexpr ModelId k8C = ModelId::Tarsel8C;
constexpr ModelId k9 = ModelId::Tarsel9;
constexpr ModelId kValveUnit = ModelId::BUKTarsel;
constexpr ModelId kAllFive[] = {k8A, k8B, k8C, k9, kValveUnit};

QString name(const char* prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n); }

// --- The rules ---------------------------------------------------------------------

// The patterns each model tries, in their order: the first match decides.
TEST(OutputModuleMaps, EachModelTriesItsPatternsInTheirOrder) {
  const QStringList common = {
      "^Ipaddr$", "^(Nachrel){1}(\\d{1})$", "^(Zad_rel){1}(\\d{1})$", "^(Dl_rel){1}(\\d{1})$",
      "^(Dl_paus){1}(\\d{1})$",
  };
  InspectorWorld world;
  for (ModelId id : kAllFive) {
    const auto* builder = dynamic_cast<const TInsMapDevices*>(&world.builder(id));
    ASSERT_NE(builder, nullptr) << builderClassName(id);
    const RuleList& rules = builder->map().rules;
    QStringList patterns;
    for (int i = 0; i < rules.size(); ++i) patterns << rules.pattern(i);
    const QString last = id == kValveUnit ? QStringLiteral("^(Klapan){1}(\\d{1})$") : QStringLiteral("^(Adr){1}(\\d{1,2})$");
    EXPECT_EQ(patterns, common + QStringList{last}) << builderClassName(id);
  }
}

// --- What a new configuration shows ----------------------------------------------

std::set<int> range(int first, int last) {
  std::set<int> numbers;
  for (int n = first; n <= last; ++n) numbers.insert(n);
  return numbers;
}

// Every module's 31 device rows: captioned "Орвино №"n, or "Тарсель №"n on
// the modification 9, and checked exactly for the devices of its factory image.
TEST(OutputModules, DeviceRowsShowTheFactoryDevicesUnderTheModelsCaption) {
  std::set<int> eightA = range(1, 15);
  eightA.merge(range(25, 27));
  const struct {
    ModelId model;
    const char* caption;
    std::set<int> present;
  } cases[] = {
      {k8A, "Орвино №", eightA},
      {k8B, "Орвино №", range(1, 8)},
      {k8C, "Орвино №", range(1, 29)},
      {k9, "Тарсель №", range(5, 16)},
  };
  for (const auto& c : cases) {
    InspectorWorld world;
    auto device = world.device(c.model);
    world.load(c.model, *device);
    for (int n = 1; n <= 31; ++n) {
      const ParameterRow& row = world.row(name("Adr", n));
      EXPECT_TRUE(row.isCheck());
      EXPECT_EQ(row.caption(), QString::fromUtf8(c.caption) + QString::number(n)) << builderClassName(c.model);
      EXPECT_EQ(row.text(), c.present.count(n) ? QStringLiteral("1") : QStringLiteral("0"))
          << builderClassName(c.model) << " Adr" << n;
    }
    EXPECT_EQ(world.host.inspector()->find(u"Adr32"), nullptr);
  }
}

TEST(OutputModules, TheValveUnitShowsItsFourValvesAndNoDevices) {
  InspectorWorld world;
  auto device = world.device(kValveUnit);
  world.load(kValveUnit, *device);
  const char* shown[] = {"5", "10", "15", "20"};
  for (int n = 1; n <= 4; ++n) {
    const ParameterRow& row = world.row(name("Klapan", n));
    EXPECT_EQ(row.text(), QString::fromLatin1(shown[n - 1]));
    // The "c" is the Latin letter.
    EXPECT_EQ(row.caption(), QStringLiteral("Время переключения клапана %1 (").arg(n) + QChar(0x63) + QStringLiteral(".)"));
    EXPECT_EQ(row.items().size(), 256);
    EXPECT_EQ(row.items().first(), QStringLiteral("0"));
  }
  EXPECT_EQ(world.host.inspector()->find(u"Adr1"), nullptr);
  EXPECT_EQ(world.host.inspector()->find(u"Additional_modulas"), nullptr);
}

// Dl_paus3 and Dl_paus4 are shown but no edit reaches them; their bytes stay.
TEST(OutputModules, ThePausesOfK3AndK4AreReadOnlyInAllFive) {
  for (ModelId id : kAllFive) {
    InspectorWorld world;
    auto device = world.device(id);
    world.load(id, *device);
    const std::vector<std::uint8_t> before = device->Image.rom;
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(world.row(name("Dl_paus", e)).readOnly(), e >= 3) << builderClassName(id);
    for (const char* row : {"Dl_paus3", "Dl_paus4"})
      EXPECT_EQ(world.host.edit(QString::fromLatin1(row), QStringLiteral("5")).status, EditStatus::NotEditable) << row;
    EXPECT_EQ(device->Image.rom, before);
  }
}

// None of the five arms the dependent-row refresh, on loading or on an edit.
TEST(OutputModules, NoneArmsTheDependentRowRefresh) {
  for (ModelId id : kAllFive) {
    InspectorWorld world;
    auto device = world.device(id);
    world.load(id, *device);
    for (const char* row : {"Ipaddr", "Nachrel1", "Zad_rel1"})
      EXPECT_TRUE(world.host.edit(QString::fromLatin1(row), world.row(QString::fromLatin1(row)).items().value(1)).accepted());
    EXPECT_TRUE(world.window.armedDelays.empty()) << builderClassName(id);
  }
}

// --- Opened files ----------------------------------------------------------------

QByteArray fileOf(ModelId id, const QByteArray& memory) {
  return QByteArray("[DEVICES]\r\nType=") + modelInfo(id).className + "\r\n[MEMORY]\r\n" + memory;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of the "MEMORY" section, in file order, with their values.
std::vector<std::pair<QString, QString>> memoryEntries(const QByteArray& file) {
  std::vector<std::pair<QString, QString>> entries;
  bool inMemory = false;
  for (const QByteArray& line : file.split('\n')) {
    const QString text = QString::fromLatin1(line).trimmed();
    if (text.startsWith(u'[')) {
      inMemory = text == QStringLiteral("[MEMORY]");
    } else if (inMemory && text.contains(u'=')) {
      entries.emplace_back(text.section(u'=', 0, 0), text.section(u'=', 1));
    }
  }
  return entries;
}

// A stored network address of 0 or 255 (or anything outside 1..31) is
// standalone in every model.
TEST(OutputModules, AStoredNetworkAddressOf0Or255ShowsStandalone) {
  for (ModelId id : kAllFive) {
    for (const char* stored : {"0", "255", "32", "31"}) {
      InspectorWorld world;
      const QString file = world.path(QStringLiteral("a.tlc"));
      writeFile(file, fileOf(id, QByteArray("$2F20=") + stored + "\r\n"));
      auto device = world.device(id, file);
      world.load(id, *device);
      const QString expected = qstrcmp(stored, "31") == 0 ? QStringLiteral("31") : QStringLiteral("Автономный");
      EXPECT_EQ(world.text(QStringLiteral("Ipaddr")), expected) << builderClassName(id) << ' ' << stored;
    }
  }
}

// Missing keys read as 0, junk as 0, numbers beyond a byte as their low 8
// bits; a key of another model is not read. Every such file opens and shows
// an item of every pick row.
TEST(OutputModules, AFileWithMissingKeysAndJunkValuesOpensWithTheFormatsDefaults) {
  const QByteArray memory =
      "$2F20=junk\r\n"      // 0: standalone
      "$2F31=$FF\r\n"       // every bit set
      "$2F52=999\r\n"       // 231
      "$2F53=-1\r\n"        // 255
      "$2F56=\r\n"          // empty: 0
      "$2F5A=0x12\r\n"      // 18
      "$2F05=200\r\n"       // present, though not its own number
      "$2E81=300\r\n"       // 44, a valve time of the valve unit only
      "$2F21=77\r\n";       // no key of these models
  const std::pair<const char*, const char*> shown[] = {
      {"Ipaddr", "Автономный"},
      {"Nachrel1", "Пассивен"},
      {"Nachrel2", "Активен"},
      {"Zad_rel1", "231"},
      {"Zad_rel2", "255"},
      {"Zad_rel3", "Нет задержки"},  // missing
      {"Dl_rel1", "Без выключения, выключение по сбросу"},
      {"Dl_paus1", "18"},
  };
  for (ModelId id : kAllFive) {
    InspectorWorld world;
    const QString file = world.path(QStringLiteral("junk.tlc"));
    writeFile(file, fileOf(id, memory));
    auto device = world.device(id, file);
    world.load(id, *device);
    ASSERT_FALSE(HasFatalFailure()) << builderClassName(id);
    for (const auto& [row, text] : shown)
      EXPECT_EQ(world.text(QString::fromLatin1(row)), QString::fromUtf8(text)) << builderClassName(id) << ' ' << row;
    if (id == kValveUnit) {
      EXPECT_EQ(world.text(QStringLiteral("Klapan1")), QStringLiteral("0"));  // missing
      EXPECT_EQ(world.text(QStringLiteral("Klapan2")), QStringLiteral("44"));
    } else {
      EXPECT_EQ(world.text(QStringLiteral("Adr1")), QStringLiteral("0"));  // missing
      EXPECT_EQ(world.text(QStringLiteral("Adr5")), QStringLiteral("1"));
      EXPECT_EQ(device->Image.rom[0x2F05], 200);  // kept as read until edited
    }
    auto factory = world.device(id);
    ASSERT_EQ(factory->LoadFactoryImage(), 0);
    EXPECT_EQ(device->Image.rom[0x2F21], factory->Image.rom[0x2F21]) << builderClassName(id);
  }
}

// Any bytes at all in a model's keys open, and every row shows one of the
// values it offers.
TEST(OutputModules, AnyStoredBytesShowAnOfferedValueInEveryRow) {
  std::mt19937 random(20261216);
  for (ModelId id : kAllFive) {
    for (int round = 0; round < 20; ++round) {
      QByteArray memory;
      for (const ConfigKey& key : configurationFormat(id).writeKeys)
        memory += key.name.toLatin1() + '=' + QByteArray::number(round == 0 ? 255 : round == 1 ? 0 : random() % 256) + "\r\n";
      InspectorWorld world;
      const QString file = world.path(QStringLiteral("r.tlc"));
      writeFile(file, fileOf(id, memory));
      auto device = world.device(id, file);
      world.load(id, *device);
      ASSERT_FALSE(HasFatalFailure());
      const ParameterTree& tree = *world.host.inspector();
      for (int i = 0; i < tree.rowCount(); ++i) {
        const ParameterRow& row = tree.row(i);
        if (row.kind() == RowKind::Pick) {
          EXPECT_TRUE(row.items().contains(row.text())) << builderClassName(id) << ' ' << row.name().toStdString();
        } else if (row.isCheck()) {
          EXPECT_TRUE(row.text() == QStringLiteral("0") || row.text() == QStringLiteral("1"));
        }
      }
    }
  }
}

// Saving writes the model's own keys, in their order, with the image's
// bytes; a key of another model already in the file stays as it was.
TEST(OutputModules, SavingWritesOnlyTheModelsKeys) {
  for (ModelId id : kAllFive) {
    InspectorWorld world;
    const QString file = world.path(QStringLiteral("s.tlc"));
    writeFile(file, fileOf(id, "$2F21=77\r\n$2F52=junk\r\n$2E84=9\r\n"));
    auto device = world.device(id, file);
    world.load(id, *device);
    ASSERT_TRUE(world.host.edit(QStringLiteral("Zad_rel2"), QStringLiteral("12")).accepted());

    const QString fresh = world.path(QStringLiteral("fresh.tlc"));
    device->FileName = fresh;
    ASSERT_EQ(device->SaveConfiguration(), 0);
    const std::vector<ConfigKey>& keys = configurationFormat(id).writeKeys;
    EXPECT_EQ(keys.size(), id == kValveUnit ? 18u : 45u);
    const auto written = memoryEntries(readFile(fresh));
    ASSERT_EQ(written.size(), keys.size()) << builderClassName(id);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      EXPECT_EQ(written[k].first, keys[k].name);
      EXPECT_EQ(written[k].second, QString::number(device->Image.rom[keys[k].address])) << keys[k].name;
    }

    device->FileName = file;  // in place: the foreign keys stay, the model's are rewritten
    ASSERT_EQ(device->SaveConfiguration(), 0);
    const auto inPlace = memoryEntries(readFile(file));
    ASSERT_EQ(inPlace.size(), keys.size() + 2);
    EXPECT_EQ(inPlace[0], std::make_pair(QStringLiteral("$2F21"), QStringLiteral("77")));
    EXPECT_EQ(inPlace[1], std::make_pair(QStringLiteral("$2F52"), QStringLiteral("0")));
    EXPECT_EQ(inPlace[2], std::make_pair(QStringLiteral("$2E84"), QStringLiteral("9")));
    for (const auto& [key, value] : inPlace)
      if (key == QStringLiteral("$2F53")) {
        EXPECT_EQ(value, QStringLiteral("12"));
      }
  }
}

}  // namespace
}  // namespace quellor
