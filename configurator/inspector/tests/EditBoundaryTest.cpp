// Every edit passes one boundary: a rule that throws comes back as a failed
// edit with a text that says why, a forced value that its rule refuses fails
// the edit that forced it, and in both cases the memory image and the rows
// stay as they were.
#include "Devices.h"
#include "LoadedInspector.h"
#include "MapBuilder.h"
#include "MapError.h"
#include "MapRules.h"
#include "ModelCatalogue.h"
#include "RefusalTexts.h"
#include "RowBuilder.h"
#include "TarselSpecialMode.h"

#include "InspectorTestSupport.h"

#include <algorithm>

namespace quellor {
namespace {

// Small maps over the Tarsel panel's 12 KB image.
const QStringList kStates = {QStringLiteral("Активен"), QStringLiteral("Пассивен")};

Numbered specialModes() {
  return {"Sp_rely", 1, 1, sameCaption("К1"), [](int n) { return BitCheck{0x2F70, n - 1}; }};
}
Numbered disarmReactions() {
  return {"Snit_rel", 1, 1, sameCaption("К1"), [](int n) { return BitCheck{0x2F6E, n - 1}; }};
}

class EditBoundary : public ::testing::Test {
 protected:
  void load(const ParameterMap& map) {
    builder = std::make_unique<TInsMapDevices>(modelInfo(ModelId::Tarsel), map);
    device = world.device(ModelId::Tarsel);
    ASSERT_EQ(builder->LoadParameters(world.host, *device), 0);
    before = device->Image.rom;
  }
  EditResult edit(const char* name, const char* value) {
    return world.host.edit(QString::fromLatin1(name), QString::fromUtf8(value));
  }
  // The first address whose byte differs from the image after loading, or -1.
  int firstChange() const {
    const auto [at, unused] = std::mismatch(before.begin(), before.end(), device->Image.rom.begin());
    return at == before.end() ? -1 : static_cast<int>(at - before.begin());
  }

  test::InspectorWorld world;
  std::unique_ptr<TInsMapDevices> builder;
  std::unique_ptr<TDevices> device;
  Bytes before;
};

// The row "Split" stores one byte and then a second one that lies beyond the
// image; "Shown" is an ordinary row beside it.
ParameterMap splitMap() {
  const Param split{"Split", "Два байта", BitCheck{0x2F24, 0}};
  const Param shown{"Shown", "Обычная строка", BitCheck{0x2F24, 1}};
  std::vector<Rule> rules = {
      ruleFor(split,
              [](const RuleCall& call) {
                byteAt(call.rom(), 0x2F20) = 7;
                byteAt(call.rom(), 0x3000) = 1;
                return SetResult::ok();
              }),
      ruleFor(shown),
  };
  return {{[=](RowBuilder& b) {
             b.row(nullptr, split);
             b.row(nullptr, shown);
           }},
          RuleList(std::move(rules))};
}

TEST_F(EditBoundary, ARuleWritingOutsideTheImageFailsTheEditAndPutsBackWhatItWrote) {
  const ParameterMap map = splitMap();
  load(map);
  EditResult r{};
  EXPECT_NO_THROW(r = edit("Split", "1"));
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, refusal::notWritten(QStringLiteral("Адрес 0x3000 вне образа памяти устройства.")));
  EXPECT_EQ(firstChange(), -1);  // 0x2F20 is back as well
  EXPECT_EQ(world.text(QStringLiteral("Split")), QStringLiteral("0"));
  // A value the row does not offer runs the rule on trial only: the row's own refusal.
  EXPECT_NO_THROW(r = edit("Split", "2"));
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, QStringLiteral("Проверьте правильность ввода поля.\rДопустимые значения: 0, 1."));
  EXPECT_EQ(firstChange(), -1);
  // The next edit works as usual.
  EXPECT_TRUE(edit("Shown", "1").accepted());
  EXPECT_EQ(device->Image.rom.at(0x2F24), before.at(0x2F24) | 0x02);
}

TEST_F(EditBoundary, AMapThatDoesNotFitItsModelFailsTheLoadWithItsTextAndNoExceptionLeavesTheEngine) {
  // A row beyond the image throws while the rows are built; the engine's edge
  // hands on its text. A map that fits gives LoadParameters' own result.
  const Param beyond{"Beyond", "За образом", BitCheck{0x3000, 0}};
  const ParameterMap outside{{[=](RowBuilder& b) { b.row(nullptr, beyond); }}, RuleList({ruleFor(beyond)})};
  const ParameterMap fits = splitMap();
  struct Case {
    const char* name;
    const ParameterMap& map;
    bool ok;
    QString message;
  };
  const Case cases[] = {
      {"beyond the image", outside, false, QStringLiteral("Адрес 0x3000 вне образа памяти устройства.")},
      {"inside the image", fits, true, QString()},
  };
  for (const Case& c : cases) {
    builder = std::make_unique<TInsMapDevices>(modelInfo(ModelId::Tarsel), c.map);
    device = world.device(ModelId::Tarsel);
    suite::Result<std::int32_t> loaded = suite::failure(QStringLiteral("not run"));
    EXPECT_NO_THROW(loaded = loadInspector(*builder, world.host, *device)) << c.name;
    EXPECT_EQ(loaded.ok(), c.ok) << c.name;
    EXPECT_EQ(loaded.message(), c.message) << c.name;
    if (loaded) {
      EXPECT_EQ(*loaded, 0) << c.name;
    }
  }
}

