#pragma once
// The sections of the Tarsel panel's row tree. Each takes the parameters it
// shows (their names, captions, encodings and counts travel with them), so a
// variant builds the same sections from its own description; a part left
// empty is not built. Every section advances the progress bar after each
// group of rows.
#include "MapParameters.h"
#include "RowBuilder.h"

#include <functional>
#include <optional>

namespace quellor::tarsel {

QString loopCaption(int n);    // "Шлейф №"n
QString outputCaption(int n);  // "К"n

// Category "Parameters_an_train", "Параметры шлейфов".
struct LoopRows {
  std::optional<Numbered> purpose;       // "Назначение шлейфов"
  std::optional<Numbered> detectorType;  // "Тип пожарного извещателя"
  std::optional<Param> powerOffTime;
  std::optional<Numbered> readiness;    // "Время готовности извещателя к работе (сек.)"
  std::optional<Numbered> armingDelay;  // "Задержка постановки на охрану (сек.)"
  std::optional<Numbered> entryDelay;   // "Задержка на вход в охраняемую зону (сек.)"
};
void loopSection(RowBuilder& b, const LoopRows& rows);

// К1's events as one category of its own instead of the per-output event
// groups: the fire flags, then the attention event groups (attentionLoops
// loops).
struct LaunchEvents {
  Category category;
  Category fireCategory;
  Numbered fire;
};

// Category "Adjusting_the_executive_output", "Настройка исполнительных выходов".
struct OutputRows {
  std::optional<Numbered> initialState = {};    // "Начальное состояние исполнительных выходов"
  std::optional<Numbered> repeatedEvent = {};   // "Включение реле на повторяющееся событие"
  std::optional<Numbered> disarmReaction = {};  // "Реакция на любое снятие"
  std::optional<Numbered> disarmKind = {};      // "Вид реакции"
  Category specialModeCategory = {};
  std::optional<Numbered> specialMode = {};
  int eventOutputs = 0;     // outputs 1..eventOutputs get their event groups
  int attentionLoops = 0;   // loops of К1's attention event groups
  std::optional<Numbered> switchDelay = {};  // one timing category per output
  std::optional<Numbered> switchDuration = {};
  std::optional<Numbered> pause = {};  // left out: the timing categories hold no pause
  std::optional<LaunchEvents> launchEvents = {};
  // The caption of output e's timing category; empty: "Временные параметры
  // для исполнительного выхода К"e.
  std::function<QString(int e)> timingCaption = {};
};
void outputSection(RowBuilder& b, const OutputRows& rows);

// Category "Architecture", "Настройка архитектуры системы".
struct ArchitectureRows {
  Param address;
  std::optional<Param> mode = {};
  std::optional<Param> role = {};
  std::optional<Numbered> devices = {};  // "Дополнительные приборы и модули (канал 2)"
};
void architectureSection(RowBuilder& b, const ArchitectureRows& rows);

// Category "Sound".
struct SoundRows {
  QString caption;
  Param sirenDuration;
  Param buzzer;
  Param sirenMode;
  Param armingBeep;
  Param reactionTime;
  // Set: the reaction time is not in "Sound" but in this last top-level category.
  std::optional<Category> reactionTimeApart = {};
};
void soundSection(RowBuilder& b, const SoundRows& rows);

// A top-level category holding rows, then one step.
void categorySection(RowBuilder& b, const Category& category, const std::vector<Param>& rows);

}  // namespace quellor::tarsel
