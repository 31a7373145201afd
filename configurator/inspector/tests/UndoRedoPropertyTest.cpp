// Over every model with a map: a random run of edits, undone record by record
// back to the start, passes through every state it went through, and redone
// to the end again; refused edits (and accepted ones without a record)
// change nothing at all.
#include "Devices.h"
#include "EditRecord.h"
#include "OrvinoRefresh.h"
#include "TarselRefresh.h"
#include "TreeDump.h"

#include "InspectorTestSupport.h"
#include "ModelsWithMaps.h"

#include <QFile>

#include <random>

namespace quellor {
namespace {

// Everything an edit could change, as the user and the file see it.
struct State {
  std::vector<std::uint8_t> rom, eep;
  ModelFieldValues fields;
  QString tree;        // shown values and row states
  QByteArray file;     // the saved configuration, model fields included
};

class UndoRun {
 public:
  explicit UndoRun(ModelId id) : id_(id), rng_(1000u + static_cast<unsigned>(id)) {
    device_ = world_.device(id);
    world_.load(id, *device_);
    device_->FileName = world_.path(QStringLiteral("state.tlc"));
    settle();
    const ParameterTree& tree = *world_.host.inspector();
    for (int i = 0; i < tree.rowCount(); ++i)
      if (!tree.row(i).isCategory()) valueRows_.push_back(i);
    // The rows the dependent-row refresh looks at, so that edits followed by
    // a refresh are frequent among a thousand rows too.
    for (const RefreshRuleSet* rules : {&tarsel::panelRefreshRules(), &orvino::refreshRules()})
      for (const RefreshStep& step : *rules)
        if (const ParameterRow* row = step.conditionRow.isEmpty() ? nullptr : tree.find(step.conditionRow))
          if (!row->isCategory()) conditionRows_.push_back(row->index());
  }

  bool hasValueRows() const { return !valueRows_.empty(); }

  void settle() {
    for (int round = 0; round < 8 && world_.host.refresh().armed(); ++round) world_.settle();
  }

  State state() {
    State s{device_->Image.rom, device_->Image.eep, readModelFields(*device_), treeDump(*world_.host.inspector()), {}};
    EXPECT_EQ(device_->SaveConfiguration(), 0);
    QFile f(device_->FileName);
    if (f.open(QIODevice::ReadOnly)) s.file = f.readAll();
    return s;
  }

  // A value row and a value for it: mostly one the row offers, sometimes one
  // it does not (refused before any rule runs), and free text for text rows.
  std::pair<QString, QString> randomEdit() {
    const ParameterTree& tree = *world_.host.inspector();
    const std::vector<int>& rows = !conditionRows_.empty() && pick(3) == 0 ? conditionRows_ : valueRows_;
    const ParameterRow* row = &tree.row(rows.at(static_cast<std::size_t>(pick(static_cast<int>(rows.size())))));
    const bool offered = pick(5) != 0;
    QString value;
    switch (row->kind()) {
      case RowKind::Pick:
        value = offered && !row->items().isEmpty() ? row->items().at(pick(static_cast<int>(row->items().size())))
                                                  : QStringLiteral("нет такого");
        break;
      case RowKind::Check: value = offered ? QString::number(pick(2)) : QStringLiteral("2"); break;
      default: {
        const int length = row->maxLength() > 0 ? row->maxLength() : 4;
        for (int i = 0; i < length; ++i) value += QChar(u'0' + pick(10));
        if (!offered) value = QStringLiteral("x");
      }
    }
    return {row->name(), value};
  }

  EditResult edit(const QString& name, const QString& value) { return world_.host.edit(name, value); }
  InspectorHost& host() { return world_.host; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

 private:
  test::InspectorWorld world_;
  ModelId id_;
  std::mt19937 rng_;
  std::unique_ptr<TDevices> device_;
  std::vector<int> valueRows_;
  std::vector<int> conditionRows_;
};

void expectSame(const State& actual, const State& expected, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(actual.rom, expected.rom);
  EXPECT_EQ(actual.eep, expected.eep);
  EXPECT_EQ(actual.fields, expected.fields);
  EXPECT_EQ(actual.tree, expected.tree);
  EXPECT_EQ(actual.file, expected.file);
}

class UndoRedoProperty : public ::testing::TestWithParam<ModelId> {};

TEST_P(UndoRedoProperty, RandomEditsUndoneAndRedoneRetraceTheirStatesAndRefusedEditsChangeNothing) {
  UndoRun run(GetParam());
  if (!run.hasValueRows()) GTEST_SKIP() << "the model's map has no value rows";
  std::vector<std::shared_ptr<EditRecord>> records;
  std::vector<State> states = {run.state()};
  int accepted = 0;
  for (int step = 0; step < 40; ++step) {
    const auto [name, value] = run.randomEdit();
    const std::string where = "step " + std::to_string(step) + ": " + name.toStdString() + " = " + value.toStdString();
    const EditResult r = run.edit(name, value);
    run.settle();
    if (!r.record) {  // refused, not editable, or ended where it began
      expectSame(run.state(), states.back(), where);
      if (::testing::Test::HasFailure()) return;
      continue;
    }
    ++accepted;
    // The window merges repeated edits of one row; half the time here.
    if (!records.empty() && records.back()->rowName == r.record->rowName && run.pick(2) == 0) {
      r.record->mergeEarlier(*records.back());
      records.pop_back();
      states.pop_back();
      if (r.record->empty()) {
        expectSame(run.state(), states.back(), where + " (merged to nothing)");
        continue;
      }
    }
    records.push_back(r.record);
    states.push_back(run.state());
  }
  EXPECT_GT(accepted, 0);

  for (std::size_t k = records.size(); k > 0; --k) {
    ASSERT_TRUE(run.host().undo(*records[k - 1]));
    run.settle();
    expectSame(run.state(), states[k - 1], "undo of record " + std::to_string(k) + " " + records[k - 1]->rowName.toStdString());
    if (::testing::Test::HasFailure()) return;
  }
  // A refused edit at the start changes nothing either.
  for (int i = 0; i < 5; ++i) {
    const auto [name, value] = run.randomEdit();
    const EditResult r = run.edit(name, value);
    run.settle();
    if (r.accepted()) {
      if (r.record) {
        ASSERT_TRUE(run.host().undo(*r.record));
      }
      run.settle();
    }
    expectSame(run.state(), states.front(), "edit at the start, undone: " + name.toStdString());
  }
  for (std::size_t k = 1; k <= records.size(); ++k) {
    ASSERT_TRUE(run.host().redo(*records[k - 1]));
    run.settle();
    expectSame(run.state(), states[k], "redo of record " + std::to_string(k) + " " + records[k - 1]->rowName.toStdString());
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryModelWithAMap, UndoRedoProperty, ::testing::ValuesIn(test::modelsWithMaps()),
                         test::builderTestName);

}  // namespace
}  // namespace quellor
