#pragma once
// The main() of a transmitter programmer: with --image it builds an image
// file without a window (QtCore only, no display needed); otherwise it makes
// the application, the program's form, runs the form's start-up and the
// event loop.
#include "TxFrameEnvironment.h"

#include <functional>
#include <memory>

class QTextStream;

namespace tx {

class TxFormFrame;
struct ImageCommandOptions;
struct ImageCommandPlaces;

using FormFactory = std::function<std::unique_ptr<TxFormFrame>(TxFrameEnvironment)>;
using ImageCommandRunner =
    std::function<int(const ImageCommandOptions&, const ImageCommandPlaces&, QTextStream& errors)>;

int runTxProgram(int argc, char** argv, const TxProgramInfo& program, const FormFactory& makeForm,
                 const ImageCommandRunner& imageCommand);

}  // namespace tx
