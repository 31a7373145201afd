// The row tree of a new Tarsel configuration: structure, captions, kinds,
// items and the values of the factory image.
#include "Devices.h"
#include "ItemLists.h"

#include "InspectorTestSupport.h"

#include <set>

namespace quellor {
namespace {

using test::InspectorWorld;

// SetUp opens a new Tarsel configuration, and the tests inspect the resulting tree without editing
// it. tree points into the host's inspector and is valid only while world lives.
class TarselTree : public ::testing::Test {
 protected:
  // There is no settle here, so looks are checked as they are before the first dependent-row
  // refresh.
  void SetUp() override {
    device = world.device(ModelId::Tarsel);
    world.load(ModelId::Tarsel, *device);
    tree = world.host.inspector();
  }
  ParameterRow& row(const char* name) { return world.row(QString::fromLatin1(name)); }
  QString text(const QString& name) { return world.text(name); }

  InspectorWorld world;
  std::unique_ptr<TDevices> device;
  ParameterTree* tree = nullptr;
};

// Indents the name by one space per depth level, so the expected list encodes nesting in its
// leading spaces.
QString categoryLine(const ParameterRow& r, int depth) {
  return QString(depth, u' ') + r.name() + QStringLiteral(" | ") + r.caption();
}

// Partition sections are skipped to keep the list short. Three sibling categories under the
// outputs share one name and differ only by caption.
TEST_F(TarselTree, CategoriesOfLoopsOutputsArchitectureAndSoundAreInThisOrder) {
  QStringList lines;
  tree->forEachInDisplayOrder([&lines](const ParameterRow& r, int depth) {
    if (r.isCategory() && !r.name().startsWith(QLatin1String("Section"))) lines << categoryLine(r, depth);
  });
  QStringList expected = {
      "Parameters_an_train | Параметры шлейфов",
      " Purposes_an_train | Назначение шлейфов",
      " Type_fire_informer | Тип пожарного извещателя",
      " Time_of_readiness_informer_to_work | Время готовности извещателя к работе (сек.)",
      " Delay_of_production_on_protection | Задержка постановки на охрану (сек.)",
      " Delay_on_entry_in_protected_area | Задержка на вход в охраняемую зону (сек.)",
      "Adjusting_the_executive_output | Настройка исполнительных выходов",
      " Initial_condition_of_executive_output | Начальное состояние исполнительных выходов",
      " Initial_condition_of_executive_output | Включение реле на повторяющееся событие",
      " Initial_condition_of_executive_output | Реакция выходов на снятие с охраны",
      "  Reaction_on_any_removing | Реакция на любое снятие",
      "  Type_to_reactions | Вид реакции",
      " Special_mode | Специальный режим К4",
      " Adjusting_an_including_an_output_K1_on_event | Настройка включения выхода К1 по событию",
      "  K1_Attention | Внимание",
      "  K1_Fire | Пожар",
      "  K1_Alarm | Тревога",
      "  K1_Fault | Неисправность",
      "  Rel1_prz | Другие",
      "  Rel1_pogr | Пожар в шлейфах приборов Орвино",
      "  Rel1_trevd | Тревога в шлейфах приборов Орвино",
      "  Rel1_ili | Группы событий \"Внимание\"",
      "   Rel1_ili1 | Группа №1",
      "   Rel1_ili2 | Группа №2",
      "   Rel1_ili3 | Группа №3",
      "   Rel1_ili4 | Группа №4",
      " Adjusting_an_including_an_output_K2_on_event | Настройка включения выхода К2 по событию",
      "  K2_Attention | Внимание",
      "  K2_Fire | Пожар",
      "  K2_Alarm | Тревога",
      "  K2_Fault | Неисправность",
      "  Rel2_trevd | Тревога в шлейфах приборов Орвино",
      "  Rel2_pogd | Пожар в шлейфах приборов Орвино",
      "  Rel2_oxr | Перевод в режим охраны",
      " Adjusting_an_including_an_output_K3_on_event | Настройка включения выхода К3 по событию",
      "  K3_Attention | Внимание",
      "  K3_Fire | Пожар",
      "  K3_Alarm | Тревога",
      "  K3_Fault | Неисправность",
      "  Rel3_neisd | Неисправность в шлейфах приборов Орвино",
      "  Rel3_trevd | Тревога в шлейфах приборов Орвино",
      "  Rel3_prz | Другие",
      " Adjusting_an_including_an_output_K4_on_event | Настройка включения выхода К4 по событию",
      "  K4_Attention | Внимание",
      "  K4_Fire | Пожар",
      "  K4_Alarm | Тревога",
      "  K4_Fault | Неисправность",
      "  Rel4_neisd | Тревога в шлейфах приборов Орвино",
      "  Rel4_sos | Состояние \"не норма\"",
      " Temporary_parameters_for_executive_output1 | Временные параметры для исполнительного выхода К1",
      " Temporary_parameters_for_executive_output2 | Временные параметры для исполнительного выхода К2",
      " Temporary_parameters_for_executive_output3 | Временные параметры для исполнительного выхода К3",
      " Temporary_parameters_for_executive_output4 | Временные параметры для исполнительного выхода К4",
      "Adjusting_the_safe_sections | Настройки охранных разделов",
      "Architecture | Настройка архитектуры системы",
      " Additional_modulas | Дополнительные приборы и модули (канал 2)",
      "Sound | Выход оповещения",
  };
  EXPECT_EQ(lines, expected);
  // The tree holds 1610 rows in total.
  EXPECT_EQ(tree->rowCount(), 1610);
}

// Every category must be read-only in category style. Passing its name to the builder must match
// no rule, which set reports as accepted.
TEST_F(TarselTree, EveryCategoryIsReadOnlyInCategoryStyleAndMatchesNoRule) {
  int categories = 0;
  for (const ParameterRow* r : tree->displayOrder()) {
    if (!r->isCategory()) continue;
    ++categories;
    EXPECT_TRUE(r->readOnly() && r->categoryStyle()) << r->name().toStdString();
    const SetResult result =
        world.builder(ModelId::Tarsel).SetParameter(r->name(), QStringLiteral("1"), *device, world.host);
    EXPECT_TRUE(result.accepted);
  }
  // Loops 6; outputs 1 + 3 + 2 + 1 + 4 + (12 + 7 + 7 + 6) + 4 = 47; partitions 1 + 64 * 3;
  // architecture 2; sound 1.
  EXPECT_EQ(categories, 6 + 47 + 193 + 2 + 1);
}

// Sections 0 to 31 are numbered 1 to 32 under one KRM pair, and 32 to 63 restart at 1 under the
// other pair. Each section holds two loop groups.
TEST_F(TarselTree, PartitionsAreNumberedPerKrmPairAndShowTheFactoryLoops) {
  const struct {
    int s;
    const char* caption;
  } sections[] = {{0, "Раздел №1 КРМ №1, КРМ №3"},
                  {31, "Раздел №32 КРМ №1, КРМ №3"},
                  {32, "Раздел №1 КРМ №2, КРМ №4"},
                  {63, "Раздел №32 КРМ №2, КРМ №4"}};
  for (const auto& [s, caption] : sections) {
    const ParameterRow& section = world.row(QStringLiteral("Section%1").arg(s));
    EXPECT_EQ(section.caption(), QString::fromUtf8(caption));
    ASSERT_EQ(section.children().size(), 2u);
    EXPECT_EQ(section.children()[0]->caption(), QStringLiteral("Шлейфы данного прибора"));
    EXPECT_EQ(section.children()[1]->caption(), QStringLiteral("Шлейфы дополнительных приборов"));
  }
  EXPECT_EQ(row("Razd5_0_3").caption(), QStringLiteral("Шлейф №3"));
  const char* additional[] = {"Шлейф №9 Прибор \"Орвино\" №1",  "Шлейф №10 Прибор \"Орвино\" №1",
                              "Шлейф №11 Прибор \"Орвино\" №2", "Шлейф №12 Прибор \"Орвино\" №2",
                              "Шлейф №13 Прибор \"Орвино\" №3", "Шлейф №14 Прибор \"Орвино\" №3",
                              "Шлейф №15 Прибор \"Орвино\" №4", "Шлейф №16 Прибор \"Орвино\" №4"};
  // Additional loops 9 to 16 go two per device: g = 1 and 2 belong to device 1, and so on up to g
  // = 7 and 8 for device 4.
  for (int g = 1; g <= 8; ++g)
    EXPECT_EQ(world.row(QStringLiteral("Razd40_1_%1").arg(g)).caption(), QString::fromUtf8(additional[g - 1]));

  // The factory partition bytes 0x2E80..0x2ECF; the rest of the 128 bytes are 0.
  const std::vector<std::uint8_t> factory = {
      0x10, 0x00, 0xC0, 0x00, 0x80, 0x00, 0x08, 0x00, 0x10, 0x00, 0x20, 0x00, 0x40, 0x00, 0x80, 0x00,
      0x00, 0x01, 0x00, 0x02, 0x00, 0x04, 0x00, 0x08, 0x00, 0x10, 0x00, 0x20, 0x00, 0x40, 0x00, 0x80,
      0xC0, 0x00, 0x30, 0x00, 0x0C, 0x00, 0x03, 0x00, 0x00, 0xC0, 0x00, 0x30, 0x00, 0x0C, 0x00, 0x03,
      0x00, 0xA0, 0x00, 0x0A, 0x00, 0xAA, 0xC0, 0xAA, 0xF0, 0xAA, 0xE0, 0xAA, 0xFF, 0xAA, 0xFF, 0xFF,
      0x80, 0x00, 0x40, 0x00, 0x20, 0x00, 0x10, 0x00, 0x08, 0x00, 0xF0, 0x00, 0xFF, 0x00, 0x00, 0xFF};
  // Row RazdS_H_G reads bit G-1 of table index 2*S + H. The table has 80 entries, so sections 40
  // to 63 expect every bit to be 0.
  for (int s = 0; s < 64; ++s)
    for (int h = 0; h < 2; ++h) {
      const std::size_t i = static_cast<std::size_t>(2 * s + h);
      const std::uint8_t byte = i < factory.size() ? factory[i] : 0;
      for (int g = 1; g <= 8; ++g) {
        const QString name = QStringLiteral("Razd%1_%2_%3").arg(s).arg(h).arg(g);
        EXPECT_EQ(text(name), ((byte >> (g - 1)) & 1) ? QStringLiteral("1") : QStringLiteral("0"))
            << name.toStdString();
        EXPECT_TRUE(world.row(name).isCheck());
      }
    }
}

TEST_F(TarselTree, LoopRowsShowTheFactoryValuesWithTheirItems) {
  // Arming and entry delays vary by loop and are indexed n - 1 for loops 1 to 8.
  const int arming[] = {35, 35, 1, 1, 35, 20, 1, 5};
  const int entry[] = {35, 35, 30, 30, 35, 30, 1, 1};
  for (int n = 1; n <= 8; ++n) {
    const QString loop = QString::number(n);
    const ParameterRow& purpose = world.row(QStringLiteral("Naz_sl") + loop);
    EXPECT_EQ(purpose.caption(), QStringLiteral("Шлейф №") + loop);
    EXPECT_EQ(purpose.items(), (QStringList{"Охранный", "Пожарный"}));
    EXPECT_EQ(purpose.text(), QStringLiteral("Пожарный"));
    EXPECT_EQ(text(QStringLiteral("Typ_iz") + loop), n == 1 ? QStringLiteral("Пассивный") : QStringLiteral("Активный"));
    EXPECT_EQ(world.row(QStringLiteral("Typ_iz") + loop).items(), (QStringList{"Пассивный", "Активный"}));
    EXPECT_EQ(text(QStringLiteral("Zadvklsl") + loop), QStringLiteral("13"));
    EXPECT_EQ(world.row(QStringLiteral("Zadvklsl") + loop).items(), numberItems(1, 60));
    EXPECT_EQ(text(QStringLiteral("Zadpost") + loop), QString::number(arming[n - 1]));
    EXPECT_EQ(text(QStringLiteral("Zadvxod") + loop), QString::number(entry[n - 1]));
    // The entry delay list starts with the no-delay item, for 256 items in all.
    EXPECT_EQ(world.row(QStringLiteral("Zadvxod") + loop).items().value(0), QStringLiteral("Нет задержки"));
    EXPECT_EQ(world.row(QStringLiteral("Zadvxod") + loop).items().size(), 256);
  }
  EXPECT_EQ(text(QStringLiteral("T_viklsl")), QStringLiteral("4"));
  EXPECT_EQ(row("T_viklsl").items(), numberItems(1, 30));
  EXPECT_EQ(row("T_viklsl").parent()->name(), QStringLiteral("Parameters_an_train"));
  EXPECT_EQ(row("T_viklsl").caption(), QStringLiteral("Длительность выключения питания пожарных шлейфов (сек.)"));
}

// All four outputs show the same factory texts. Only the first output lists the active item first,
// and the others list passive first.
TEST_F(TarselTree, OutputRowsShowTheFactoryValues) {
  for (int n = 1; n <= 4; ++n) {
    const QString k = QString::number(n);
    EXPECT_EQ(world.row(QStringLiteral("Nachrel") + k).caption(), QStringLiteral("К") + k);
    EXPECT_EQ(text(QStringLiteral("Nachrel") + k), QStringLiteral("Пассивен"));  // 0x01: К1 passive, others passive
    EXPECT_EQ(text(QStringLiteral("Neodno") + k), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("Snit_rel") + k), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("Snrel") + k), QStringLiteral("Выключить"));
    EXPECT_EQ(text(QStringLiteral("Dl_paus") + k), QStringLiteral("Нет импульсного периодического включения"));
  }
  EXPECT_EQ(row("Nachrel1").items(), (QStringList{"Активен", "Пассивен"}));
  EXPECT_EQ(row("Nachrel2").items(), (QStringList{"Пассивен", "Активен"}));
  EXPECT_EQ(row("Sp_rely4").caption(), QStringLiteral("Русский ПЦН"));
  EXPECT_EQ(text(QStringLiteral("Sp_rely4")), QStringLiteral("0"));
  const char* delays[] = {"2", "6", "1", "5"};
  const char* durations[] = {"55", "Без выключения, выключение по сбросу", "40", "43"};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(world.row(QStringLiteral("Zad_rel%1").arg(e)).caption(), QStringLiteral("Задержка включения (сек.)"));
    EXPECT_EQ(text(QStringLiteral("Zad_rel%1").arg(e)), QString::fromUtf8(delays[e - 1]));
    EXPECT_EQ(text(QStringLiteral("Dl_rel%1").arg(e)), QString::fromUtf8(durations[e - 1]));
  }

  // Every set event flag of the factory masks, by row; all others are clear.
  const std::set<QString> set = {
      "Rel1_p1",       "Rel1_p2",       "Rel1_p3",       "Rel1_p4",       "Rel1_p5",    "Rel1_p6",
      "Rel1_p7",       "Rel1_p8",                                          // 0x2F34 FF
      "Rel1_ili1_sl7", "Rel1_ili1_sl8", "Rel1_ili2_sl5", "Rel1_ili2_sl6",  // C0, 30
      "Rel1_ili3_sl3", "Rel1_ili3_sl4", "Rel1_ili4_sl1", "Rel1_ili4_sl2",  // 0C, 03
      "Rel2_p1",       "Rel2_p2",       "Rel2_p3",       "Rel2_p4",       "Rel2_p5",    "Rel2_p6",
      "Rel2_p7",       "Rel2_p8",                                                                      // 0x2F3F FF
      "Rel3_neis1",    "Rel3_neis2",    "Rel3_neis3",    "Rel3_neis4",    "Rel3_neis5", "Rel3_neis6",  // 0x2F48 FF
      "Rel3_neis7",    "Rel3_neis8",    "Rel3_prz3",     "Rel3_prz4",     "Rel3_prz5",  "Rel3_prz7",
      "Rel3_prz8",  // 0x2F4B DC
      "Rel4_p1",       "Rel4_p2",       "Rel4_p3",       "Rel4_p4",       "Rel4_p5",    "Rel4_p6",
      "Rel4_p7",       "Rel4_p8",  // 0x2F4D FF
  };
  // Counts every non-category row whose name starts with "Rel": 31 groups of 8 check rows. A row
  // shows 1 only if it is named in the set above.
  int flags = 0;
  for (const ParameterRow* r : tree->displayOrder()) {
    if (!r->name().startsWith(QLatin1String("Rel")) || r->isCategory()) continue;
    ++flags;
    EXPECT_TRUE(r->isCheck());
    EXPECT_EQ(r->text(), set.count(r->name()) ? QStringLiteral("1") : QStringLiteral("0")) << r->name().toStdString();
  }
  EXPECT_EQ(flags, 31 * 8);
}

