#pragma once
// The user-visible texts of reading a device back.
#include <QString>

namespace quellor::isp::text {

// Process label while the chip is read.
inline const QString kReading = QStringLiteral("Чтение");

// Results of a read.
inline const QString kReadWrongChip = QStringLiteral("Не соответствует тип микросхемы.\rЧтение прервано.");
inline const QString kReadCannotStart = QStringLiteral("Не удается начать чтение.\rЧтение прервано.");
inline const QString kReadAborted = QStringLiteral("Чтение прервано.");
inline const QString kReadSuccess = QStringLiteral("Чтение завершено успешно");
// The AT89S53 has no signature, and its only test of programming mode writes
// into the chip: it is read without being identified.
inline const QString kChipNotIdentified =
    QStringLiteral("Тип микросхемы определить не удалось: у этой микросхемы нет подписи.");

}  // namespace quellor::isp::text
