// txrvkex — the programmer of the "Зефра РВК с расширителем" transmitter.
//
//   txrvkex [--port DEVICE] [--simulate]
//   txrvkex --image OBJECT -o FILE.tsk [--start-code N] [--simulate]
#include "TForm1.h"
#include "TxProgramMain.h"
#include "command/ImageCommand.h"
#include "zoneform/ZoneFormProfile.h"

#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
  return tx::runTxProgram(
      argc, argv, txrvkex::program(),
      [](tx::TxFrameEnvironment environment) { return std::make_unique<txrvkex::TForm1>(std::move(environment)); },
      [](const tx::ImageCommandOptions& options, const tx::ImageCommandPlaces& places, QTextStream& errors) {
        QTextStream output(stdout);
        return tx::runZoneImageCommand(tx::rvkExFormProfile(), options, places, output, errors);
      });
}