// Other-event captions repeat for outputs 1 and 3. Rows for the Orvino loops are numbered g + 8,
// giving 9 to 16, while the panel's own loops are numbered 1 to 8.
TEST_F(TarselTree, OtherEventsCaptionsAndTheAdditionalLoopCaptions) {
  const char* other[] = {"Сброс",
                         "Не используется",
                         "Отсутствие батареи",
                         "Отсутствие сети",
                         "Плохая батарея",
                         "Вскрытие корпуса прибора",
                         "Короткое замыкание линии оповещения",
                         "Обрыв линии оповещения"};
  for (int g = 1; g <= 8; ++g) {
    EXPECT_EQ(world.row(QStringLiteral("Rel1_prz%1").arg(g)).caption(), QString::fromUtf8(other[g - 1]));
    EXPECT_EQ(world.row(QStringLiteral("Rel3_prz%1").arg(g)).caption(), QString::fromUtf8(other[g - 1]));
    EXPECT_EQ(world.row(QStringLiteral("Rel1_pogd%1").arg(g)).caption(), QStringLiteral("Шлейф №%1").arg(g + 8));
    EXPECT_EQ(world.row(QStringLiteral("Rel1_trevd%1").arg(g)).caption(), QStringLiteral("Шлейф №%1").arg(g + 8));
    for (const char* group : {"Rel2_trevd", "Rel2_pogd", "Rel3_neisd", "Rel3_trevd", "Rel4_neisd"})
      EXPECT_EQ(world.row(QLatin1String(group) + QString::number(g)).caption(),
                QStringLiteral("Дополнительный шлейф №%1").arg(g + 8));
    for (const char* group : {"Rel1_vn", "Rel2_oxr", "Rel4_sos", "Rel3_tr"})
      EXPECT_EQ(world.row(QLatin1String(group) + QString::number(g)).caption(), QStringLiteral("Шлейф №%1").arg(g));
  }
}

