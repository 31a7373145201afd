// The text dump of a row tree, and the golden dumps: the tree of a new
// configuration of every model with a parameter map, built from the embedded
// placeholder factory images, must equal its file in tests/golden. A change
// of a tree shows up as a diff of that file in review.
//
// QUELLOR_UPDATE_GOLDEN=1 rewrites the golden files instead of comparing
// (scripts/update-golden-trees.sh).
#include "Devices.h"
#include "ModelCatalogue.h"
#include "TreeDump.h"

#include "InspectorTestSupport.h"
#include "ModelsWithMaps.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace quellor {
namespace {

using test::InspectorWorld;

// --- One row, one line ------------------------------------------------------

struct LineCase {
  const char* what;
  RowKind kind;
  const char* name;
  const char* caption;
  void (*set)(RowFields&);  // the rest of the row
  int depth;
  const char* line;
};

const LineCase kLineCases[] = {
    {"a category is read-only and in category style by nature", RowKind::Category, "Loops", "Параметры шлейфов",
     [](RowFields& f) { f.readOnly = f.categoryStyle = true; }, 0, R"(Loops category "Параметры шлейфов")"},
    {"a category that is not says so", RowKind::Category, "Odd", "Странная", [](RowFields& f) { f.visible = false; },
     2, R"(    Odd category "Странная" editable plain hidden)"},
    {"a list-only pick row with its items", RowKind::Pick, "Naz_sl1", "Шлейф №1",
     [](RowFields& f) {
       f.text = QStringLiteral("Пожарный");
       f.items = QStringList{QStringLiteral("Пожарный"), QStringLiteral("Охранный"), QStringLiteral("Тревожный")};
       f.listOnly = true;
       f.dropDownRows = 5;
     },
     1, R"(  Naz_sl1 pick "Шлейф №1" = "Пожарный" items=3 "Пожарный".."Тревожный" list-only drop-down=5)"},
    {"a pick row without items and an empty value", RowKind::Pick, "Ipaddr", "IP адрес",
     [](RowFields& f) { f.readOnly = true; }, 0, R"(Ipaddr pick "IP адрес" = "" items=0 read-only)"},
    {"a check row with the disabled look", RowKind::Check, "Rel1", "К1",
     [](RowFields& f) {
       f.text = QStringLiteral("1");
       f.categoryStyle = true;
     },
     3, R"(      Rel1 check "К1" = "1" disabled)"},
    {"a masked row", RowKind::Mask, "Phone", "Телефон",
     [](RowFields& f) {
       f.text = QStringLiteral("12-34");
       f.editMask = QStringLiteral("99-99;1;_");
       f.maxLength = 5;
     },
     0, R"(Phone mask "Телефон" = "12-34" mask="99-99;1;_" max-length=5)"},
    {"every flag of a value row, in a fixed order", RowKind::Text, "T", "Т",
     [](RowFields& f) {
       f.text = QStringLiteral("7");
       f.readOnly = f.categoryStyle = true;
       f.visible = false;
     },
     0, R"(T text "Т" = "7" read-only hidden disabled)"},
    {"quotes, backslashes and control characters stay on one line", RowKind::Text, "Ev",
     "Группы событий \"Внимание\"", [](RowFields& f) { f.text = QStringLiteral("a\\b\nc\td\r\x01"); }, 0,
     R"(Ev text "Группы событий \"Внимание\"" = "a\\b\nc\td\r\x01")"},
    {"a name with a space is quoted", RowKind::Text, "two words", "x", nullptr, 0, R"("two words" text "x" = "")"},
    {"an empty name is quoted", RowKind::Text, "", "x", nullptr, 0, R"("" text "x" = "")"},
};

TEST(TreeDump, EachRowKindAndStateGivesItsLine) {
  for (const LineCase& c : kLineCases) {
    RowFields fields;
    fields.kind = c.kind;
    fields.name = QString::fromUtf8(c.name);
    fields.caption = QString::fromUtf8(c.caption);
    if (c.set) c.set(fields);
    ParameterTree tree;
    const ParameterRow& row = tree.add(nullptr, fields);
    EXPECT_EQ(treeDumpLine(row, c.depth), QString::fromUtf8(c.line)) << c.what;
  }
}

// --- The whole tree ---------------------------------------------------------

RowFields row(RowKind kind, const char* name, const char* text = "") {
  RowFields f;
  f.kind = kind;
  f.name = f.caption = QString::fromLatin1(name);
  f.text = QString::fromLatin1(text);
  f.readOnly = f.categoryStyle = kind == RowKind::Category;
  return f;
}

TEST(TreeDump, ListsEveryRowInDisplayOrderIndentedByDepth) {
  ParameterTree tree;
  ParameterRow& a = tree.add(nullptr, row(RowKind::Category, "A"));
  tree.add(nullptr, row(RowKind::Text, "top", "1"));
  // Created after "top", shown inside A before it.
  ParameterRow& b = tree.add(&a, row(RowKind::Category, "B"));
  tree.add(&b, row(RowKind::Text, "b1", "2")).setVisible(false);
  tree.add(&a, row(RowKind::Text, "a1", "3")).setText(QStringLiteral("4"));
  EXPECT_EQ(treeDump(tree), QStringLiteral("A category \"A\"\n"
                                           "  B category \"B\"\n"
                                           "    b1 text \"b1\" = \"2\" hidden\n"
                                           "  a1 text \"a1\" = \"4\"\n"
                                           "top text \"top\" = \"1\"\n"));
  EXPECT_EQ(treeDump(ParameterTree()), QString());
}

// --- The first difference of two dumps --------------------------------------

QStringList linesOf(const QString& text) {
  QStringList lines = text.split(u'\n');
  if (text.endsWith(u'\n')) lines.removeLast();
  return lines;
}

QString hunkLines(const QStringList& lines, qsizetype from, qsizetype count, QChar mark) {
  constexpr qsizetype kShown = 40;
  QString out;
  for (qsizetype i = from; i < from + std::min(count, kShown); ++i) out += mark + lines[i] + u'\n';
  if (count > kShown) out += QStringLiteral("%1 ... %2 more lines\n").arg(mark).arg(count - kShown);
  return out;
}

// The first place where two texts differ, as one hunk of a unified diff with
// three lines of context; empty when they are equal. The hunk ends where
// three lines (or the ends of both texts) agree again.
QString firstDifference(const QString& expected, const QString& actual, const QString& expectedName,
                        const QString& actualName) {
  if (expected == actual) return {};
  const QString header = QStringLiteral("--- %1\n+++ %2\n").arg(expectedName, actualName);
  const QStringList e = linesOf(expected);
  const QStringList a = linesOf(actual);
  if (e == a) return header + QStringLiteral("only the line break at the end differs\n");
  const qsizetype ne = e.size();
  const qsizetype na = a.size();
  qsizetype p = 0;
  while (p < ne && p < na && e[p] == a[p]) ++p;

  constexpr qsizetype kSync = 3;
  const auto synced = [&](qsizetype i, qsizetype j) {
    if (i == ne && j == na) return true;
    if (i == ne || j == na) return false;
    const qsizetype n = std::min({kSync, ne - i, na - j});
    for (qsizetype k = 0; k < n; ++k)
      if (e[i + k] != a[j + k]) return false;
    return true;
  };
  // The resynchronisation with the fewest changed lines, within a window.
  constexpr qsizetype kSearch = 500;
  qsizetype removed = ne - p;
  qsizetype added = na - p;
  bool found = false;
  for (qsizetype d = 1; d <= 2 * kSearch && !found; ++d)
    for (qsizetype r = std::max<qsizetype>(0, d - kSearch); r <= std::min(d, kSearch) && !found; ++r) {
      const qsizetype i = p + r;
      const qsizetype j = p + d - r;
      if (i <= ne && j <= na && synced(i, j)) {
        removed = r;
        added = d - r;
        found = true;
      }
    }

  const qsizetype before = std::max<qsizetype>(0, p - kSync);
  const qsizetype after = std::min(kSync, ne - (p + removed));
  const qsizetype context = p - before;
  QString out = header + QStringLiteral("@@ -%1,%2 +%3,%4 @@\n")
                             .arg(before + 1)
                             .arg(context + removed + after)
                             .arg(before + 1)
                             .arg(context + added + after);
  out += hunkLines(e, before, context, u' ');
  out += hunkLines(e, p, removed, u'-');
  out += hunkLines(a, p, added, u'+');
  out += hunkLines(e, p + removed, after, u' ');
  return out;
}

struct DiffCase {
  const char* what;
  const char* expected;
  const char* actual;
  const char* hunk;  // without the two header lines; empty: no difference
};

const DiffCase kDiffCases[] = {
    {"equal texts", "a\nb\n", "a\nb\n", ""},
    {"a changed line with three lines of context",
     "a\nb\nc\nd\ne\nf\ng\nh\n", "a\nb\nc\nX\ne\nf\ng\nh\n",
     "@@ -1,7 +1,7 @@\n a\n b\n c\n-d\n+X\n e\n f\n g\n"},
    {"an inserted line", "a\nb\nc\nd\ne\nf\ng\nh\n", "a\nb\nc\nd\nN\ne\nf\ng\nh\n",
     "@@ -2,6 +2,7 @@\n b\n c\n d\n+N\n e\n f\n g\n"},
    {"a line missing at the end", "a\nb\nc\n", "a\nb\n", "@@ -1,3 +1,2 @@\n a\n b\n-c\n"},
    {"only the first of two differences", "a\nb\nc\nd\ne\nf\ng\nh\n", "a\nX\nc\nd\ne\nf\nY\nh\n",
     "@@ -1,5 +1,5 @@\n a\n-b\n+X\n c\n d\n e\n"},
    {"a block replaced by a longer one", "a\nb\nc\nd\ne\n", "a\nP\nQ\nR\nd\ne\n",
     "@@ -1,5 +1,6 @@\n a\n-b\n-c\n+P\n+Q\n+R\n d\n e\n"},
    {"the final line break", "a\nb\n", "a\nb", "only the line break at the end differs\n"},
};

TEST(TreeDump, AMismatchShowsItsFirstDifferenceAsAUnifiedDiffHunk) {
  for (const DiffCase& c : kDiffCases) {
    const QString hunk = QString::fromUtf8(c.hunk);
    const QString expected = hunk.isEmpty() ? QString() : QStringLiteral("--- old\n+++ new\n") + hunk;
    EXPECT_EQ(firstDifference(QString::fromUtf8(c.expected), QString::fromUtf8(c.actual), QStringLiteral("old"),
                              QStringLiteral("new")),
              expected)
        << c.what;
  }
}

// --- Golden trees -------------------------------------------------------------

// Each family keeps the golden trees of its models in its own folder.
QString goldenFolder(Family family) {
  static const std::map<Family, const char*> kFolders = {
      {Family::KRM, "krm"},       {Family::Tarsel, "tarsel"}, {Family::Orvino, "orvino"},
      {Family::Lumeda, "lumeda"}, {Family::VX500, "vx500"},   {Family::Kestra, "kestra"},
  };
  return QStringLiteral(QUELLOR_FAMILIES_DIR) + u'/' + QLatin1String(kFolders.at(family)) +
         QStringLiteral("/tests/golden");
}
QString goldenFolder(ModelId id) { return goldenFolder(modelInfo(id).family); }
QString goldenFileName(ModelId id) { return QString::fromLatin1(builderClassName(id)) + QStringLiteral(".txt"); }
bool updatingGolden() { return qEnvironmentVariable("QUELLOR_UPDATE_GOLDEN") == QLatin1String("1"); }

// Writes the file only when its content changes.
bool writeGolden(const QString& folder, const QString& path, const QByteArray& content) {
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == content) return true;
  QSaveFile file(path);
  return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
         file.commit();
}

