#pragma once
// The main() of every transmitter programmer: the program's row by its id;
// with --image an image file without a window (QtCore only, no display
// needed); --help and --version answered on the terminal, one clear line
// instead of a crash without a display; otherwise the application, the form
// of the row's form kind, the form's start-up and the event loop. A
// program's main.cpp is one call.
namespace tx {

int runTxProgram(int argc, char** argv, const char* programId);

}  // namespace tx
