// Every accepted edit leaves a record of what it changed (image bytes, the
// model's fields, row states), which undoes and redoes it; a refused edit
// leaves nothing, not even a changed field or row.
#include "Devices.h"
#include "EditRecord.h"
#include "MapBuilder.h"
#include "MapRules.h"
#include "ModelCatalogue.h"
#include "OrvinoRefresh.h"
#include "RowBuilder.h"

#include "InspectorTestSupport.h"

#include <stdexcept>

namespace quellor {

void PrintTo(const RowState& s, std::ostream* os) {
  *os << '"' << s.text.toStdString() << '"' << (s.readOnly ? " read-only" : "") << (s.categoryStyle ? " disabled" : "")
      << (s.visible ? "" : " hidden");
}

namespace {

// A small map over the Orvino panel's image: "Apollo" stores a byte and, like
// the panel's own Apollo option, sets the model's field; it also shows its
// value in the row "Other" and disables the row "Fails" for "1". "Fails" does
// the same and then refuses "1" and throws for "0".
constexpr int kApolloByte = 0x40;
constexpr int kOtherByte = 0x41;

ParameterMap apolloMap() {
  const Param apollo{"Apollo", "Извещатели Apollo", BitCheck{kApolloByte, 0}};
  const Param other{"Other", "Другая строка", BitCheck{kOtherByte, 0}};
  const Param fails{"Fails", "Отказ", BitCheck{kOtherByte, 1}};
  auto touchEverything = [](const RuleCall& call) {
    static_cast<TOrvino&>(call.device).DetectorsApollo = call.value == QLatin1String("1") ? 1 : 0;
    byteAt(call.rom(), kApolloByte) = call.value == QLatin1String("1") ? 1 : 0;
    if (ParameterRow* row = call.row(QStringLiteral("Other"))) row->setText(call.value);
    if (ParameterRow* row = call.row(QStringLiteral("Fails"))) row->setCategoryStyle(call.value == QLatin1String("1"));
  };
  std::vector<Rule> rules = {
      ruleFor(apollo,
              [=](const RuleCall& call) {
                touchEverything(call);
                call.host.armRefresh(orvino::kRefreshTag);
                return SetResult::ok();
              }),
      ruleFor(fails,
              [=](const RuleCall& call) {
                touchEverything(call);
                if (call.value == QLatin1String("1")) return SetResult::refused(QStringLiteral("Нельзя."));
                throw std::runtime_error("сбой правила");
              }),
      ruleFor(other),
  };
  return {{[=](RowBuilder& b) {
             b.row(nullptr, apollo);
             b.row(nullptr, other);
             b.row(nullptr, fails);
           }},
          RuleList(std::move(rules))};
}

struct Listener final : EditRecordListener {
  std::vector<std::shared_ptr<EditRecord>> records;
  int invalidated = 0;
  void editRecorded(const std::shared_ptr<EditRecord>& r) override { records.push_back(r); }
  void editRecordsInvalidated() override { ++invalidated; }
};

// The Orvino panel's row with the test's own step after the factory image.
const ModelInfo& apolloRow() {
  static const ModelInfo row = [] {
    ModelInfo r = modelInfo(ModelId::Orvino);
    r.afterFactoryImage = [](TDevices& d) { d.Image.rom[kApolloByte] = d.Image.rom[kOtherByte] = 0; };
    return r;
  }();
  return row;
}

class EditRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    builder = std::make_unique<TInsMapDevices>(apolloRow(), map);
    device = world.device(ModelId::Orvino);
    ASSERT_EQ(builder->LoadParameters(world.host, *device), 0);
    world.host.setEditRecordListener(&listener);
    image = device->Image.rom;
  }
  void TearDown() override { world.host.setEditRecordListener(nullptr); }
  EditResult edit(const char* name, const char* value) {
    return world.host.edit(QString::fromLatin1(name), QString::fromLatin1(value));
  }
  std::uint8_t apollo() const { return static_cast<const TOrvino&>(*device).DetectorsApollo; }
  RowState other() { return rowState(world.row(QStringLiteral("Other"))); }
  RowState fails() { return rowState(world.row(QStringLiteral("Fails"))); }

  const ParameterMap map = apolloMap();
  test::InspectorWorld world;
  Listener listener;
  std::unique_ptr<TInsMapDevices> builder;
  std::unique_ptr<TDevices> device;
  Bytes image;
};

