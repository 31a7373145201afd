#include "CommandTable.h"

namespace quellor {

const std::array<CommandInfo, kCommandCount>& commandTable() {
  static const std::array<CommandInfo, kCommandCount> kCommands = {{
      {Command::New, "mnuNew", "Новый", "Ctrl+N", "btnNew", "Новый", 0},
      {Command::Open, "mnuOpen", "Открыть", "Ctrl+O", "btnOpen", "Открыть", 1},
      {Command::Save, "mnuSave", "Сохранить", "Ctrl+S", "btnSave", "Сохранить", 2},
      {Command::SaveAs, "mnuSaveAs", "Сохранить как", "", nullptr, "", -1},
      {Command::Close, "mnuClose", "Закрыть", "Ctrl+Z", "btnClose", "Закрыть", 3},
      {Command::Report, "mnuReport", "Печать параметров", "", "btnReport", "Печать параметров", 10},
      {Command::Exit, "mnuExit", "Выход", "Alt+X", "btnExit", "Выход", 4},
      {Command::Start, "mnuStart", "Старт", "Ctrl+P", "btnStart", "Старт программирования", 5},
      {Command::Port, "mnuLPT", "Конфигурация", "Ctrl+L", "btnLPT", "Конфигурация", 6},
      {Command::About, "mnuAbout", "О программе", "Ctrl+A", "btnAbout", "О программе", 9},
      {Command::Help, "mnuManual", "Описание программы", "Ctrl+H", "btnManual", "Описание программы", 8},
  }};
  return kCommands;
}

const CommandInfo& commandInfo(Command command) { return commandTable()[static_cast<std::size_t>(command)]; }

std::optional<Command> commandForComponent(const QString& componentName) {
  for (const CommandInfo& c : commandTable()) {
    if (componentName == QLatin1String(c.menuItem)) return c.command;
    if (c.toolButton && componentName == QLatin1String(c.toolButton)) return c.command;
  }
  return std::nullopt;
}

EnableState MenuButtonEnState(bool openConfiguration, bool modified, bool portUsable) {
  EnableState s;
  s.close = openConfiguration;
  s.saveAs = openConfiguration;
  s.save = openConfiguration && modified;
  s.startAndReport = openConfiguration && portUsable;
  return s;
}

}  // namespace quellor
