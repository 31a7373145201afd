// txrsk — the programmer of the "Зефра РСК" transmitter.
//
//   txrsk [--port DEVICE] [--simulate]
//   txrsk --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrsk"); }
