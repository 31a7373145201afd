#pragma once
// Facts about the product that its windows show.
#include <QString>

namespace quellor {

inline const QString kProductName = QStringLiteral("Конфигуратор");
inline const QString kProductVersion = QStringLiteral("0.25.33.416");
// The maker's web address, in lower case.
inline const QString kMakerWebAddress = QStringLiteral("www.ostrivo.ru");

}  // namespace quellor
