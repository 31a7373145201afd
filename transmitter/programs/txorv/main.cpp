// txorv — the programmer of the transmitter beside an Orvino panel, which
// sends the autotests of up to 31 served panels ("Zefra + Orvino").
//
//   txorv [--port DEVICE] [--simulate]
//   txorv --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txorv"); }
