// txspec — the programmer of the "Zefra + Spectra 5500" transmitter.
//
//   txspec [--port DEVICE] [--simulate]
//   txspec --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txspec"); }
