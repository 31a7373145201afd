#pragma once
// Building an image without a window, for scripts:
//
//   txrvkex --image OBJECT -o FILE.tsk [--simulate]
//
// takes the object's values from the settings file as "Восст." would load
// them, runs the checks of "Запись", builds the image and writes its first L
// bytes as "В файл" does. Every message goes to standard error; the exit
// code is 0 on success, 1 after a message, 2 for a malformed command line.
// The settings file is only read. With --simulate a missing template is
// replaced by the generated placeholder, as in the window.
#include <QString>
#include <QStringList>

class QTextStream;

namespace tx {

struct ZoneFormProfile;

struct ImageCommandOptions {
  bool requested = false;  // --image was given
  int objectNumber = 0;
  QString output;
  bool simulate = false;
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

int runZoneImageCommand(const ZoneFormProfile& profile, const ImageCommandOptions& options,
                        const ImageCommandPlaces& places, QTextStream& errors);

}  // namespace tx
