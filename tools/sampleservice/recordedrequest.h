#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QHttpServerRequest;

/// One request as a local test server received it.
struct RecordedRequest {
    QByteArray method;
    QUrl url;
    QString target; ///< path and query as sent, e.g. "/ASP/getawardsinfo.aspx?pid=42"
    QList<QPair<QByteArray, QByteArray>> headers;

    static RecordedRequest From(const QHttpServerRequest &request);

    /// The value of a header, its name compared without regard to letter case; empty when absent.
    QByteArray Header(const QByteArray &name) const;
    /// Path without query.
    QString Path() const { return url.path(); }
};
