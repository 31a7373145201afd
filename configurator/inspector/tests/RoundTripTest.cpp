// Every value a row offers, written through SetParameter, saved and opened
// again, shows the same value.
#include "Devices.h"

#include "InspectorTestSupport.h"
#include "ModelsWithMaps.h"
#include "TreeDump.h"

#include <algorithm>
#include <random>

namespace quellor {
namespace {

using test::InspectorWorld;

struct OfferedRow {
  QString name;
  QStringList items;
};

std::vector<OfferedRow> rowsOfKind(const ParameterTree& tree, RowKind kind) {
  std::vector<OfferedRow> rows;
  for (int i = 0; i < tree.rowCount(); ++i)
    if (tree.row(i).kind() == kind) rows.push_back({tree.row(i).name(), tree.row(i).items()});
  return rows;
}

// The pick rows that take only one of their items, in creation order.
std::vector<OfferedRow> listOnlyRows(const ParameterTree& tree) {
  std::vector<OfferedRow> rows;
  for (int i = 0; i < tree.rowCount(); ++i) {
    const ParameterRow& row = tree.row(i);
    if (row.kind() == RowKind::Pick && row.listOnly()) rows.push_back({row.name(), row.items()});
  }
  return rows;
}

class RoundTrip {
 public:
  explicit RoundTrip(ModelId id) : id_(id), file_(world_.path(QStringLiteral("round.tlc"))) {
    device_ = world_.device(id_);
    world_.load(id_, *device_);
  }

  const ParameterTree& tree() const { return *world_.host.inspector(); }
  // The tree as the window shows it, once the dependent rows are refreshed.
  QString dump() {
    world_.settle();
    return treeDump(tree());
  }

  // Writes the values in creation order; each must be accepted.
  void write(const std::vector<std::pair<QString, QString>>& values) {
    for (const auto& [name, value] : values) {
      const SetResult r = world_.builder(id_).SetParameter(name, value, *device_, world_.host);
      EXPECT_TRUE(r.accepted) << name.toStdString() << " = " << value.toStdString();
    }
  }

  // Whether the row's value reaches the file: some item of it changes a bit
  // that the model's configuration file keeps. A row stored outside the kept
  // bytes (Равена keeps 0x2E80-0x2F6D only) shows its factory value again
  // after reopening, as the model's file format says. Leaves the
  // configuration as new.
  bool reachesTheFile(const OfferedRow& row) {
    const ConfigurationFormat& format = device_->format();
    const std::vector<std::uint8_t> before = device_->Image.part(format.part);
    bool reaches = false;
    for (const QString& item : row.items) {
      // An item the rule refuses leaves the image as it was: only what
      // reaches the file counts here.
      (void)world_.builder(id_).SetParameter(row.name, item, *device_, world_.host);
      const std::vector<std::uint8_t>& after = device_->Image.part(format.part);
      for (const ConfigKey& key : format.writeKeys)
        reaches = reaches || ((after.at(key.address) ^ before.at(key.address)) & key.mask) != 0;
    }
    device_ = world_.device(id_);
    world_.load(id_, *device_);
    return reaches;
  }

  // Saves, opens the file as a fresh configuration and returns the texts it shows.
  std::map<QString, QString> reopen() {
    device_->FileName = file_;
    EXPECT_EQ(device_->SaveConfiguration(), 0);
    device_ = world_.device(id_, file_);
    world_.load(id_, *device_);
    std::map<QString, QString> texts;
    for (int i = 0; i < tree().rowCount(); ++i) texts[tree().row(i).name()] = tree().row(i).text();
    return texts;
  }

 private:
  InspectorWorld world_;
  ModelId id_;
  QString file_;
  std::unique_ptr<TDevices> device_;
};

// Round r gives every list-only row its item r (modulo its count), so after
// as many rounds as the longest list every item of every row has been stored
// and read back. Runs over every model with a parameter map.
class EveryListOnlyRow : public ::testing::TestWithParam<ModelId> {};

TEST_P(EveryListOnlyRow, EveryItemSurvivesSavingAndOpening) {
  const ModelId id = GetParam();
  RoundTrip trip(id);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<OfferedRow> lists;
  for (const OfferedRow& row : listOnlyRows(trip.tree()))
    if (trip.reachesTheFile(row)) lists.push_back(row);
  qsizetype rounds = 0;
  for (const OfferedRow& row : lists) rounds = std::max(rounds, row.items.size());
  for (qsizetype r = 0; r < rounds; ++r) {
    std::vector<std::pair<QString, QString>> values;
    for (const OfferedRow& row : lists) values.push_back({row.name, row.items[r % row.items.size()]});
    trip.write(values);
    const std::map<QString, QString> shown = trip.reopen();
    for (const auto& [name, value] : values)
      ASSERT_EQ(shown.at(name), value) << name.toStdString() << " in round " << r;
  }
  // Whatever the last round left, saving what was opened and opening it
  // again shows the very same tree.
  const QString opened = trip.dump();
  trip.reopen();
  EXPECT_EQ(trip.dump(), opened);
}

INSTANTIATE_TEST_SUITE_P(EveryModelWithAMap, EveryListOnlyRow, ::testing::ValuesIn(test::modelsWithMaps()),
                         test::builderTestName);

TEST(RoundTrip, EveryTarselCheckRowKeepsItsStateInAnyCombination) {
  RoundTrip trip(ModelId::Tarsel);
  const std::vector<OfferedRow> checks = rowsOfKind(trip.tree(), RowKind::Check);
  ASSERT_EQ(checks.size(), 4u * 2 + 1 + 31 * 8 + 64 * 16 + 11);  // outputs, event flags, partitions, devices
  std::mt19937 random(20240611);
  const QString sp = QStringLiteral("Sp_rely4");
  // All set, all clear, then random combinations (the special mode of К4
  // stays off there: switching it on forces rows written before it).
  for (int round = 0; round < 10; ++round) {
    std::vector<std::pair<QString, QString>> values;
    for (const OfferedRow& row : checks) {
      const bool on = round == 0 ? true : round == 1 ? false : row.name != sp && (random() & 1);
      values.push_back({row.name, on ? QStringLiteral("1") : QStringLiteral("0")});
    }
    trip.write(values);
    const std::map<QString, QString> shown = trip.reopen();
    for (const auto& [name, value] : values)
      ASSERT_EQ(shown.at(name), value) << name.toStdString() << " in round " << round;
  }
}

}  // namespace
}  // namespace quellor
