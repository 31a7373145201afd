#pragma once
// The fixed texts of the parameter report and its preview window.
#include <QString>

namespace quellor::report {

inline const QString kWindowTitle = QStringLiteral("Конфигуратор. Отчет о параметрах.");
inline const QString kTitleText = QStringLiteral("Конфигуратор.");
inline const QString kHeaderCaption = QStringLiteral("Название параметра");
inline const QString kHeaderValue = QStringLiteral("Значение");
inline const QString kSummaryText = QStringLiteral("Время создания отчета:");
// The maker's name and web address as the About window shows them.
inline const QString kImprint =
    QStringLiteral("Система отчетов. Конфигуратор \"Вирона\". Ostrivo, www.ostrivo.ru");
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// "Лист N из M".
inline QString footerText(int page, int pages) { return QStringLiteral("Лист %1 из %2").arg(page).arg(pages); }

}  // namespace quellor::report
