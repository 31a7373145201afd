// txfm — the programmer of the "Zefra + Spectra1738" transmitter.
//
//   txfm [--port DEVICE] [--simulate]
//   txfm --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txfm"); }
