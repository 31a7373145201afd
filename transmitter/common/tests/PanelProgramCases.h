#pragma once
// What each panel-interface programmer must show and build, written out by
// hand: one row of facts per program, and a table of image cases (a saved
// object and the bytes its image must hold at given places of the block, or
// the refusal it must give). The window tests run the cases through "Восст."
// and "В файл", the program tests through `--image`, so both ways are held
// to the same hand-written bytes.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace txtest {

struct PanelProgramFacts {
  const char* id;
  const char16_t* readyCaption;
  const char16_t* readyCaptionMinVody;
  const char* settingsFile;
  const char* templateFile;
  bool templateBesideProgram;  // else by bare name in the working folder
  int templateSize;
  int parameterOffset;  // P
  const char* imageFilePrefix;
  bool pageMode;
  int gaugeMaximum;
  int zoneRowsShown;
  bool zoneObjectsShown;
  int partitions;
  bool partitionBoxes;
  const char16_t* partitionGroup;
  // Boxes by their names, empty where the program has none.
  QStringList boxes;
  QStringList checkedAtStart;  // of those, checked on a fresh form
  QString ignoreRepeatCaption;
  const char16_t* entry89;  // the name of event list entry 89 in this program
  // The settings keys of one object, in the order the program writes them.
  QStringList keys;
};

const std::vector<PanelProgramFacts>& panelProgramFacts();
const PanelProgramFacts* findPanelProgramFacts(const char* id);

// Bytes expected at an offset from P.
struct BlockBytes {
  int offset;
  std::vector<std::uint8_t> bytes;
};

struct PanelImageCase {
  const char* program;
  const char* name;
  int object;
  bool minVody = false;    // "Common"/"МинВоды" = 1
  bool fresh = false;      // the object as a fresh form saves it (no "Восст." in the window)
  QStringList section{};  // else "Key=Value" lines of the object's section
  QString refusal{};      // the message of "Запись"/"В файл" (and of --image for a saved object); empty: an image is built
  bool atRestore = false;  // refused by "Восст." already; refusal is then a part of the message
  std::vector<BlockBytes> expected{};
};

const std::vector<PanelImageCase>& panelImageCases();

// The case leaves the object without a section in the settings file: the
// window's "Восст." gives the defaults, --image refuses the object.
inline bool leavesObjectUnsaved(const PanelImageCase& c) { return !c.fresh && c.section.isEmpty(); }
// The start of --image's refusal of an object with no section.
inline QString unsavedObjectRefusalStart(int object) {
  return QStringLiteral("Объект %1 не сохранён: в файле настроек ").arg(object);
}

// Writes the case's "Common" (МинВоды) and its object's section into the
// settings file at path: the fresh form's values as its save writes them,
// or the case's lines. False when the file could not be written.
[[nodiscard]] bool writeCaseSettings(const QString& path, const PanelImageCase& c);
// Empty when the image file's bytes hold every expected byte at P + offset,
// else a description of the first difference.
QString compareBlock(const QByteArray& image, int P, const PanelImageCase& c);

// The 4 bytes of the event record of object with code (start code 1).
std::vector<std::uint8_t> record(int object, int code);
std::vector<std::uint8_t> repeated(std::uint8_t byte, int count);

}  // namespace txtest
