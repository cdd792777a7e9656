#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

/// The string values of a Wine registry file (system.reg, user.reg): sections "[Key\\Path] timestamp" followed by
/// lines "Name"="value", @="default value" or "Name"=str(2):"value". Key paths and value names are matched
/// without regard to letter case, as the registry does. Values of other types and unreadable lines are skipped.
class WineRegistry {
public:
    /// Reads the text of a registry file. When `onlyKeys` is not empty, values of other keys are not kept.
    static WineRegistry Parse(QStringView text, const QStringList &onlyKeys = {});

    /// Reads the bytes of a registry file: ASCII with escapes as Wine writes it, UTF-8 as hand edits leave it.
    static WineRegistry ParseBytes(QByteArrayView bytes, const QStringList &onlyKeys = {});

    /// True when the file has a section for `keyPath` ('\' separated, relative to the file's root).
    bool HasKey(QStringView keyPath) const;

    /// The string value `valueName` of `keyPath`; an empty name asks for the default value (@).
    std::optional<QString> StringValue(QStringView keyPath, QStringView valueName) const;

private:
    using Values = QHash<QString, QString>;
    QHash<QString, Values> m_keys;
};