TEST_F(EditRecords, ARefusedOrFailedEditPutsBackTheModelFieldsAndRowsItChangedAndLeavesNoRecord) {
  const RowState otherBefore = other();
  const RowState failsBefore = fails();
  for (const char* value : {"1", "0"}) {  // "1" is refused, "0" throws
    SCOPED_TRACE(value);
    const EditResult r = edit("Fails", value);
    EXPECT_EQ(r.status, EditStatus::Refused);
    EXPECT_EQ(r.record, nullptr);
    EXPECT_EQ(apollo(), 0);
    EXPECT_EQ(other(), otherBefore);
    EXPECT_EQ(fails(), failsBefore);
    EXPECT_EQ(device->Image.rom, image);
  }
  EXPECT_TRUE(listener.records.empty());
}

TEST_F(EditRecords, AnAcceptedEditIsUndoneAndRedoneWithItsBytesFieldsRowsAndRefresh) {
  const RowState otherBefore = other();
  const RowState failsBefore = fails();
  const EditResult r = edit("Apollo", "1");
  ASSERT_TRUE(r.accepted());
  ASSERT_NE(r.record, nullptr);
  ASSERT_EQ(listener.records.size(), 1u);
  EXPECT_EQ(listener.records.front(), r.record);
  const EditRecord& record = *r.record;
  EXPECT_EQ(record.rowName, QStringLiteral("Apollo"));
  EXPECT_EQ(record.caption, QStringLiteral("Извещатели Apollo"));
  EXPECT_EQ(record.refreshTag, orvino::kRefreshTag);
  ASSERT_EQ(record.fields.size(), 1u);
  EXPECT_EQ(record.fields.front().name, QStringLiteral("DetectorsApollo"));
  const RowState otherAfter = other();
  EXPECT_TRUE(fails().categoryStyle);
  const std::vector<std::uint8_t> imageAfter = device->Image.rom;
  world.settle();

  device->Modified = false;
  const std::size_t armed = world.window.armedDelays.size();
  const int modified = world.window.modified;
  ASSERT_TRUE(world.host.undo(record));
  EXPECT_EQ(device->Image.rom, image);
  EXPECT_EQ(apollo(), 0);
  EXPECT_EQ(other(), otherBefore);
  EXPECT_EQ(fails(), failsBefore);
  EXPECT_EQ(world.text(QStringLiteral("Apollo")), QStringLiteral("0"));
  EXPECT_TRUE(device->Modified);  // the save prompt rules: a change is a change
  EXPECT_EQ(world.window.modified, modified + 1);
  EXPECT_EQ(world.window.armedDelays.size(), armed + 1);  // the refresh runs again
  world.settle();

  ASSERT_TRUE(world.host.redo(record));
  EXPECT_EQ(device->Image.rom, imageAfter);
  EXPECT_EQ(apollo(), 1);
  EXPECT_EQ(other(), otherAfter);
  EXPECT_EQ(world.text(QStringLiteral("Apollo")), QStringLiteral("1"));
  EXPECT_TRUE(listener.records.size() == 1u);  // applying a record records nothing
}

TEST_F(EditRecords, AnEditThatChangesNothingHasNoRecordAndRecordsDieWithTheirInspector) {
  EXPECT_EQ(edit("Apollo", "0").record, nullptr);  // already "0"
  EXPECT_TRUE(listener.records.empty());
  const EditResult r = edit("Apollo", "1");
  ASSERT_NE(r.record, nullptr);

  world.host.closeInspector();
  EXPECT_EQ(listener.invalidated, 1);
  ASSERT_EQ(builder->LoadParameters(world.host, *device), 0);
  EXPECT_FALSE(world.host.undo(*r.record));  // a record of the closed inspector
  EXPECT_EQ(world.text(QStringLiteral("Apollo")), QStringLiteral("0"));
  EXPECT_EQ(world.text(QStringLiteral("Other")), QStringLiteral("0"));
}

TEST_F(EditRecords, MergedRecordsSpanBothEditsAndAnEditTakenBackMergesToNothing) {
  const RowState otherBefore = other();
  const RowState failsBefore = fails();
  const EditResult on = edit("Apollo", "1");          // "Other" shows "1"
  const EditResult otherBack = edit("Other", "0");    // and "0" again
  ASSERT_TRUE(on.record && otherBack.record);
  EditRecord both = *otherBack.record;
  both.mergeEarlier(*on.record);
  ASSERT_TRUE(world.host.undo(both));
  EXPECT_EQ(device->Image.rom, image);
  EXPECT_EQ(apollo(), 0);
  EXPECT_EQ(other(), otherBefore);
  EXPECT_EQ(fails(), failsBefore);
  ASSERT_TRUE(world.host.redo(both));
  EXPECT_EQ(apollo(), 1);
  EXPECT_EQ(world.text(QStringLiteral("Apollo")), QStringLiteral("1"));
  EXPECT_EQ(world.text(QStringLiteral("Other")), QStringLiteral("0"));
  EXPECT_TRUE(fails().categoryStyle);

  const EditResult off = edit("Apollo", "0");
  ASSERT_NE(off.record, nullptr);
  EditRecord net = *off.record;
  net.mergeEarlier(both);
  EXPECT_TRUE(net.empty());
}

