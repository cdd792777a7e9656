#include "profile/ftpuploader.h"

QString RemoteFilePath(const QString &path, const QString &fileName) {
    QString folder = path;
    // "/www/" and "/www" name the same folder; a doubled '/' is not a path every server reads.
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder + u'/' + fileName;
}
