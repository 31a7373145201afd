// txrk — the programmer of the "Зефра РК" transmitter.
//
//   txrk [--port DEVICE] [--simulate]
//   txrk --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrk"); }