TEST_F(EditRecords, AnEditCommittedInsideAnotherBelongsToTheOuterRecord) {
  // The open editor of "Other" posts its value when the Apollo rule commits it.
  const ParameterMap committing = [] {
    ParameterMap m = apolloMap();
    m.rules = RuleList({ruleFor(Param{"Apollo", "Извещатели Apollo", BitCheck{kApolloByte, 0}}, {},
                                [](const RuleCall& call) { call.host.commitPendingEdit(); }),
                        ruleFor(Param{"Other", "Другая строка", BitCheck{kOtherByte, 0}})});
    return m;
  }();
  TInsMapDevices committingBuilder(apolloRow(), committing);
  ASSERT_EQ(committingBuilder.LoadParameters(world.host, *device), 0);
  EditResult inner;
  world.window.onCommit = [&] { inner = world.host.edit(QStringLiteral("Other"), QStringLiteral("1")); };
  const EditResult outer = edit("Apollo", "1");
  world.window.onCommit = {};
  ASSERT_TRUE(outer.accepted() && inner.accepted());
  EXPECT_EQ(inner.record, nullptr);
  ASSERT_NE(outer.record, nullptr);
  EXPECT_EQ(listener.records, std::vector<std::shared_ptr<EditRecord>>{outer.record});
  ASSERT_TRUE(world.host.undo(*outer.record));
  EXPECT_EQ(world.text(QStringLiteral("Apollo")), QStringLiteral("0"));
  EXPECT_EQ(world.text(QStringLiteral("Other")), QStringLiteral("0"));
  EXPECT_EQ(device->Image.rom, image);
}

// The Orvino panel's own Apollo option: the field and the four timing bytes
// go back and forth together.
TEST(EditRecordModelFields, TheOrvinoApolloOptionIsUndoneWithItsFieldAndBytes) {
  test::InspectorWorld world;
  auto device = world.device(ModelId::Orvino);
  world.load(ModelId::Orvino, *device);
  world.settle();
  auto& orvino = static_cast<TOrvino&>(*device);
  const Bytes before = device->Image.rom;
  const EditResult r = world.host.edit(QStringLiteral("DetectorsApollo"), QStringLiteral("1"));
  ASSERT_NE(r.record, nullptr);
  ASSERT_EQ(orvino.DetectorsApollo, 1);
  const Bytes after = device->Image.rom;
  ASSERT_NE(after, before);
  world.settle();

  ASSERT_TRUE(world.host.undo(*r.record));
  EXPECT_EQ(orvino.DetectorsApollo, 0);
  EXPECT_EQ(device->Image.rom, before);
  EXPECT_EQ(world.text(QStringLiteral("DetectorsApollo")), QStringLiteral("0"));
  ASSERT_TRUE(world.host.redo(*r.record));
  EXPECT_EQ(orvino.DetectorsApollo, 1);
  EXPECT_EQ(device->Image.rom, after);
}

// The refresh that follows an edit is part of it: undoing "ModeJob" gives
// "TypeSegment" back the text and state it had before the refresh forced them.
TEST(EditRecordRefresh, UndoingAnEditPutsBackWhatTheRefreshAfterItChanged) {
  test::InspectorWorld world;
  auto device = world.device(ModelId::Tarsel);
  world.load(ModelId::Tarsel, *device);
  world.settle();
  const QString network = world.row(QStringLiteral("ModeJob")).items().at(1);
  ASSERT_TRUE(world.host.edit(QStringLiteral("ModeJob"), network).accepted());
  world.settle();
  ASSERT_TRUE(world.host.edit(QStringLiteral("TypeSegment"), QStringLiteral("Ведомый в сегменте")).accepted());
  world.settle();
  const EditResult autonomous = world.host.edit(QStringLiteral("ModeJob"), QStringLiteral("Автономный"));
  ASSERT_NE(autonomous.record, nullptr);
  world.settle();
  ASSERT_EQ(world.text(QStringLiteral("TypeSegment")), QStringLiteral("Ведущий в сегменте"));

  ASSERT_TRUE(world.host.undo(*autonomous.record));
  world.settle();
  EXPECT_EQ(world.text(QStringLiteral("ModeJob")), network);
  EXPECT_EQ(world.text(QStringLiteral("TypeSegment")), QStringLiteral("Ведомый в сегменте"));
  EXPECT_FALSE(world.row(QStringLiteral("TypeSegment")).readOnly());
}

}  // namespace
}  // namespace quellor
