#pragma once

#include <QLocale>
#include <QString>

#include <optional>

struct ValueFormats;

/// A text read as a decimal whole number (32-bit); nothing when it is not one.
std::optional<int> WholeNumber(const QString &text);

/// A duration in seconds as "hh:mm:ss"; empty for zero seconds and for text that is not a number.
QString DurationText(const QString &seconds, const ValueFormats &formats);

/// A date in seconds since 1970 as local date text; empty for 0 and for empty text.
QString DateText(const QString &seconds, const ValueFormats &formats);

/// Value of a kills:deaths text: numerator ÷ denominator, 1 when the denominator is 0. A text without ":" is
/// read as a denominator under an empty numerator, so it gives 0 (1 when it is 0 itself).
double RatioValue(const QString &ratio);

/// Two decimals ("0.00") with the locale's decimal separator and no group separators.
QString TwoDecimals(double value, const QLocale &locale = QLocale::system());