class GoldenTree : public ::testing::TestWithParam<ModelId> {};

TEST_P(GoldenTree, TheTreeOfANewConfigurationEqualsItsGoldenFile) {
  const ModelId id = GetParam();
  InspectorWorld world;
  auto device = world.device(id);
  world.load(id, *device);
  ASSERT_FALSE(HasFatalFailure());
  world.settle();  // the dependent rows as the window shows them
  const QByteArray dump = treeDump(*world.host.inspector()).toUtf8();
  const QString path = goldenFolder(id) + u'/' + goldenFileName(id);

  if (updatingGolden()) {
    ASSERT_TRUE(writeGolden(goldenFolder(id), path, dump)) << path;
    return;
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly))
      << "no golden tree " << path << " for a model with a parameter map: write it with "
      << "scripts/update-golden-trees.sh and review it";
  const QByteArray golden = file.readAll();
  if (golden != dump)
    ADD_FAILURE() << "the tree differs from " << path
                  << " (after review, scripts/update-golden-trees.sh rewrites it):\n"
                  << firstDifference(QString::fromUtf8(golden), QString::fromUtf8(dump),
                                     QStringLiteral("golden/") + goldenFileName(id),
                                     QStringLiteral("new configuration"));
}

INSTANTIATE_TEST_SUITE_P(EveryModelWithAMap, GoldenTree, ::testing::ValuesIn(test::modelsWithMaps()),
                         test::builderTestName);

// A golden file whose model lost its map (or was renamed, or belongs to
// another family) fails instead of lying there unchecked; the update removes it.
TEST(GoldenFolder, HoldsOnlyTreesOfModelsWithAMap) {
  std::map<QString, QStringList> expected;  // folder -> its files
  for (ModelId id : test::modelsWithMaps()) expected[goldenFolder(id)] << goldenFileName(id);
  for (const auto& [path, names] : expected) {
    QDir folder(path);
    ASSERT_TRUE(folder.exists()) << path;
    for (const QString& name : folder.entryList(QDir::Files)) {
      if (names.contains(name)) continue;
      if (updatingGolden())
        EXPECT_TRUE(folder.remove(name)) << name;
      else
        ADD_FAILURE() << name << " in " << path << " is not the tree of a model of its family with a parameter map";
    }
  }
}

}  // namespace
}  // namespace quellor
