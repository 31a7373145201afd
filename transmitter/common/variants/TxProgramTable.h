#pragma once
// The twelve transmitter programmers and what sets each apart that the shared
// core needs: write mode, chip, files, template, captions, key reading.
#include <QString>

#include <cstdint>
#include <span>

namespace tx {

enum class WriteMode { Page, Byte };
enum class ChipType { AT89C2051, AT89LP4052 };
// Where the template file is looked for: by its bare name (the working
// folder) or beside the program.
enum class TemplatePlace { WorkingFolder, ProgramFolder };
// Which changes to the standard event list a program's forms use.
enum class EventListKind { Standard, Rlk, Rvk, Zefra, Panel, PanelRsk, PanelTest, None };

struct TxProgramInfo {
  const char* id;                    // executable name, "txrvkex"
  const char16_t* caption;           // after start-up
  WriteMode writeMode;
  ChipType chip;
  bool keyList;                      // reads touch-memory keys from the programmer
  bool keyboardCode;                 // "Код клавиатуры"
  const char* settingsFile;
  const char* templateFile;
  int templateSize;                  // S
  std::uint8_t version[2];           // template bytes 8 and 9
  TemplatePlace templatePlace;
  const char* imageFilePrefix;       // "В файл" default name
  int captionVersion[3];             // {-1,-1,-1}: no version in the caption
  bool readsMinVody;                 // "Common"/"МинВоды"
  const char16_t* minVodySuffix;     // appended to the caption when set
  EventListKind eventList;
};

std::span<const TxProgramInfo> txPrograms();
// nullptr for an unknown id.
const TxProgramInfo* findTxProgram(QStringView id);
const TxProgramInfo* findTxProgram(const char* id);

QString chipName(ChipType chip);
// "Микросхема AT89C2051 не обнаружена" and its AT89LP4052 twin.
QString chipMissingText(ChipType chip);
// "Несоответствие версий или не найден файл RVK_Ex.tsk"
QString templateMismatchText(const TxProgramInfo& program);
// "Несоответствие размера файла RVK_Ex.tsk"
QString templateSizeText(const TxProgramInfo& program);
// Caption after start-up: product caption, "МинВоды" suffix, "  V%d.%d.%d".
QString readyCaption(const TxProgramInfo& program, bool minVody);

}  // namespace tx
