// txrnk — the programmer of the "Зефра РНК" and "Зефра РЗК" transmitters.
//
//   txrnk [--port DEVICE] [--simulate]
//   txrnk --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrnk"); }
