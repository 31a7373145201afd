#pragma once
// The main() of every transmitter programmer: the program's row by its id;
// with --image an image file without a window (QtCore only, no display
// needed); otherwise the application, the form of the row's form kind, the
// form's start-up and the event loop. A program's main.cpp is one call.
namespace tx {

int runTxProgram(int argc, char** argv, const char* programId);

}  // namespace tx
