#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <optional>

namespace wbq {

struct ZipMember {
    QString name; // the name in the ZIP
    QByteArray data;
};

// Writes the members as a ZIP file beside 'path', checked and then moved in
// (never onto the open data file 'dataFile'), with the 'mode' given (else
// as a new file gets). Throws FileError.
void WriteZip(const QList<ZipMember>& members, const QString& path, const QString& dataFile = {},
              std::optional<QFileDevice::Permissions> mode = std::nullopt);

} // namespace wbq
