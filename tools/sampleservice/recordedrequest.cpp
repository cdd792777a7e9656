/*
 * Copies method, URL and headers out of a live request into a value that can be kept on its own,
 * and looks headers up in that copy.
 */
#include "tools/sampleservice/recordedrequest.h"

#include <QHttpServerRequest>
#include <QMetaEnum>

RecordedRequest RecordedRequest::From(const QHttpServerRequest &request) {
    RecordedRequest recorded;
    const char *method =
        QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(static_cast<int>(request.method()));
    // valueToKey gives null for a value that matches no enumerator; such a request is recorded as
    // UNKNOWN.
    recorded.method = method ? QByteArray(method).toUpper() : QByteArray("UNKNOWN");
    recorded.url = request.url();
    recorded.target = recorded.url.path(QUrl::FullyEncoded);
    if (recorded.url.hasQuery())
        recorded.target += u'?' + recorded.url.query(QUrl::FullyEncoded);
    recorded.headers = request.headers();
    return recorded;
}

QByteArray RecordedRequest::Header(const QByteArray &name) const {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