// The reaction row shows the stored byte minus the siren duration, 6 - 4 = 2. The siren list has
// 226 items ending at 225, and the address list has 32 items with standalone first.
TEST_F(TarselTree, ArchitectureAndSoundShowTheFactoryValues) {
  const std::pair<const char*, const char*> shown[] = {
      {"Ipaddr", "1"},
      {"ModeJob", "Автономный"},
      {"TypeSegment", "Ведущий в сегменте"},
      {"Dlitsiren", "4"},
      {"Zumer", "Разрешить"},
      {"Regum", "Включается с учетом времени реакции на повторное вторжение"},
      {"Kpisk", "Нет звучания сирены"},
      {"Povtor", "2"},  // 6 stored, siren 4
  };
  for (const auto& [name, value] : shown) EXPECT_EQ(text(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
  EXPECT_EQ(row("Ipaddr").items().size(), 32);
  EXPECT_EQ(row("Ipaddr").items().first(), QStringLiteral("Автономный"));
  EXPECT_EQ(row("Dlitsiren").items().size(), 226);
  EXPECT_EQ(row("Dlitsiren").items().last(), QStringLiteral("225"));
  EXPECT_EQ(row("Povtor").items(), numberItems(1, 30));
  EXPECT_EQ(row("ModeJob").items(), (QStringList{"Автономный", "В составе сети \"Тавила\""}));
  EXPECT_EQ(row("TypeSegment").items(), (QStringList{"Ведомый в сегменте", "Ведущий в сегменте"}));
  const char* devices[] = {"Тарсель №1",
                           "Тарсель №2",
                           "Тарсель №3",
                           "КРМ №1",
                           "КРМ №2",
                           "КРМ №3",
                           "КРМ №4",
                           "Прибор \"Орвино\" №1",
                           "Прибор \"Орвино\" №2",
                           "Прибор \"Орвино\" №3",
                           "Прибор \"Орвино\" №4"};
  for (int n = 1; n <= 11; ++n) {
    const ParameterRow& r = world.row(QStringLiteral("Adr%1").arg(n));
    EXPECT_EQ(r.caption(), QString::fromUtf8(devices[n - 1]));
    EXPECT_TRUE(r.isCheck());
    EXPECT_EQ(r.text(), QStringLiteral("0"));
  }
}

// Every pick row is list-only with five drop-down rows. Apart from categories, exactly the named
// rows are hidden, read-only or disabled-looking, and every other row must be none of these.
TEST_F(TarselTree, PickRowsAreListOnlyWithFiveRowsAndSomeRowsAreHiddenLockedOrDisabled) {
  for (const ParameterRow* r : tree->displayOrder()) {
    if (r->kind() == RowKind::Pick) {
      EXPECT_TRUE(r->listOnly()) << r->name().toStdString();
      EXPECT_EQ(r->dropDownRows(), 5) << r->name().toStdString();
    }
    const bool hidden = r->name() == QLatin1String("Zumer") || r->name() == QLatin1String("Rel1_prz2") ||
                        r->name() == QLatin1String("Rel3_prz2");
    const bool readOnly =
        r->isCategory() || r->name() == QLatin1String("Dl_paus3") || r->name() == QLatin1String("Dl_paus4");
    const bool disabled = r->name() == QLatin1String("Neodno1") || r->name() == QLatin1String("Neodno2");
    EXPECT_EQ(!r->visible(), hidden) << r->name().toStdString();
    EXPECT_EQ(r->readOnly(), readOnly) << r->name().toStdString();
    EXPECT_EQ(r->disabledLook(), disabled) << r->name().toStdString();  // before the first refresh
  }
}

// Value row names must be unique after case folding, because host lookup ignores case. Category
// names may repeat.
TEST_F(TarselTree, ValueRowNamesAreUniqueAndTheRowsOfOneListShareIt) {
  std::set<QString> names;
  for (const ParameterRow* r : tree->displayOrder()) {
    // Names are plain ASCII (the "K" of output categories is Latin, unlike the captions' "К").
    for (const QChar c : r->name()) EXPECT_LT(c.unicode(), 0x80) << r->name();
  }
  for (const ParameterRow* r : tree->displayOrder())
    if (!r->isCategory()) {
      EXPECT_TRUE(names.insert(r->name().toCaseFolded()).second) << r->name();
    }
  // Rows with identical items share one list's storage, which is checked through the data pointer.
  EXPECT_EQ(row("Zadpost1").items().constData(), row("Zad_rel4").items().constData());
  EXPECT_EQ(row("Zadvklsl1").items().constData(), row("Zadvklsl8").items().constData());
}

}  // namespace
}  // namespace quellor
