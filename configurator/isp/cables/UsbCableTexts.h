/*
 * Error texts of the USB cables, filled with QString::arg, with lines broken by \r as in the other
 * texts. %1 is the cable's name, except in kUsbaspCannotReset, where it names the chip.
 */
#pragma once
// Messages of the USB programming cables.
#include <QString>

namespace quellor::isp::text {

inline const QString kUsbCableNotFound = QStringLiteral("USB-кабель %1 не найден.\rПроверьте подключение и права доступа (правило udev).");
inline const QString kUsbCableGone = QStringLiteral("USB-кабель %1 отключен.");
// %2 is the reason for the failure, as the simulated cable passes it.
inline const QString kUsbTransferFailed = QStringLiteral("Ошибка обмена с USB-кабелем %1: %2");
inline const QString kUsbCableOtherChip =
    QStringLiteral("USB-кабель %1 собран на микросхеме %2, а программировать можно только через FT232R или FT232H.");
// Here and in kUsbShortWrite, %2 is the byte count received or passed and %3 the count expected.
inline const QString kUsbShortRead = QStringLiteral("USB-кабель %1 ответил не полностью: получено %2 байт из %3.");
inline const QString kUsbShortWrite = QStringLiteral("USB-кабель %1 принял не всё: передано %2 байт из %3.");
inline const QString kUsbaspCannotReset =
    QStringLiteral("Программатор USBasp не может программировать %1: сброс этой микросхемы активен высоким уровнем.\r"
                   "Используйте кабель FT232R/FT232H (--cable ftdi) или кабель параллельного порта.");
inline const QString kUsbSupportMissing = QStringLiteral("Программа собрана без поддержки кабеля %1.");

}  // namespace quellor::isp::text
