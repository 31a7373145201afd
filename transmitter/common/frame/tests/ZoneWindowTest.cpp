// The window of a zone-input programmer under the offscreen platform, for
// one program of the table (--program ID) or for each; the tests are split
// by behaviour: start-up and the service keys (ZoneWindowStartTest), the
// write, the file and restore (ZoneWindowWriteTest), the form's rules
// (ZoneWindowRulesTest) and its lists and size (ZoneWindowLayoutTest).
#include "ZoneWindowSupport.h"

// --program ID runs the tests for that program; without it, for every
// zone-input program of the table.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  txtest::quietOffscreenWarnings();
  return txtest::runForEachProgram(
      QApplication::arguments(), "zone-input",
      [](const tx::TxProgramInfo& program) { return program.formKind() == tx::FormKind::ZoneInput && program.zoneForm(); },
      [](const tx::TxProgramInfo& program, const QStringList& arguments) {
        zonewindow::gProgram = &program;
        zonewindow::gFacts = txtest::findZoneProgramFacts(program.id);
        return zonewindow::runZoneWindowStartTests(arguments) + zonewindow::runZoneWindowWriteTests(arguments) +
               zonewindow::runZoneWindowRulesTests(arguments) + zonewindow::runZoneWindowLayoutTests(arguments);
      });
}
