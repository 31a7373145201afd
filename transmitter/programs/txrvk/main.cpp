// txrvk — the programmer of the "Зефра - РВК" transmitter.
//
//   txrvk [--port DEVICE] [--simulate]
//   txrvk --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrvk"); }
