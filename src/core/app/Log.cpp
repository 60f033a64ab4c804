/*
 * Appends time-stamped lines to a file whose place is settled at the first call of path() and kept
 * from then on. The file is opened and closed for each line, and one mutex guards both the kept
 * path and the writing.
 */
#include "Log.h"

#include "Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wbq {

Log::Log(const QString& programPath, const QString& fallbackDir, const Clock& clock,
         bool besideProgram)
    : programPath_(programPath), fallbackDir_(fallbackDir), besideProgram_(besideProgram),
      clock_(clock) {}

QString Log::logPathFor(const QString& programPath) {
    QFileInfo info(programPath);
    // Lower case comes first, so that "WBQ.EXE" also loses its ending and gives "wbq.log".
    QString name = info.fileName().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return info.absoluteDir().filePath(name + QLatin1String(".log"));
}

QString Log::resolvePath() const {
    const QString besideProgram = logPathFor(programPath_);
    QFileInfo dir(QFileInfo(besideProgram).absolutePath());
    QFileInfo existing(besideProgram);
    // An existing log is judged by its own permission, a new one by the folder's. Without a
    // fallback folder the path beside the program is returned even when it is not writable, and
    // WriteLog() then returns false.
    const bool writable = existing.exists() ? existing.isWritable() : dir.isWritable();
    if ((besideProgram_ && writable) || fallbackDir_.isEmpty())
        return besideProgram;
    QDir().mkpath(fallbackDir_);
    return QDir(fallbackDir_).filePath(QFileInfo(besideProgram).fileName());
}

QString Log::path() const {
    std::lock_guard lock(mutex_);
    if (path_.isEmpty())
        path_ = resolvePath();
    return path_;
}

bool Log::WriteLog(const QString& message) {
    if (!trace_)
        return true;
    // path() takes the same mutex, which is not recursive, so it has to be called before the lock
    // below.
    const QString file = path();
    std::lock_guard lock(mutex_);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray line = (clock_.now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) +
                             QLatin1String(" - ") + message + QLatin1Char('\n'))
                                .toUtf8();
    return f.write(line) == line.size();
}

} // namespace wbq
