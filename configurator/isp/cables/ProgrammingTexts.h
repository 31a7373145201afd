#pragma once
// The user-visible texts of in-system programming.
#include <QString>

namespace quellor::isp::text {

// Port kit start-up.
inline const QString kDriverCannotOpen = QStringLiteral("Невозможно открыть драйвер LPT порта");
inline const QString kEditOnly = QStringLiteral("Возможен только режим редактирования.\rПродолжить");

// Port claim.
inline const QString kPortOpenError = QStringLiteral("Ошибка открытия LPT порта\r");
inline const QString kPortWaitError = QStringLiteral("Ошибка ожидания освобождения LPT порта\r");
// The countdown while another program still holds the port.
inline const QString kWaitingForPort = QStringLiteral("Ожидаем освобождения порта: ");

// Process label.
inline const QString kProgramming = QStringLiteral("Программирование");
inline const QString kVerifying = QStringLiteral("Проверка");
inline const QString kLabelIdle = QStringLiteral("     ");

// Results.
inline const QString kWrongChip = QStringLiteral("Не соответствует тип микросхемы.\rПрограммирование прервано.");
inline const QString kWriteError = QStringLiteral("Ошибка записи.\rПрограммирование прервано.");
inline const QString kCannotStart = QStringLiteral("Не удается начать программирование.\rПрограммирование прервано.");
inline const QString kSuccess = QStringLiteral("Программирование завершено успешно");
inline const QString kPortNotOpen = QStringLiteral("Порт не открыт.");
inline const QString kCheckCable = QStringLiteral("Проверьте подключение кабеля программирования.");

// Our own additions: writing a placeholder image into a real chip, and an
// error that ends a run (the port failing mid-run, for example).
inline const QString kPlaceholderImage = QStringLiteral(
    "Заводская прошивка прибора не найдена: будет записана заготовка,\r"
    "с которой прибор работать не будет.\r"
    "Записать заготовку в микросхему?");
inline const QString kRunAborted = QStringLiteral("Программирование прервано.");

// Elapsed time after start-up or a failed run.
inline const QString kNoElapsedTime = QStringLiteral("00:00");

}  // namespace quellor::isp::text
