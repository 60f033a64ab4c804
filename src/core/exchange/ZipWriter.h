#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wbq {

struct ZipMember {
    QString name; // the name in the ZIP
    QByteArray data;
};

// Writes the members as a ZIP file beside 'path', checked and then moved in
// (never onto the open data file 'dataFile'). Throws FileError.
void WriteZip(const QList<ZipMember>& members, const QString& path, const QString& dataFile = {});

} // namespace wbq
