// txdig — the programmer of the "Zefra + Digiplex" transmitter.
//
//   txdig [--port DEVICE] [--simulate]
//   txdig --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txdig"); }
