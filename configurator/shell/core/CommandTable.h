#pragma once
// The commands of the main window as data: the menu item and tool button that
// run each, their captions, shortcuts, hints and images.
#include <QString>

#include <array>
#include <optional>

namespace quellor {

enum class Command { New, Open, Save, SaveAs, Close, Report, Exit, Start, Port, About, Help };
inline constexpr int kCommandCount = 11;

struct CommandInfo {
  Command command;
  const char* menuItem;    // component name of the menu item
  const char* menuCaption;
  const char* shortcut;    // key sequence text, empty for none
  const char* toolButton;  // component name of the tool button, nullptr for none
  const char* hint;        // hint of the button and the menu item, empty for none
  int image;               // index into the command images, -1 for none
};

const std::array<CommandInfo, kCommandCount>& commandTable();
const CommandInfo& commandInfo(Command command);

// The command a menu item or tool button with this component name runs;
// nothing for other names (the top-level menus among them).
std::optional<Command> commandForComponent(const QString& componentName);

// Which commands are available: the enable rules of the main window.
struct EnableState {
  bool close = false;   // mnuClose, btnClose
  bool save = false;    // mnuSave, btnSave
  bool saveAs = false;  // mnuSaveAs
  bool startAndReport = false;  // mnuStart, btnStart, mnuReport, btnReport
};

// openConfiguration: a configuration is open; modified: it has unsaved
// changes; portUsable: the port driver is open and at least one port exists.
EnableState MenuButtonEnState(bool openConfiguration, bool modified, bool portUsable);

}  // namespace quellor
