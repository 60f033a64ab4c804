#pragma once

#include <QString>
#include <mutex>

namespace wbq {

class Clock;

// The plain-text log of the program. Lines are written only while tracing is
// on; each reads "dd.mm.yyyy hh:mm:ss - message". Writes are serialised so a
// line is always written whole.
class Log {
public:
    // programPath: full path of the running program; the log lies beside it,
    // named after the program in lower case with ".log" (".exe" dropped).
    // fallbackDir: used when the program's folder is not writable, and
    // always when besideProgram is false (an installed program writes
    // nothing into the system's folders, not even as root).
    Log(const QString& programPath, const QString& fallbackDir, const Clock& clock,
        bool besideProgram = true);

    void setTrace(bool on) { trace_ = on; }
    bool trace() const { return trace_; }

    // Appends one line when tracing is on. Returns false only when the line
    // could not be written.
    bool WriteLog(const QString& message);

    // The file the log is (or would be) written to.
    QString path() const;

    static QString logPathFor(const QString& programPath);

private:
    QString resolvePath() const;

    QString programPath_;
    QString fallbackDir_;
    bool besideProgram_;
    const Clock& clock_;
    bool trace_ = false;
    mutable std::mutex mutex_;
    mutable QString path_;
};

} // namespace wbq
