#pragma once
// Building an image without a window, for scripts, in every program:
//
//   PROGRAM --image OBJECT -o FILE.tsk [--start-code N] [--defaults] [--simulate]
//
// drives the program's model as its window would: a fresh form, "Common"
// read, the object's values loaded as "Восст." loads them, the checks of
// "Запись"; then it builds the image and writes its first L bytes as "В
// файл" does. An object with no section in the settings file is refused:
// its image would silently be made of default values. With --defaults the
// image is built from the fresh form's values instead, saved or not. The
// start code is not kept in the settings file:
// it is given with --start-code (1 to 7, default 1, as on a fresh form).
// Refusals go to standard error; on success one line on standard output
// names the object, the start code and the file. The exit code is 0 on
// success, 1 after a message, 2 for a malformed command line. The settings
// file is only read, and neither it nor the template is ever the output.
// With --simulate a missing template is replaced by the generated
// placeholder, as in the window.
//
//   PROGRAM --image FIRST..LAST -o FOLDER/ [--start-code N] [--defaults] [--simulate]
//
// builds the image of every object of the range the same way, each from its
// own freshly started form, and writes them into FOLDER under the names "В
// файл" suggests (<prefix><object>.tsk): all of them or none. An object
// refused, or a file that cannot be written, writes no file at all and names
// the object and the reason. The range lies within 1001-32000, FIRST not
// above LAST; a range outside it is a malformed command line.
#include <QString>
#include <QStringList>

class QTextStream;

namespace tx {

struct TxProgramInfo;

struct ImageCommandOptions {
  bool requested = false;  // --image was given
  int objectNumber = 0;  // the object, or the first of the range
  int lastObject = 0;    // the last object of the range; objectNumber for one object
  bool range = false;    // FIRST..LAST was given: the output is a folder
  int startCode = 1;
  QString output;
  bool simulate = false;
  bool defaults = false;  // --defaults: the fresh form's values, not the saved ones
  QString error;  // Russian text of a malformed command line, else empty
};

ImageCommandOptions parseImageCommand(const QStringList& arguments);

struct ImageCommandPlaces {
  QString settingsFile;      // the file that is read
  QString settingsFallback;  // read when settingsFile does not exist (may be empty)
  QString workingDir;        // where a bare template name is found
  QString programDir;
};

enum ImageCommandExit { ImageWritten = 0, ImageRefused = 1, ImageUsageError = 2 };

int runImageCommand(const TxProgramInfo& program, const ImageCommandOptions& options,
                    const ImageCommandPlaces& places, QTextStream& output, QTextStream& errors);

}  // namespace tx
