/*
 * Builds the top-level categories of the Tarsel row tree in call order through RowBuilder. A
 * nullptr parent makes a category top-level, and the returned ParameterRow* becomes the parent of
 * the rows and sub-categories built under it. Each optional part is checked before anything is
 * created, and b.advance() runs once per built group, so the number of progress steps depends on
 * which parts a variant supplies.
 */
#include "TarselSections.h"

#include "TarselEventGroups.h"

namespace quellor::tarsel {
namespace {

// A category holding the rows of a family, then one step.
void group(RowBuilder& b, ParameterRow* parent, const QString& name, const QString& caption,
           const std::optional<Numbered>& family) {
  // An empty family creates neither the category nor a progress step.
  if (!family) return;
  b.rows(b.category(parent, name, caption), *family);
  b.advance();
}

}  // namespace

// For example, loopCaption(3) gives "Шлейф №3" and outputCaption(2) gives "К2".
QString loopCaption(int n) { return QStringLiteral("Шлейф №") + QString::number(n); }
QString outputCaption(int n) { return QStringLiteral("К") + QString::number(n); }

void loopSection(RowBuilder& b, const LoopRows& rows) {
  ParameterRow* loops = b.category(nullptr, QStringLiteral("Parameters_an_train"), QStringLiteral("Параметры шлейфов"));
  group(b, loops, QStringLiteral("Purposes_an_train"), QStringLiteral("Назначение шлейфов"), rows.purpose);
  group(b, loops, QStringLiteral("Type_fire_informer"), QStringLiteral("Тип пожарного извещателя"), rows.detectorType);
  // The power-off time is a single row directly under the loops category rather than a category of
  // its own, yet it still takes its own step.
  if (rows.powerOffTime) {
    b.row(loops, *rows.powerOffTime);
    b.advance();
  }
  group(b, loops, QStringLiteral("Time_of_readiness_informer_to_work"),
        QStringLiteral("Время готовности извещателя к работе (сек.)"), rows.readiness);
  group(b, loops, QStringLiteral("Delay_of_production_on_protection"),
        QStringLiteral("Задержка постановки на охрану (сек.)"), rows.armingDelay);
  group(b, loops, QStringLiteral("Delay_on_entry_in_protected_area"),
        QStringLiteral("Задержка на вход в охраняемую зону (сек.)"), rows.entryDelay);
}

void outputSection(RowBuilder& b, const OutputRows& rows) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Adjusting_the_executive_output"),
                                 QStringLiteral("Настройка исполнительных выходов"));
  // Three categories share this name; categories are never looked up.
  const QString initial = QStringLiteral("Initial_condition_of_executive_output");
  group(b, top, initial, QStringLiteral("Начальное состояние исполнительных выходов"), rows.initialState);
  group(b, top, initial, QStringLiteral("Включение реле на повторяющееся событие"), rows.repeatedEvent);

  // Both families are needed; if only one is set, neither sub-category is built. The two
  // sub-categories share one step.
  if (rows.disarmReaction && rows.disarmKind) {
    ParameterRow* c = b.category(top, initial, QStringLiteral("Реакция выходов на снятие с охраны"));
    b.rows(b.category(c, QStringLiteral("Reaction_on_any_removing"), QStringLiteral("Реакция на любое снятие")),
           *rows.disarmReaction);
    b.rows(b.category(c, QStringLiteral("Type_to_reactions"), QStringLiteral("Вид реакции")), *rows.disarmKind);
    b.advance();
  }
  // Unlike the groups above, the special mode's category name and caption come from the variant's
  // description.
  group(b, top, rows.specialModeCategory.name, rows.specialModeCategory.caption, rows.specialMode);

  // An eventOutputs of 0 builds no event categories. Attention groups are added only under output
  // 1, and only when attentionLoops is positive.
  for (int output = 1; output <= rows.eventOutputs; ++output) {
    ParameterRow* events = b.category(top, QStringLiteral("Adjusting_an_including_an_output_K%1_on_event").arg(output),
                                      QStringLiteral("Настройка включения выхода К%1 по событию").arg(output));
    eventGroups(b, events, output);
    if (output == 1 && rows.attentionLoops > 0) attentionGroups(b, events, rows.attentionLoops);
  }
  // The launch category itself takes no step; only its fire group does, through group.
  if (const std::optional<LaunchEvents>& launch = rows.launchEvents) {
    ParameterRow* events = b.category(top, launch->category);
    group(b, events, launch->fireCategory.name, launch->fireCategory.caption, launch->fire);
    if (rows.attentionLoops > 0) attentionGroups(b, events, rows.attentionLoops);
  }

  // Timing categories need both delay and duration. Their range is taken from switchDelay's first
  // to last, and switchDuration and pause are read at the same index e.
  if (!rows.switchDelay || !rows.switchDuration) return;
  for (int e = rows.switchDelay->first; e <= rows.switchDelay->last; ++e) {
    ParameterRow* times = b.category(top, QStringLiteral("Temporary_parameters_for_executive_output%1").arg(e),
                                     rows.timingCaption
                                         ? rows.timingCaption(e)
                                         : QStringLiteral("Временные параметры для исполнительного выхода К%1").arg(e));
    b.row(times, rows.switchDelay->at(e));
    b.row(times, rows.switchDuration->at(e));
    if (rows.pause) b.row(times, rows.pause->at(e));
    b.advance();
  }
}

void architectureSection(RowBuilder& b, const ArchitectureRows& rows) {
  ParameterRow* top =
      b.category(nullptr, QStringLiteral("Architecture"), QStringLiteral("Настройка архитектуры системы"));
  // The address row is always built. The optional mode and role follow it, and all three share one
  // step before the devices group.
  b.row(top, rows.address);
  if (rows.mode) b.row(top, *rows.mode);
  if (rows.role) b.row(top, *rows.role);
  b.advance();
  group(b, top, QStringLiteral("Additional_modulas"), QStringLiteral("Дополнительные приборы и модули (канал 2)"),
        rows.devices);
}

void soundSection(RowBuilder& b, const SoundRows& rows) {
  ParameterRow* top = b.category(nullptr, QStringLiteral("Sound"), rows.caption);
  // These four rows are always added, in this order.
  for (const Param* p : {&rows.sirenDuration, &rows.buzzer, &rows.sirenMode, &rows.armingBeep}) b.row(top, *p);
  // The reaction time stays in "Sound" only when no separate category is given.
  if (!rows.reactionTimeApart) b.row(top, rows.reactionTime);
  b.advance();
  // Otherwise the reaction time becomes its own top-level category after "Sound", adding a second
  // step.
  if (rows.reactionTimeApart) categorySection(b, *rows.reactionTimeApart, {rows.reactionTime});
}

void categorySection(RowBuilder& b, const Category& category, const std::vector<Param>& rows) {
  // The category's name and caption are passed together, and it is placed at top level.
  ParameterRow* top = b.category(nullptr, category);
  for (const Param& p : rows) b.row(top, p);
  b.advance();
}

}  // namespace quellor::tarsel
