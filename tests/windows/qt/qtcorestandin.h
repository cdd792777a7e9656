#pragma once

// Stand-ins for the few Qt Core declarations the Windows-only sources use, with Qt 6.4's signatures, so that the
// MinGW cross compiler can check those sources on a machine that has no Qt for Windows. Only declarations: the
// check never links. Whatever is declared here is also used by ../qtapiusage.cpp, which is compiled against the
// real Qt headers as well, so a stand-in cannot offer what Qt does not have.
//
// There is deliberately no conversion from const char *: the project builds with QT_NO_CAST_FROM_ASCII.

#include <cstddef>
#include <cstdint>

using qsizetype = std::ptrdiff_t;

class QObject;
class QString;

class QLatin1String {
public:
    constexpr QLatin1String() noexcept = default;
    constexpr explicit QLatin1String(const char *s) noexcept
        : m_data(s) {}

private:
    const char *m_data = nullptr;
};
using QLatin1StringView = QLatin1String;

class QStringView {
public:
    constexpr QStringView() noexcept = default;
    template <std::size_t N>
    constexpr QStringView(const char16_t (&array)[N]) noexcept
        : m_data(array)
        , m_size(N - 1) {}

private:
    const char16_t *m_data = nullptr;
    qsizetype m_size = 0;
};

class QString {
public:
    QString() noexcept;
    QString(QLatin1StringView latin1);
    QString(const QString &other) noexcept;
    QString(QString &&other) noexcept;
    QString &operator=(const QString &other) noexcept;
    QString &operator=(QString &&other) noexcept;
    ~QString();

    bool isEmpty() const;
    QString trimmed() const &;
    QString trimmed() &&;
};

const QString operator+(const QString &s1, const QString &s2);

template <typename T> class QList {
public:
    QList() noexcept;
    QList(const QList &other);
    QList(QList &&other) noexcept;
    QList &operator=(const QList &other);
    QList &operator=(QList &&other) noexcept;
    ~QList();
};
using QStringList = QList<QString>;

class QAnyStringView {
public:
    template <std::size_t N> QAnyStringView(const char16_t (&array)[N]) noexcept;
    QAnyStringView(const QString &str) noexcept;
    QAnyStringView(QLatin1StringView str) noexcept;
};

namespace Qt {
inline namespace Literals {
inline namespace StringLiterals {
QString operator""_s(const char16_t *str, std::size_t size) noexcept;
} // namespace StringLiterals
} // namespace Literals
} // namespace Qt

class QVariant {
public:
    QVariant() noexcept;
    QVariant(const QString &string);
    QVariant(const QVariant &other);
    ~QVariant();

    QString toString() const;
};

class QDir {
public:
    static QString toNativeSeparators(const QString &pathName);
    static QString fromNativeSeparators(const QString &pathName);
    static QString cleanPath(const QString &path);
};

class QSettings {
public:
    enum Status { NoError = 0, AccessError, FormatError };
    enum Format { NativeFormat, IniFormat, Registry32Format, Registry64Format, InvalidFormat = 16 };

    QSettings(const QString &fileName, Format format, QObject *parent = nullptr);
    QSettings(const QSettings &) = delete;
    QSettings &operator=(const QSettings &) = delete;
    ~QSettings();

    void sync();
    Status status() const;
    void setValue(QAnyStringView key, const QVariant &value);
    QVariant value(QAnyStringView key, const QVariant &defaultValue) const;
    QVariant value(QAnyStringView key) const;
    void remove(QAnyStringView key);
    bool contains(QAnyStringView key) const;
};

class QByteArray;
using qintptr = long long; // qint64 on 64-bit Windows

class QAbstractNativeEventFilter {
public:
    QAbstractNativeEventFilter();
    QAbstractNativeEventFilter(const QAbstractNativeEventFilter &) = delete;
    QAbstractNativeEventFilter &operator=(const QAbstractNativeEventFilter &) = delete;
    virtual ~QAbstractNativeEventFilter();

    virtual bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) = 0;
};

class QCoreApplication {
public:
    static QCoreApplication *instance() noexcept;
    void installNativeEventFilter(QAbstractNativeEventFilter *filterObj);
    void removeNativeEventFilter(QAbstractNativeEventFilter *filterObj);
};
