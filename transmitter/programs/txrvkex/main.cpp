// txrvkex — the programmer of the "Зефра РВК с расширителем" transmitter.
//
//   txrvkex [--port DEVICE] [--simulate]
//   txrvkex --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrvkex"); }
