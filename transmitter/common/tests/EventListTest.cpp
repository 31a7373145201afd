/*
 * Tests the standard event list and its per-program variants. Every name must be padded with
 * spaces to exactly 18 characters. Names and classes are checked at chosen indices against
 * expected tables. Event codes must be the index minus one. Each set of changes must alter only
 * its own entries.
 */
#include "TxEventList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Strips trailing spaces only, so names can be compared without their padding.
QString unpadded(const QString& name) {
  QString s = name;
  while (s.endsWith(u' ')) s.chop(1);
  return s;
}

TEST(EventList, EveryNameIsPaddedToExactly18Characters) {
  const tx::TxEventList& list = tx::TxEventList::standard();
  for (int i = 0; i < tx::TxEventList::kSize; ++i) {
    EXPECT_EQ(list.name(i).size(), 18) << i << " " << list.name(i).toStdString();
    // Padding must never be the whole name: each entry keeps at least one non-space character.
    EXPECT_FALSE(unpadded(list.name(i)).isEmpty()) << i;
  }
  EXPECT_EQ(list.name(86), QStringLiteral("ВЗЛОМ             "));
}

TEST(EventList, NamesByIndex) {
  const std::pair<int, const char16_t*> cases[] = {
      {0, u"[не используется]"},   {1, u"АВТОТЕСТ."},          {2, u"ОТМЕНА ПОЛЬЗ. 1"},
      {16, u"ОТМЕНА ПОЛЬЗ. 15"},   {34, u"СНЯТА ОХР.ПОЛЬЗ.1"}, {49, u"СНЯТА ОХР.ПОЛЬЗ.16"},
      {58, u"ЗОНА1 РАЗР.БАТ.ПРД"}, {65, u"ЗОНА8 РАЗР.БАТ.ПРД"}, {66, u"ПОСТ.ОХР.ПОЛЬЗ.1"},
      {81, u"ПОСТ.ОХР.ПОЛЬЗ.16"},  {85, u"ВЫПОЛНЕН.КОМ.4"},    {89, u"ЗАПРОС БАЛАНСА"},
      {98, u"ТРЕВОГА ЗОНЫ 1"},     {121, u"ТРЕВОГА ЗОНЫ 24"},  {124, u"ЗАДЕРЖКА ТР.ЗОНЫ 3"},
      {153, u"ИСКЛЮЧ.ОХР.ЗОНЫ 24"}, {162, u"ВОССТАНОВ. ЗОНЫ 1"}, {198, u"ПОЖАР В ЗОНЕ 5."},
      {217, u"ПОЖАР В ЗОНЕ 24."},  {218, u"ТРЕВ. С ЗАДЕРЖКОЙ."}, {226, u"НЕИСПРАВН.ЗОНЫ 1."},
      {249, u"НЕИСПРАВН.ЗОНЫ 24."}, {251, u"ПОДАЧА ПИТАНИЯ"},   {255, u"УТЕЧКА ВОДЫ"},
  };
  // The expected names are shorter than 18 characters, so the padding is stripped before
  // comparing.
  for (auto [index, name] : cases) EXPECT_EQ(unpadded(tx::TxEventList::standard().name(index)), QString::fromUtf16(name)) << index;
}

TEST(EventList, ClassBytes) {
  const tx::TxEventList& list = tx::TxEventList::standard();
  // Class 0 and class 2 as listed; everything else class 1.
  const std::vector<std::pair<int, int>> zero = {{0, 0}, {28, 31}};
  const std::vector<std::pair<int, int>> two = {{17, 17},   {21, 27},   {33, 33},   {50, 50},   {86, 87},
                                                {98, 121},  {125, 129}, {154, 155}, {159, 160}, {186, 187},
                                                {190, 190}, {194, 219}, {224, 225}, {250, 251}};
  // Runs are inclusive at both ends; {28, 31} covers 28, 29, 30 and 31.
  const auto in = [](const std::vector<std::pair<int, int>>& runs, int i) {
    for (auto [a, b] : runs)
      if (i >= a && i <= b) return true;
    return false;
  };
  // The two run lists do not overlap, so checking zero before two decides nothing.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(list.classOf(i), in(zero, i) ? 0 : in(two, i) ? 2 : 1) << i;
}

