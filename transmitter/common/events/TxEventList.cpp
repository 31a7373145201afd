#include "TxEventList.h"


namespace tx {
namespace {

// A run of entries. A name with %1 is numbered from firstNumber on.
struct NameRun {
  int first;
  int last;
  const char16_t* name;
  int firstNumber;
};

// clang-format off
constexpr NameRun kNames[] = {
  {0, 0, u"[не используется]", 0},
  {1, 1, u"АВТОТЕСТ.", 0},
  {2, 16, u"ОТМЕНА ПОЛЬЗ. %1", 1},
  {17, 17, u"ЭЛЕКТР.БЛОКИРОВКА", 0},
  {18, 18, u"ПЕРЕУСТ. ЦЕПИ WD", 0},
  {19, 19, u"ВОССТ.НЕИСПР.ШЛЕЙФ", 0},
  {20, 20, u"ВОССТ.НЕИСПР.СИР.", 0},
  {21, 21, u"ОШИБКА СВЯЗИ.", 0},
  {22, 22, u"НЕИСПРАВН.ШЛЕЙФА", 0},
  {23, 23, u"ПЕРЕГОР. ПРЕД.СИР.", 0},
  {24, 24, u"ОПАСНОСТЬ", 0},
  {25, 25, u"ДИСТАНЦ.ТРЕВ.КН.", 0},
  {26, 26, u"ТРЕВОЖНАЯ КНОПКА", 0},
  {27, 27, u"ПРИНУЖДЕНИЕ.", 0},
  {28, 28, u"РАЗРЯД БАТАРЕИ.", 0},
  {29, 29, u"ВОССТАН. БАТАРЕИ", 0},
  {30, 30, u"ПОТЕРЯ СЕТ.ПИТАНИЯ", 0},
  {31, 31, u"ВОССТАН.СЕТ.ПИТАН.", 0},
  {32, 32, u"ПЕРЕДАТ.ЗАБЛОКИР.", 0},
  {33, 33, u"НАПАДЕНИЕ.", 0},
  {34, 49, u"СНЯТА ОХР.ПОЛЬЗ.%1", 1},
  {50, 50, u"ТРЕВ.КН.БЕЗ СИГНАЛ", 0},
  {51, 51, u"ЗАВЕРШЕН.ПРОГРАМ.", 0},
  {52, 52, u"ВЫЗОВ ТЕХ СЛУЖ", 0},
  {53, 53, u"ПРИБЫТ ТЕХ СЛУЖ", 0},
  {54, 54, u"ПРИБЫТИЕ ГБР", 0},
  {55, 55, u"ОТМЕТКА ГБР", 0},
  {56, 56, u"НАРУШ ТЛФ ЛИНИИ", 0},
  {57, 57, u"ВОССТ ТЛФ ЛИНИИ", 0},
  {58, 65, u"ЗОНА%1 РАЗР.БАТ.ПРД", 1},
  {66, 81, u"ПОСТ.ОХР.ПОЛЬЗ.%1", 1},
  {82, 85, u"ВЫПОЛНЕН.КОМ.%1", 1},
  {86, 86, u"ВЗЛОМ", 0},
  {87, 87, u"ПРИНТЕР ОТКЛЮЧЕН.", 0},
  {88, 88, u"ОШИБКА ПАМЯТИ", 0},
  {89, 89, u"ЗАПРОС БАЛАНСА", 0},
  {90, 90, u"ВКЛЮЧ ПРИБОРА 1", 0},
  {91, 91, u"ОТКЛЮЧ ПРИБОРА 1", 0},
  {92, 92, u"ВКЛЮЧ ПРИБОРА 2", 0},
  {93, 93, u"ОТКЛЮЧ ПРИБОРА 2", 0},
  {94, 94, u"ВКЛЮЧ ПРИБОРА 3", 0},
  {95, 95, u"ОТКЛЮЧ ПРИБОРА 3", 0},
  {96, 96, u"ВКЛЮЧ ПРИБОРА 4", 0},
  {97, 97, u"ОТКЛЮЧ ПРИБОРА 4", 0},
  {98, 121, u"ТРЕВОГА ЗОНЫ %1", 1},
  {122, 124, u"ЗАДЕРЖКА ТР.ЗОНЫ %1", 1},
  {125, 125, u"УТ АХОВ1ПДК АМ", 0},
  {126, 126, u"УТ АХОВ3ПДК АМ", 0},
  {127, 127, u"УТ АХОВ5ПДК ХЛ", 0},
  {128, 128, u"УТ АХОВ20ПДК ХЛ", 0},
  {129, 129, u"УТ АХОВ25ПДК АМ", 0},
  {130, 153, u"ИСКЛЮЧ.ОХР.ЗОНЫ %1", 1},
  {154, 154, u"СИГН.ПОЖАР.СЛ.ОХР.", 0},
  {155, 155, u"СИГН.ПОЖ/ОП.СЛ.ОХР", 0},
  {156, 156, u"ОШИБКА ПАТР.СЛ.ОХР", 0},
  {157, 157, u"ВКЛ.СИСТ.СЛ.ОХР.", 0},
  {158, 158, u"ВЫКЛ.СИСТ.СЛ.ОХР.", 0},
  {159, 159, u"ВМЕШАТ.СЛ.ОХР.", 0},
  {160, 160, u"НЕПОДЧИНЕН.СЛ.ОХР.", 0},
  {161, 161, u"ЗАВРЕШ.ПАТР.СЛ.ОХР", 0},
  {162, 185, u"ВОССТАНОВ. ЗОНЫ %1", 1},
  {186, 186, u"НАПАДЕН. ИЗ ЗАСАДЫ", 0},
  {187, 187, u"НАЖАТА ТР.КН.КЛАВ.", 0},
  {188, 188, u"ВСКРЫТА КЛАВ.", 0},
  {189, 189, u"ОШИБКА ПЕРЕПР.ПЗУ", 0},
  {190, 190, u"УТЕЧКА ГАЗА", 0},
  {191, 191, u"ТЕСТ ПОЖ. СИСТЕМЫ", 0},
  {192, 192, u"К.З. СИРЕНЫ", 0},
  {193, 193, u"ПЕРЕУСТ.ПОЖ.СИРЕНЫ", 0},
  {194, 217, u"ПОЖАР В ЗОНЕ %1.", 1},
  {218, 218, u"ТРЕВ. С ЗАДЕРЖКОЙ.", 0},
  {219, 219, u"ДОПОЛНИТ. ТРЕВОГА.", 0},
  {220, 220, u"РАЗРЯД БАТ.КЛ.ПРД.", 0},
  {221, 221, u"НЕИСПР. КЛАВ. ПРД.", 0},
  {222, 222, u"РАЗР.БАТ.ТР.КН.", 0},
  {223, 223, u"ОТКАЗ ТР.КНОПКИ", 0},
  {224, 224, u"ПОБОЧНАЯ НЕСУЩАЯ", 0},
  {225, 225, u"МЕДИЦИНСКАЯ ОПАСН.", 0},
  {226, 249, u"НЕИСПРАВН.ЗОНЫ %1.", 1},
  {250, 250, u"ВМЕШАТЕЛЬСТВО.", 0},
  {251, 251, u"ПОДАЧА ПИТАНИЯ", 0},
  {252, 252, u"ОПАСН ВЗРЫВА", 0},
  {253, 253, u"УГРОЗА ПОЖАРА", 0},
  {254, 254, u"УГРОЗА ЧС", 0},
  {255, 255, u"УТЕЧКА ВОДЫ", 0},
};

// Class 1 unless listed here.
constexpr EventOverlayEntry kClasses[] = {
  {0, 0, nullptr, 0}, {28, 31, nullptr, 0},
  {17, 17, nullptr, 2}, {21, 27, nullptr, 2}, {33, 33, nullptr, 2}, {50, 50, nullptr, 2},
  {86, 87, nullptr, 2}, {98, 121, nullptr, 2}, {125, 129, nullptr, 2}, {154, 155, nullptr, 2},
  {159, 160, nullptr, 2}, {186, 187, nullptr, 2}, {190, 190, nullptr, 2}, {194, 219, nullptr, 2},
  {224, 225, nullptr, 2}, {250, 251, nullptr, 2},
};

// The changes programs make, one table per EventChange.
constexpr EventOverlayEntry kPanelInterface[] = {
  {56, 56, nullptr, 2}, {122, 124, nullptr, 2}, {188, 188, nullptr, 2},
  {192, 192, u"ПЕРЕУСТ.ПОЖ.СИСТЕМ", 1}, {193, 193, u"К.З. СИРЕНЫ", 2},
  {218, 218, nullptr, 1}, {252, 255, nullptr, 2},
};
constexpr EventOverlayEntry k28To31InClass1[] = {{28, 31, nullptr, 1}};
constexpr EventOverlayEntry k89IsSystemTest[] = {{89, 89, u"ТЕСТ СИСТЕМЫ", -1}};
constexpr EventOverlayEntry k90InClass2[] = {{90, 90, nullptr, 2}};
constexpr EventOverlayEntry k218InClass1[] = {{218, 218, nullptr, 1}};

struct ChangeTable {
  EventChange change;
  std::span<const EventOverlayEntry> entries;
};
constexpr ChangeTable kChangeTables[] = {
  {kPanelInterfaceEvents, kPanelInterface},
  {kEvents28To31InClass1, k28To31InClass1},
  {kEvent89IsSystemTest, k89IsSystemTest},
  {kEvent90InClass2, k90InClass2},
  {kEvent218InClass1, k218InClass1},
};
// clang-format on

QString padded(const QString& name) { return name.leftJustified(TxEventList::kNameWidth, u' '); }

}  // namespace

TxEventList TxEventList::build() {
  TxEventList list;
  for (const NameRun& run : kNames)
    for (int i = run.first; i <= run.last; ++i) {
      QString name = QString::fromUtf16(run.name);
      if (name.contains(QLatin1String("%1"))) name = name.arg(run.firstNumber + i - run.first);
      list.names_[static_cast<std::size_t>(i)] = padded(name);
    }
  list.classes_.fill(1);
  return list.withOverlay(kClasses);
}

const TxEventList& TxEventList::standard() {
  static const TxEventList list = build();
  return list;
}

TxEventList TxEventList::withOverlay(std::span<const EventOverlayEntry> overlay) const {
  TxEventList list = *this;
  for (const EventOverlayEntry& e : overlay)
    for (int i = e.first; i <= e.last; ++i) {
      if (e.name) list.names_[static_cast<std::size_t>(i)] = padded(QString::fromUtf16(e.name));
      if (e.eventClass >= 0) list.classes_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(e.eventClass);
    }
  return list;
}

TxEventList TxEventList::withChanges(EventChanges changes) {
  TxEventList list = standard();
  for (const ChangeTable& table : kChangeTables)
    if (changes & table.change) list = list.withOverlay(table.entries);
  return list;
}

std::optional<std::uint8_t> TxEventList::eventCode(int index) {
  if (index <= 0 || index >= kSize) return std::nullopt;
  return static_cast<std::uint8_t>(index - 1);
}

}  // namespace tx
