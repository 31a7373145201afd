#pragma once
// The twelve transmitter programmers, one row each. A row holds everything
// that sets a program apart: its write mode and chip, its files and
// template, its captions, which form it has and, for a zone-input form, the
// form's profile (zones, ranges, defaults, boxes, settings keys, flag bits,
// control names, hooks). Shared code looks programs up here and never names
// one; a program's executable is its row plus a main() that passes its id.
#include "TxEventList.h"
#include "LinkConfig.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace tx {

// Where the template file is looked for: by its bare name (the working
// folder) or beside the program.
enum class TemplatePlace { WorkingFolder, ProgramFolder };
struct AutotestFormProfile;
struct PanelFormProfile;
struct ZoneFormProfile;

// The form a program shows and the headless model under it: one of a closed
// set of form kinds, each given by its profile. The kind is the profile's
// type, so the two cannot disagree.
using FormProfile = std::variant<const ZoneFormProfile*, const PanelFormProfile*, const AutotestFormProfile*>;
enum class FormKind { ZoneInput, PanelInterface, PanelAutotest };  // in the order of FormProfile

struct TxProgramInfo {
  const char* id = nullptr;                // executable name, "txrvkex"
  const char16_t* caption = nullptr;       // after start-up
  WriteMode writeMode = WriteMode::Page;
  ChipType chip = ChipType::AT89C2051;
  bool keyList = false;                    // reads touch-memory keys from the programmer
  bool keyboardCode = false;               // "Код клавиатуры"
  const char* settingsFile = nullptr;
  const char* templateFile = nullptr;
  int templateSize = 0;                    // S
  std::uint8_t version[2] = {0, 0};        // template bytes 8 and 9
  TemplatePlace templatePlace = TemplatePlace::WorkingFolder;
  const char* imageFilePrefix = nullptr;   // "В файл" default name
  int captionVersion[3] = {-1, -1, -1};    // {-1,-1,-1}: no version in the caption
  bool readsMinVody = true;                // "Common"/"МинВоды"
  const char16_t* minVodySuffix = nullptr; // appended to the caption when set
  // Changes to the standard event list; none for a form without events.
  std::optional<EventChanges> eventChanges = EventChanges{0};
  FormProfile form;
  bool aboutWindow = true;                 // F1 opens the About window

  FormKind formKind() const { return static_cast<FormKind>(form.index()); }
  // The profile of the program's form kind; nullptr for the other kinds.
  const ZoneFormProfile* zoneForm() const { return profileOf<ZoneFormProfile>(); }
  const PanelFormProfile* panelForm() const { return profileOf<PanelFormProfile>(); }
  const AutotestFormProfile* autotestForm() const { return profileOf<AutotestFormProfile>(); }

 private:
  template <class Profile>
  const Profile* profileOf() const {
    const auto* profile = std::get_if<const Profile*>(&form);
    return profile ? *profile : nullptr;
  }
};

std::span<const TxProgramInfo> txPrograms();
// nullptr for an unknown id.
const TxProgramInfo* findTxProgram(QStringView id);
const TxProgramInfo* findTxProgram(const char* id);

// The link set-up of a program's write mode, chip and key reader.
LinkConfig linkConfigFor(const TxProgramInfo& program);
// "Несоответствие версий или не найден файл RVK_Ex.tsk"
QString templateMismatchText(const TxProgramInfo& program);
// "Несоответствие размера файла RVK_Ex.tsk"
QString templateSizeText(const TxProgramInfo& program);
// Caption after start-up: product caption, "МинВоды" suffix, "  V%d.%d.%d".
QString readyCaption(const TxProgramInfo& program, bool minVody);
// "2.0.0", or empty when the caption carries no version.
QString captionVersionText(const TxProgramInfo& program);

}  // namespace tx