TEST(EventList, EventCodeIsIndexMinusOneAndIndexZeroHasNone) {
  // Index 0 has no code, while index 1 has code 0, so the result must tell no code apart from code
  // 0.
  EXPECT_FALSE(tx::TxEventList::eventCode(0));
  EXPECT_EQ(tx::TxEventList::eventCode(1), 0);
  EXPECT_EQ(tx::TxEventList::eventCode(98), 97);
  EXPECT_EQ(tx::TxEventList::eventCode(255), 254);
}

TEST(EventList, ProgramOverlaysChangeOnlyTheirEntries) {
  // The sets of changes the programs' rows name.
  constexpr tx::EventChanges kRlk = tx::kEvent218InClass1;
  constexpr tx::EventChanges kRvk = tx::kEvents28To31InClass1 | tx::kEvent89IsSystemTest;
  constexpr tx::EventChanges kZefra = kRvk | tx::kEvent218InClass1;
  constexpr tx::EventChanges kPanel = tx::kPanelInterfaceEvents;
  constexpr tx::EventChanges kPanelRsk = kPanel | tx::kEvent90InClass2;
  constexpr tx::EventChanges kPanelTest = kPanel | tx::kEvent89IsSystemTest;
  struct Change {
    tx::EventChanges changes;
    int index;
    const char16_t* name;  // nullptr: as standard
    int eventClass;
  };
  // Each row checks one entry under one set of changes. A null name means the name stays as in the
  // standard list; the class is the one expected under those changes.
  const Change changes[] = {
      {kRlk, 218, nullptr, 1},
      {kRvk, 28, nullptr, 1},
      {kRvk, 31, nullptr, 1},
      {kRvk, 89, u"ТЕСТ СИСТЕМЫ", 1},
      {kRvk, 218, nullptr, 2},
      {kZefra, 30, nullptr, 1},
      {kZefra, 218, nullptr, 1},
      {kPanel, 56, nullptr, 2},
      {kPanel, 192, u"ПЕРЕУСТ.ПОЖ.СИСТЕМ", 1},
      {kPanel, 193, u"К.З. СИРЕНЫ", 2},
      {kPanel, 254, nullptr, 2},
      {kPanel, 89, u"ЗАПРОС БАЛАНСА", 1},
      {kPanelRsk, 90, nullptr, 2},
      {kPanelRsk, 122, nullptr, 2},
      {kPanelTest, 89, u"ТЕСТ СИСТЕМЫ", 1},
      {kPanelTest, 188, nullptr, 2},
      {kPanelTest, 90, nullptr, 1},
  };
  const tx::TxEventList& standard = tx::TxEventList::standard();
  for (const Change& c : changes) {
    const tx::TxEventList list = tx::TxEventList::withChanges(c.changes);
    EXPECT_EQ(list.classOf(c.index), c.eventClass) << c.changes << " " << c.index;
    const QString name = c.name ? QString::fromUtf16(c.name) : unpadded(standard.name(c.index));
    EXPECT_EQ(unpadded(list.name(c.index)), name) << c.changes << " " << c.index;
    // Changed names are padded to 18 characters like the standard ones.
    EXPECT_EQ(list.name(c.index).size(), 18);
  }
  // Untouched entries stay as in the standard list.
  const tx::TxEventList rvk = tx::TxEventList::withChanges(kRvk);
  int differences = 0;
  for (int i = 0; i < 256; ++i)
    if (rvk.classOf(i) != standard.classOf(i) || rvk.name(i) != standard.name(i)) ++differences;
  // kRvk's changes touch exactly five entries: 28 to 31 move from class 0 to class 1, and 89
  // changes its name.
  EXPECT_EQ(differences, 5);
}

}  // namespace
