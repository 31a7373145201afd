#include "ItemLists.h"
#include "ParameterTree.h"

#include "InspectorTestSupport.h"

namespace quellor {
namespace {

RowFields category(const char* name) {
  RowFields s;
  s.kind = RowKind::Category;
  s.name = QString::fromLatin1(name);
  s.caption = s.name;
  s.readOnly = true;
  s.categoryStyle = true;
  return s;
}

RowFields value(const char* name, RowKind kind = RowKind::Text) {
  RowFields s;
  s.kind = kind;
  s.name = QString::fromLatin1(name);
  s.caption = s.name;
  return s;
}

// A   (category)
//   a1
//   B (category)
//     b1
//     C (category)
//       c1
//   a2
// D   (category, created after the rows below A)
// top
struct SmallTree : ParameterTree {
  SmallTree() {
    ParameterRow& a = add(nullptr, category("A"));
    add(&a, value("a1"));
    ParameterRow& b = add(&a, category("B"));
    add(&b, value("b1"));
    ParameterRow& c = add(&b, category("C"));
    add(&c, value("c1"));
    add(&a, value("a2"));
    add(nullptr, category("D"));
    add(nullptr, value("top"));
  }
};

QStringList namesWithDepth(const ParameterTree& tree) {
  QStringList list;
  tree.forEachInDisplayOrder(
      [&list](const ParameterRow& row, int depth) { list << QString(depth, u'.') + row.name(); });
  return list;
}

TEST(ParameterTree, WalksDepthFirstEachCategoryFollowedByItsContents) {
  SmallTree tree;
  EXPECT_EQ(namesWithDepth(tree), (QStringList{"A", ".a1", ".B", "..b1", "..C", "...c1", ".a2", "D", "top"}));
  EXPECT_EQ(tree.find(u"c1")->depth(), 3);
  EXPECT_EQ(tree.find(u"c1")->parent()->name(), QStringLiteral("C"));
  EXPECT_EQ(tree.find(u"top")->parent(), nullptr);
  EXPECT_EQ(tree.rowCount(), 9);
  EXPECT_EQ(tree.displayOrder().size(), 9u);
}

TEST(ParameterTree, FindsByNameIgnoringLetterCaseTheFirstRowInCreationOrder) {
  ParameterTree tree;
  ParameterRow& first = tree.add(nullptr, category("Group"));
  ParameterRow& later = tree.add(nullptr, category("Group"));
  ParameterRow& loop = tree.add(&later, value("Naz_sl1"));
  EXPECT_EQ(tree.find(u"group"), &first);
  EXPECT_EQ(tree.find(u"naz_sl1"), &loop);
  EXPECT_EQ(tree.find(u"NAZ_SL1"), &loop);
  EXPECT_EQ(tree.find(u"Naz_sl"), nullptr);
  // Rows added after a lookup are found as well.
  ParameterRow& added = tree.add(&later, value("Naz_sl2"));
  EXPECT_EQ(tree.find(u"naz_SL2"), &added);
}

TEST(ParameterTree, ReportsDisplayedChangesOnlyOutsideUpdateModeAndOnlyRealChanges) {
  SmallTree tree;
  QStringList changed;
  tree.setRowObserver([&changed](const ParameterRow& row) { changed << row.name(); });
  ParameterRow& a1 = *tree.find(u"a1");

  tree.beginUpdate();
  a1.setText(QStringLiteral("x"));
  a1.setReadOnly(true);
  tree.endUpdate();
  EXPECT_TRUE(changed.isEmpty());

  a1.setText(QStringLiteral("x"));  // same text: no change
  a1.setCategoryStyle(true);
  a1.setVisible(false);
  tree.find(u"B")->setExpanded(false);
  EXPECT_EQ(changed, (QStringList{"a1", "a1", "B"}));
  EXPECT_TRUE(a1.disabledLook());
  EXPECT_FALSE(a1.editable());
  EXPECT_FALSE(tree.find(u"B")->disabledLook());
}

TEST(ParameterTree, FoldsAndUnfoldsOnlyCategories) {
  SmallTree tree;
  tree.collapseAll();
  for (const ParameterRow* row : tree.displayOrder()) EXPECT_EQ(row->expanded(), !row->isCategory()) << row->name();
  tree.expandAll();
  for (const ParameterRow* row : tree.displayOrder()) EXPECT_TRUE(row->expanded()) << row->name();
}

TEST(ParameterTree, RowsOfferingTheSameLargeListShareOneCopy) {
  ParameterTree tree;
  RowFields s = value("x", RowKind::Pick);
  s.items = leadThenNumbers(QStringLiteral("Нет задержки"), 255);
  const ParameterRow& x = tree.add(nullptr, s);
  s.name = QStringLiteral("y");
  s.items = leadThenNumbers(QStringLiteral("Нет задержки"), 255);
  const ParameterRow& y = tree.add(nullptr, s);
  ASSERT_EQ(x.items().size(), 256);
  EXPECT_EQ(x.items().constData(), y.items().constData());
  EXPECT_EQ(numberItems(1, 255).constData(), numberItems(1, 255).constData());
  EXPECT_NE(numberItems(1, 30).constData(), numberItems(1, 60).constData());
  EXPECT_EQ(numberItems(1, 3), (QStringList{"1", "2", "3"}));
}

TEST(ParameterTree, CheckRowsCarryTheirCheckedAndUncheckedTexts) {
  ParameterTree tree;
  const ParameterRow& check = tree.add(nullptr, value("c", RowKind::Check));
  const ParameterRow& text = tree.add(nullptr, value("t"));
  EXPECT_EQ(check.checkedText(), QStringLiteral("1"));
  EXPECT_EQ(check.uncheckedText(), QStringLiteral("0"));
  EXPECT_TRUE(text.checkedText().isEmpty());
}

}  // namespace
}  // namespace quellor
