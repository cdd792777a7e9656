#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken property stops the run with a message, so that libFuzzer keeps the input that broke it.

[[noreturn]] inline void PropertyBroken(const char *property, const QString &detail = {}) {
    std::fprintf(stderr, "Broken property: %s\n", property);
    if (!detail.isEmpty())
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    std::abort();
}

inline void Check(bool holds, const char *property) {
    if (!holds)
        PropertyBroken(property);
}

/// Text of a value for a message: printable ASCII as it is, everything else as \u escapes.
inline QString Shown(const QString &text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            shown += c;
        else
            shown += QString::asprintf("\\u%04X", unsigned(c.unicode()));
    }
    return shown;
}

/// True when every surrogate of the text stands in a pair.
inline bool IsValidUtf16(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return false;
        }
    }
    return true;
}
