/*
 * Parses the service's raw stat texts and writes them as display texts, without keeping state;
 * WholeNumber is the shared integer parser, and DurationText and RatioValue each choose their own
 * fallback for text it rejects.
 */
#include "presentation/statformat.h"

#include "presentation/valueformats.h"

std::optional<int> WholeNumber(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString DurationText(const QString &seconds, const ValueFormats &formats) {
    if (WholeNumber(seconds).value_or(0) == 0)
        return {};
    return formats.secondsToTimeText(seconds);
}

QString DateText(const QString &seconds, const ValueFormats &formats) {
    QString text = formats.unixTimeToText(seconds);
    // The cut comes after formatting, so a zero date disappears while text around it stays.
    const qsizetype at = text.indexOf(formats.epochZeroText);
    if (at >= 0)
        text.remove(at, formats.epochZeroText.size());
    return text;
}

double RatioValue(const QString &ratio) {
    // With no ":" the whole text stands after it, which makes a plain number the denominator.
    const qsizetype colon = ratio.indexOf(u':');
    // "30:12" gives 30 / 12 = 2.5; "7" has no colon, so it gives 0 / 7 = 0.
    const int denominator = WholeNumber(ratio.mid(colon + 1)).value_or(1);
    const int numerator = WholeNumber(ratio.left(colon < 0 ? 0 : colon)).value_or(0);
    // No deaths: every kill counts whole, so 30 kills read 30, not 1.
    if (denominator == 0)
        return numerator;
    return static_cast<double>(numerator) / denominator;
}

QString TwoDecimals(double value, const QLocale &locale) {
    QLocale plain = locale;
    // Keeps the locale's other number options; 1234.5 gets no thousands mark.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', 2);
}
