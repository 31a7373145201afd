// txrlkex — the programmer of the "Зефра РЛК с расширителем" transmitter.
//
//   txrlkex [--port DEVICE] [--simulate]
//   txrlkex --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
#include "TxProgramMain.h"

int main(int argc, char** argv) { return tx::runTxProgram(argc, argv, "txrlkex"); }
