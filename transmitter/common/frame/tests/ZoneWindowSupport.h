#pragma once
// What the window tests of the zone-input programs share: the program and
// its hand-written facts under test, and small helpers. The tests run on
// the programmer-box simulator in virtual time under the offscreen
// platform; where programs differ, the expected values come from the facts
// of each program (ZoneProgramFacts).
#include "ZoneFormHarness.h"
#include "ZoneProgramFacts.h"

#include "AboutWindow.h"
#include "KeyReadingPump.h"
#include "ImageCommand.h"
#include "core/Cp1251.h"
#include "TemplateFile.h"
#include "ZoneImage.h"
#include "Commands.h"
#include "Framing.h"
#include "ProgrammerLink.h"
#include "TSimpleIniFile.h"
#include "ZoneSettings.h"
#include "TransmitterWriter.h"
#include "ZoneFormProfile.h"
#include "zones/IndicatorPanel.h"
#include "zones/KeyListPanel.h"
#include "zones/ZoneRowsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTextStream>
#include <QtTest>

#include <cstring>

namespace zonewindow {

using txtest::FormHarness;
using txtest::ZoneProgramFacts;

inline const tx::TxProgramInfo* gProgram = nullptr;
inline const ZoneProgramFacts* gFacts = nullptr;

inline QStringList texts(const suite::RecordingPrompt& prompt) { return prompt.texts(); }

using txtest::chipWrites;

// Every page or every byte of the 4096.
inline int fullWrite(bool pageMode) { return pageMode ? 128 : 4096; }

inline void choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  Q_EMIT list->activated(index);
}

inline QString ready() { return QString::fromUtf16(gFacts->readyCaption); }

using txtest::contents;

// The test classes, each run for the program under test.
int runZoneWindowStartTests(const QStringList& arguments);
int runZoneWindowWriteTests(const QStringList& arguments);
int runZoneWindowRulesTests(const QStringList& arguments);
int runZoneWindowLayoutTests(const QStringList& arguments);

}  // namespace zonewindow
