/*
 * Turns a caught error into a log line and a message box. The log is written first, so the entry
 * does not wait for the box. Module and line are passed in by the catching site and do not tell
 * where the error was thrown.
 */
#include "ErrorReport.h"

#include "../app/Log.h"
#include "../app/Prompter.h"
#include "DbError.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace wbq {

QString moduleName(const char* sourceFile) {
    return QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName();
}

void ReportComError(Prompter& prompter, Log& log, const DbError& error, const QString& module,
                    int line) {
    log.WriteLog(QLatin1String("ERROR: ") + error.description());
    // The last two texts share one arg() call, so a "%5" inside the first is not taken for a
    // placeholder.
    const QString text = QStringLiteral("Modul: %1 / Line: %2\nMsg:0x%3\n%4\n%5")
                             .arg(module)
                             .arg(line)
                             .arg(QString::number(unsigned(error.code()), 16))
                             .arg(error.systemMessage(), error.description());
    prompter.error(text, QStringLiteral("COM-Fehler"));
}

void ReportFileError(Prompter& prompter, Log& log, const QString& message, const QString& module,
                     int line) {
    // The log gets at most 1024 characters, the box the whole message.
    log.WriteLog(QLatin1String("ERROR: ") + message.left(1024));
    prompter.error(
        QStringLiteral("Modul: %1 / Line: %2\nMsg:%3").arg(module).arg(line).arg(message),
        QStringLiteral("MFC-Error"));
}

void ReportFileError(Prompter& prompter, Log& log, const FileError& error, const QString& module,
                     int line) {
    ReportFileError(prompter, log, error.message(), module, line);
}

// Reads errno, so call it before another library call can change it.
QString GetLastErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno)) + QLatin1String("\n\r");
}

} // namespace wbq
