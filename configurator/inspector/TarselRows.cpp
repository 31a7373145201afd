#include "TarselRows.h"

#include "TarselParameters.h"

#include <array>
#include <vector>

namespace quellor::tarsel {
namespace {

QString numbered(const char* prefix, int n) { return QLatin1String(prefix) + QString::number(n); }
QString loopCaption(int g) { return QStringLiteral("Шлейф №") + QString::number(g); }
QString outputCaption(int n) { return QStringLiteral("К") + QString::number(n); }

// How the eight rows of an event group are captioned.
enum class Captions {
  Loop,            // "Шлейф №"g
  ShiftedLoop,     // "Шлейф №"(g+8)
  AdditionalLoop,  // "Дополнительный шлейф №"(g+8)
  OtherEvents,     // the events of the "Другие" groups, the second one hidden
};

struct EventGroup {
  const char* category;  // a suffix after "K"c for the common groups, else the whole name
  const char* caption;
  const char* kind;  // row names are "Rel"c"_"kind g
  Captions captions;
};

constexpr std::array<EventGroup, 4> kCommonGroups = {{
    {"_Attention", "Внимание", "vn", Captions::Loop},
    {"_Fire", "Пожар", "p", Captions::Loop},
    {"_Alarm", "Тревога", "tr", Captions::Loop},
    {"_Fault", "Неисправность", "neis", Captions::Loop},
}};

// Each output's own further groups, in display order (К1's attention event
// groups follow them).
const std::array<std::vector<EventGroup>, kOutputs>& furtherGroups() {
  static const std::array<std::vector<EventGroup>, kOutputs> groups = {{
      {{"Rel1_prz", "Другие", "prz", Captions::OtherEvents},
       {"Rel1_pogr", "Пожар в шлейфах приборов Орвино", "pogd", Captions::ShiftedLoop},
       {"Rel1_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::ShiftedLoop}},
      {{"Rel2_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::AdditionalLoop},
       {"Rel2_pogd", "Пожар в шлейфах приборов Орвино", "pogd", Captions::AdditionalLoop},
       {"Rel2_oxr", "Перевод в режим охраны", "oxr", Captions::Loop}},
      {{"Rel3_neisd", "Неисправность в шлейфах приборов Орвино", "neisd", Captions::AdditionalLoop},
       {"Rel3_trevd", "Тревога в шлейфах приборов Орвино", "trevd", Captions::AdditionalLoop},
       {"Rel3_prz", "Другие", "prz", Captions::OtherEvents}},
      // К4's additional-loop group is named like a fault group but shows as an alarm group.
      {{"Rel4_neisd", "Тревога в шлейфах приборов Орвино", "neisd", Captions::AdditionalLoop},
       {"Rel4_sos", "Состояние \"не норма\"", "sos", Captions::Loop}},
  }};
  return groups;
}

constexpr std::array<const char*, 8> kOtherEvents = {
    "Сброс",
    "Не используется",
    "Отсутствие батареи",
    "Отсутствие сети",
    "Плохая батарея",
    "Вскрытие корпуса прибора",
    "Короткое замыкание линии оповещения",
    "Обрыв линии оповещения",
};
constexpr int kUnusedOtherEvent = 2;

QString groupRowCaption(Captions captions, int g) {
  switch (captions) {
    case Captions::Loop: return loopCaption(g);
    case Captions::ShiftedLoop: return loopCaption(g + 8);
    case Captions::AdditionalLoop: return QStringLiteral("Дополнительный шлейф №") + QString::number(g + 8);
    case Captions::OtherEvents: return QString::fromUtf8(kOtherEvents[static_cast<std::size_t>(g - 1)]);
  }
  return {};
}

void eventGroup(RowBuilder& b, ParameterRow* parent, int output, const QString& categoryName, const EventGroup& group) {
  ParameterRow* category = b.category(parent, categoryName, QString::fromUtf8(group.caption));
  const std::uint16_t address = *eventMaskAddress(output, group.kind);
  const QString prefix = numbered("Rel", output) + QLatin1Char('_') + QLatin1String(group.kind);
  for (int g = 1; g <= 8; ++g) {
    ParameterRow* row =
        b.add(category, prefix + QString::number(g), groupRowCaption(group.captions, g), BitCheck{address, g - 1});
    if (group.captions == Captions::OtherEvents && g == kUnusedOtherEvent) row->setVisible(false);
  }
  b.advance();
}

void attentionGroups(RowBuilder& b, ParameterRow* parent) {
  ParameterRow* groups = b.category(parent, QStringLiteral("Rel1_ili"), QStringLiteral("Группы событий \"Внимание\""));
  for (int k = 1; k <= kAttentionGroupCount; ++k) {
    const QString name = numbered("Rel1_ili", k);
    ParameterRow* group = b.category(groups, name, QStringLiteral("Группа №") + QString::number(k));
    for (int g = 1; g <= 8; ++g)
      b.add(group, name + QStringLiteral("_sl") + QString::number(g), loopCaption(g), attentionGroupLoop(k, g));
    b.advance();
  }
}

}  // namespace

void buildLoopRows(RowBuilder& b) {
  ParameterRow* loops = b.category(nullptr, QStringLiteral("Parameters_an_train"), QStringLiteral("Параметры шлейфов"));

  ParameterRow* c = b.category(loops, QStringLiteral("Purposes_an_train"), QStringLiteral("Назначение шлейфов"));
  for (int n = 1; n <= kLoops; ++n) b.add(c, numbered("Naz_sl", n), loopCaption(n), loopPurpose(n));
  b.advance();

  c = b.category(loops, QStringLiteral("Type_fire_informer"), QStringLiteral("Тип пожарного извещателя"));
  for (int n = 1; n <= kLoops; ++n) b.add(c, numbered("Typ_iz", n), loopCaption(n), detectorType(n));
  b.advance();

  b.add(loops, QStringLiteral("T_viklsl"), QStringLiteral("Длительность выключения питания пожарных шлейфов (сек.)"),
        powerOffTime());
  b.advance();

  c = b.category(loops, QStringLiteral("Time_of_readiness_informer_to_work"),
                 QStringLiteral("Время готовности извещателя к работе (сек.)"));
  for (int n = 1; n <= kLoops; ++n) b.add(c, numbered("Zadvklsl", n), loopCaption(n), readiness(n));
  b.advance();

  c = b.category(loops, QStringLiteral("Delay_of_production_on_protection"),
                 QStringLiteral("Задержка постановки на охрану (сек.)"));
  for (int n = 1; n <= kLoops; ++n) b.add(c, numbered("Zadpost", n), loopCaption(n), armingDelay(n));
  b.advance();

  c = b.category(loops, QStringLiteral("Delay_on_entry_in_protected_area"),
                 QStringLiteral("Задержка на вход в охраняемую зону (сек.)"));
  for (int n = 1; n <= kLoops; ++n) b.add(c, numbered("Zadvxod", n), loopCaption(n), entryDelay(n));
  b.advance();
}

void buildOutputRows(RowBuilder& b) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Adjusting_the_executive_output"),
                                 QStringLiteral("Настройка исполнительных выходов"));
  // Three categories share this name; categories are never looked up.
  const QString initial = QStringLiteral("Initial_condition_of_executive_output");

  ParameterRow* c = b.category(top, initial, QStringLiteral("Начальное состояние исполнительных выходов"));
  for (int n = 1; n <= kOutputs; ++n) b.add(c, numbered("Nachrel", n), outputCaption(n), initialState(n));
  b.advance();

  c = b.category(top, initial, QStringLiteral("Включение реле на повторяющееся событие"));
  for (int n = 1; n <= kOutputs; ++n) {
    ParameterRow* row = b.add(c, numbered("Neodno", n), outputCaption(n), repeatedEvent(n));
    // The rows of К1 and К2 are shown but cannot be edited.
    if (n <= 2) row->setCategoryStyle(true);
  }
  b.advance();

  c = b.category(top, initial, QStringLiteral("Реакция выходов на снятие с охраны"));
  ParameterRow* any =
      b.category(c, QStringLiteral("Reaction_on_any_removing"), QStringLiteral("Реакция на любое снятие"));
  for (int n = 1; n <= kOutputs; ++n) b.add(any, numbered("Snit_rel", n), outputCaption(n), disarmReaction(n));
  ParameterRow* kind = b.category(c, QStringLiteral("Type_to_reactions"), QStringLiteral("Вид реакции"));
  for (int n = 1; n <= kOutputs; ++n) b.add(kind, numbered("Snrel", n), outputCaption(n), disarmKind(n));
  b.advance();

  c = b.category(top, QStringLiteral("Special_mode"), QStringLiteral("Специальный режим К4"));
  b.add(c, numbered("Sp_rely", kSpecialModeOutput), QStringLiteral("Русский ПЦН"), specialMode(kSpecialModeOutput));
  b.advance();

  for (int output = 1; output <= kOutputs; ++output) {
    ParameterRow* events = b.category(top, QStringLiteral("Adjusting_an_including_an_output_K%1_on_event").arg(output),
                                      QStringLiteral("Настройка включения выхода К%1 по событию").arg(output));
    for (const EventGroup& group : kCommonGroups)
      eventGroup(b, events, output, numbered("K", output) + QLatin1String(group.category), group);
    for (const EventGroup& group : furtherGroups()[static_cast<std::size_t>(output - 1)])
      eventGroup(b, events, output, QLatin1String(group.category), group);
    if (output == 1) attentionGroups(b, events);
  }

  for (int e = 1; e <= kOutputs; ++e) {
    ParameterRow* times = b.category(top, numbered("Temporary_parameters_for_executive_output", e),
                                     QStringLiteral("Временные параметры для исполнительного выхода К%1").arg(e));
    b.add(times, numbered("Zad_rel", e), QStringLiteral("Задержка включения (сек.)"), switchDelay(e));
    b.add(times, numbered("Dl_rel", e), QStringLiteral("Длительность включения (сек.)"), switchDuration(e));
    ParameterRow* pauseRow =
        b.add(times, numbered("Dl_paus", e), QStringLiteral("Длительность паузы (сек.)"), pause(e));
    // The pauses of К3 and К4 are shown but cannot be edited.
    if (e >= 3) pauseRow->setReadOnly(true);
    b.advance();
  }
}

void buildPartitionRows(RowBuilder& b) {
  ParameterRow* top =
      b.category(nullptr, QStringLiteral("Adjusting_the_safe_sections"), QStringLiteral("Настройки охранных разделов"));
  for (int s = 0; s < kPartitionCount; ++s) {
    // Partitions 0..31 are numbered 1..32 on KRM pair 1 and 3, 32..63 again
    // 1..32 on KRM pair 2 and 4.
    const int number = s < 32 ? s + 1 : s - 31;
    const int krm = s < 32 ? 1 : 2;
    const QString section = numbered("Section", s);
    ParameterRow* partition =
        b.category(top, section, QStringLiteral("Раздел №%1 КРМ №%2, КРМ №%3").arg(number).arg(krm).arg(krm + 2));

    const QString rowPrefix = numbered("Razd", s);
    ParameterRow* own = b.category(partition, section + QStringLiteral("_0"), QStringLiteral("Шлейфы данного прибора"));
    for (int g = 1; g <= 8; ++g)
      b.add(own, rowPrefix + QStringLiteral("_0_") + QString::number(g), loopCaption(g), partitionLoop(s, 0, g));

    // Additional loops 9..16, two per Orvino device.
    ParameterRow* more =
        b.category(partition, section + QStringLiteral("_1"), QStringLiteral("Шлейфы дополнительных приборов"));
    for (int g = 1; g <= 8; ++g)
      b.add(more, rowPrefix + QStringLiteral("_1_") + QString::number(g),
            QStringLiteral("Шлейф №%1 Прибор \"Орвино\" №%2").arg(g + 8).arg((g + 1) / 2), partitionLoop(s, 1, g));
    b.advance();
  }
}

void buildArchitectureRows(RowBuilder& b) {
  ParameterRow* top =
      b.category(nullptr, QStringLiteral("Architecture"), QStringLiteral("Настройка архитектуры системы"));
  b.add(top, QStringLiteral("Ipaddr"), QStringLiteral("Адрес в сети"), networkAddress());
  b.add(top, QStringLiteral("ModeJob"), QStringLiteral("Режим работы"), operatingMode());
  b.add(top, QStringLiteral("TypeSegment"), QStringLiteral("Тип прибора в сегменте"), segmentRole());
  b.advance();

  ParameterRow* devices = b.category(top, QStringLiteral("Additional_modulas"),
                                     QStringLiteral("Дополнительные приборы и модули (канал 2)"));
  for (int n = 1; n <= kChannelDevices; ++n) {
    const QString caption = n <= 3   ? QStringLiteral("Тарсель №%1").arg(n)
                            : n <= 7 ? QStringLiteral("КРМ №%1").arg(n - 3)
                                     : QStringLiteral("Прибор \"Орвино\" №%1").arg(n - 7);
    b.add(devices, numbered("Adr", n), caption, channelDevice(n));
  }
  b.advance();
}

void buildSoundRows(RowBuilder& b) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Sound"), QStringLiteral("Выход оповещения"));
  b.add(top, QStringLiteral("Dlitsiren"), QStringLiteral("Длительность звучания сирены (мин.)"), sirenDuration());
  b.add(top, QStringLiteral("Zumer"), QStringLiteral("Зуммер"), buzzer())->setVisible(false);
  b.add(top, QStringLiteral("Regum"), QStringLiteral("Режим работы сирены"), sirenMode());
  b.add(top, QStringLiteral("Kpisk"), QStringLiteral("Режим работы сирены при постановке на охрану"), armingBeep());
  b.pick(top, QStringLiteral("Povtor"), QStringLiteral("Время реакции на повторное вторжение (мин.)"),
         reactionTimeItems(), reactionTimeShown(b.rom()));
  b.advance();
}

void buildPanelRows(RowBuilder& b) {
  buildLoopRows(b);
  buildOutputRows(b);
  buildPartitionRows(b);
  buildArchitectureRows(b);
  buildSoundRows(b);
}

}  // namespace quellor::tarsel
