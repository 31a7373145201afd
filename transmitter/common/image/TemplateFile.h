#pragma once
// Transmitter template files (*.tsk): the fixed code of one transmitter
// model. Bytes 6-7 hold the parameter block offset P (high byte first), bytes
// 8-9 the template version; the file must be exactly S bytes long.
#include <QByteArray>
#include <QString>

#include <optional>

namespace tx {

struct TransmitterTemplate {
  QByteArray bytes;     // exactly S bytes
  int parameterOffset;  // P
  bool placeholder;     // generated stand-in, not the maker's code
};

// Reads and checks a template: nothing when the file cannot be opened or
// read, is not exactly expectedSize bytes long (checked before reading) or
// has other version bytes.
std::optional<TransmitterTemplate> readTemplate(const QString& path, int expectedSize, const std::uint8_t version[2]);
std::optional<TransmitterTemplate> checkTemplate(const QByteArray& bytes, int expectedSize,
                                                 const std::uint8_t version[2]);

// The generated placeholder of a template file name ("RVK_Ex.tsk"), empty
// when there is none. Placeholders carry a marker at offset 10 and code that
// only loops on itself, so that one written to a real chip does nothing.
QByteArray placeholderTemplate(const QString& fileName);
bool isPlaceholderTemplate(const QByteArray& bytes);

}  // namespace tx