// Switching the special mode on forces the disarm reaction ("Snit_rel1", row
// present) and the initial state ("Nachrel1"), whose row is built or not.
ParameterMap specialModeMap(bool withInitialStateRow, Encoding initialState) {
  const Numbered modes = specialModes();
  const Numbered reactions = disarmReactions();
  const Numbered states{"Nachrel", 1, 1, sameCaption("К1"), [initialState](int) { return initialState; }};
  std::vector<Rule> rules = {
      ruleFor(states),
      ruleFor(reactions),
      tarsel::specialModeRule(modes, {{reactions, QStringLiteral("1")}, {states, QStringLiteral("Активен")}}),
  };
  return {{[=](RowBuilder& b) {
             b.rows(nullptr, modes);
             b.rows(nullptr, reactions);
             if (withInitialStateRow) b.rows(nullptr, states);
           }},
          RuleList(std::move(rules))};
}

TEST_F(EditBoundary, AForcedValueWhoseRowIsMissingFailsTheEditWithoutLockingAnything) {
  const ParameterMap map = specialModeMap(false, BitChoice{0x2F31, 0, kStates});
  load(map);
  EditResult r{};
  EXPECT_NO_THROW(r = edit("Sp_rely1", "1"));
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, refusal::notWritten(QStringLiteral("В инспекторе нет строки Nachrel1.")));
  EXPECT_EQ(firstChange(), -1);  // neither the mode nor the forced values stay
  EXPECT_EQ(world.text(QStringLiteral("Sp_rely1")), QStringLiteral("0"));
  EXPECT_TRUE(world.row(QStringLiteral("Snit_rel1")).editable());
  EXPECT_EQ(world.text(QStringLiteral("Snit_rel1")), QStringLiteral("0"));
}

TEST_F(EditBoundary, AForcedValueItsRuleRefusesFailsTheEditAndLeavesNoRowLocked) {
  // The initial state here only takes numbers, so the forced "Активен" is refused.
  const ParameterMap map = specialModeMap(true, NumberChoice{0x2F31, 1, 30, true});
  load(map);
  const int commits = world.window.commits;
  const EditResult r = edit("Sp_rely1", "1");
  EXPECT_EQ(r.status, EditStatus::Refused);
  EXPECT_EQ(r.refusal, refusal::wrongForm());
  EXPECT_EQ(firstChange(), -1);
  EXPECT_EQ(world.window.commits, commits + 2);  // one before each forced value
  for (const char* name : {"Snit_rel1", "Nachrel1"}) {
    EXPECT_FALSE(world.row(QString::fromLatin1(name)).readOnly()) << name;
    EXPECT_TRUE(world.row(QString::fromLatin1(name)).editable()) << name;
  }
  EXPECT_EQ(world.text(QStringLiteral("Sp_rely1")), QStringLiteral("0"));
  EXPECT_EQ(world.text(QStringLiteral("Snit_rel1")), QStringLiteral("0"));
  // The rows still take their own values.
  EXPECT_TRUE(edit("Nachrel1", "7").accepted());
  EXPECT_EQ(device->Image.rom.at(0x2F31), 7);
}

TEST_F(EditBoundary, WhenEveryForcedValueIsAcceptedTheRowsShowThemAndAreLocked) {
  const ParameterMap map = specialModeMap(true, BitChoice{0x2F31, 0, kStates});
  load(map);
  EXPECT_TRUE(edit("Sp_rely1", "1").accepted());
  EXPECT_EQ(device->Image.rom.at(0x2F70), before.at(0x2F70) | 0x01);
  EXPECT_EQ(device->Image.rom.at(0x2F6E), before.at(0x2F6E) | 0x01);
  EXPECT_EQ(device->Image.rom.at(0x2F31), before.at(0x2F31) & ~0x01);
  EXPECT_EQ(world.text(QStringLiteral("Nachrel1")), QStringLiteral("Активен"));
  EXPECT_EQ(world.text(QStringLiteral("Snit_rel1")), QStringLiteral("1"));
  for (const char* name : {"Snit_rel1", "Nachrel1"}) EXPECT_TRUE(world.row(QString::fromLatin1(name)).readOnly());
  EXPECT_TRUE(edit("Sp_rely1", "0").accepted());
  for (const char* name : {"Snit_rel1", "Nachrel1"}) EXPECT_TRUE(world.row(QString::fromLatin1(name)).editable());
}

}  // namespace
}  // namespace quellor
