#pragma once
// The files a command writes: a new configuration appears whole and never
// takes the place of a file that came first, and no output is written over
// one of the command's inputs or over another output.
#include <QString>
#include <QTextStream>

#include <vector>

namespace quellor {

class TDevices;

// Whether something already has this name: a file, a folder, a device, or a
// link, even one that points nowhere.
bool nameTaken(const QString& path);

// Saves the configuration as the new file output. When a file of that name
// appeared since the command checked the name, that file stays as it is
// and the message says so. 0, or 1 after the message on err.
int saveNewConfiguration(const TDevices& device, const QString& output, QTextStream& err);

struct CommandFile {
  QString option;  // how the command line names it: "--rom", "-o", "ФАЙЛ.tlc"
  QString path;    // empty when not given
};

// What is wrong when an output names an input, or two outputs name one file
// (links, "." and ".." resolved); empty when every file is a file of its own.
QString sharedFileMessage(const std::vector<CommandFile>& inputs, const std::vector<CommandFile>& outputs);

}  // namespace quellor
