// txrlk — the programmer of the "Зефра РЛК" transmitter.
//
//   txrlk [--port DEVICE] [--simulate]
//   txrlk --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrlk"); }
