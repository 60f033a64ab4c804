#pragma once

#include <QByteArray>
#include <QString>

namespace wbq {

// A file the program reads as a whole (a bank statement, a CSV file): only
// a regular file is read, and at most 'maxBytes' of it. A folder, a device
// or a pipe is refused at once (reading /dev/zero would never end, a pipe
// would wait for a writer), with a German message in 'error'.
struct InputFile {
    QByteArray bytes;
    QString error; // empty when read
};
InputFile ReadInputFile(const QString& path, qint64 maxBytes);

// The message for a path that is no regular file.
QString NotARegularFileMessage(const QString& path);

} // namespace wbq
