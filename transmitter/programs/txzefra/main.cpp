// txzefra — the programmer of the "Зефра" transmitter.
//
//   txzefra [--port DEVICE] [--simulate]
//   txzefra --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txzefra"); }
