// Uses every declaration of the Qt stand-ins in qt/ the way the Windows-only sources may use it. The check compiles
// this file against the real Qt headers and against the stand-ins: a stand-in that offers something Qt 6.4 does
// not (a conversion, an overload, a member) fails here on the real headers.

#include <QAbstractNativeEventFilter>
#include <QAnyStringView>
#include <QCoreApplication>
#include <QDir>
#include <QLatin1StringView>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Being constexpr, these four constants compile only while the view constructors they use, the
// default ones included, can run at compile time.
inline constexpr QLatin1StringView kLatin1{"Latin1"};
inline constexpr QStringView kView = u"view";
inline constexpr QLatin1StringView kDefaultLatin1{};
inline constexpr QStringView kDefaultView{};

// Both names are one type, so a function can't be overloaded on the two.
static_assert(std::is_same_v<QLatin1StringView, QLatin1String>);
// The constructor from a char pointer is explicit: code has to spell out the view type, and a bare
// "text" passed for a view doesn't compile.
static_assert(!std::is_convertible_v<const char *, QLatin1StringView>);
static_assert(!std::is_copy_constructible_v<QSettings>);
static_assert(QSettings::NoError == 0);
static_assert(std::is_same_v<QStringList, QList<QString>>);
static_assert(!std::is_copy_constructible_v<QAbstractNativeEventFilter>);

// The override keyword ties the class to the exact signature with a qintptr result; a base that
// declares another parameter type stops the build. The filter writes through result without a
// test, so it must not be null. It returns true, which stops further handling of the event, just
// for a null message.
class UsageFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *result) override {
        *result = 0;
        return message == nullptr;
    }
};

void Strings() {
    QString empty;
    QString fromLatin1(kLatin1);
    const QString implicitLatin1 = kLatin1;
    QString copy(fromLatin1);
    QString moved(std::move(copy));
    // Fills copy again after it was moved from, so the move assignment on the next line has a
    // value to take.
    copy = moved;
    moved = std::move(copy);
    const QString literal = u"literal"_s;
    // The chain adds a QString and then a Latin-1 view to a QString, so both overloads of the
    // operator are needed.
    const QString joined = literal + implicitLatin1 + kLatin1 + literal;
    const bool blank = joined.isEmpty() || empty.isEmpty();
    const QString trimmedCopy = joined.trimmed();
    // A temporary may pick the overload of trimmed() for rvalues, while the const string above has
    // to take the one for lvalues.
    const QString trimmedMoved = QString(joined).trimmed();
    (void)blank;
    (void)trimmedCopy;
    (void)trimmedMoved;
    (void)kView;
    (void)kDefaultLatin1;
    (void)kDefaultView;
}

void Lists(const QStringList &given) {
    QStringList empty;
    QStringList copy(given);
    QStringList moved(std::move(copy));
    copy = moved;
    moved = std::move(copy);
    empty = given;
}

void NativeEvents() {
    UsageFilter filter;
    // instance() is null while no application object exists. The filter lives on the stack, so it
    // is removed again before the function returns and the application is never left with a
    // dangling pointer.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->installNativeEventFilter(&filter);
        application->removeNativeEventFilter(&filter);
    }
}

void Paths(const QString &path) {
    const QString native = QDir::toNativeSeparators(path);
    const QString portable = QDir::fromNativeSeparators(native);
    const QString clean = QDir::cleanPath(portable);
    (void)clean;
}

void Settings(const QString &path, QObject *parent) {
    // The parent is left out here and given on the next line, so both ways of calling the
    // constructor are compiled.
    QSettings native(path, QSettings::NativeFormat);
    QSettings ini(path, QSettings::IniFormat, parent);
    QSettings invalid(path, QSettings::InvalidFormat);
#ifdef Q_OS_WIN
    // Declared by Qt for Windows only; the stand-ins are Windows's view of Qt.
    QSettings registry32(path, QSettings::Registry32Format);
    QSettings registry64(path, QSettings::Registry64Format);
#endif
    // Keys come as a Latin-1 view, a UTF-16 literal and a QString, and values as a QVariant or as
    // a QString that converts to one by itself.
    native.setValue(kLatin1, QVariant(path));
    native.setValue(u"literal", path);
    native.setValue(path, QVariant());
    const QVariant copy = native.value(kLatin1);
    const QString text = native.value(u"literal", copy).toString();
    const bool has = native.contains(text) || ini.contains(kLatin1) || invalid.contains(u"literal");
    native.remove(kLatin1);
    native.remove(u"literal");
    native.remove(path);
    native.sync();
    const QSettings::Status status = native.status();
    const bool failed = status == QSettings::AccessError || status == QSettings::FormatError;
    (void)has;
    (void)failed;
}

void Views(const QString &text) {
    // The view owns no characters: the literal, the string and the Latin-1 constant all outlive
    // the views made of them here.
    const QAnyStringView fromLiteral = u"literal";
    const QAnyStringView fromString = text;
    const QAnyStringView fromLatin1 = kLatin1;
    (void)fromLiteral;
    (void)fromString;
    (void)fromLatin1;
}

} // namespace

// Calls each function of the unnamed namespace, which would otherwise have no caller and be
// reported as unused.
void UseQtStandIns(const QString &text, const QStringList &list, QObject *parent) {
    Strings();
    Lists(list);
    NativeEvents();
    Paths(text);
    Settings(text, parent);
    Views(text);
}
