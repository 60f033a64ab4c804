#include "Compaction.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/SqlValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace wbq {

namespace {

bool failing(const CompactFault& fault, CompactStep step) {
    return fault && fault(step);
}

// Flushes a file (or a folder's entries) to the disk.
bool syncPath(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct Figures {
    QString version;
    long vouchers = 0;
};

Figures figuresOf(Database& db) {
    return {GetSqlValue(db, QStringLiteral("IDVAL"), QStringLiteral("IDVALUES"),
                        QStringLiteral("ID='VERSION'"))
                .toString(),
            GetSqlCount(db, QStringLiteral("*"), QStringLiteral("VOUCHER"), {})};
}

// Writes the compacted copy of an open data file to 'target' (which must not
// exist), flushes and checks it. Removes it again on failure.
void writeCheckedCopy(Database& source, const QString& target, Log& log, const Clock& clock,
                      const CompactFault& fault) {
    const Figures expected = figuresOf(source);
    try {
        if (failing(fault, CompactStep::Copy))
            throw FileError(
                QStringLiteral("Die Kopie \"%1\" kann nicht geschrieben werden.").arg(target));
        source.ExecSql(QStringLiteral("VACUUM INTO ?"), {target});
        if (!syncPath(target, false))
            throw FileError(QStringLiteral("Die Kopie \"%1\" kann nicht gesichert werden: %2")
                                .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        auto copy = Database::open(target, log, clock);
        const QString integrity =
            copy->ExecSql(QStringLiteral("PRAGMA integrity_check")).value(0).toString();
        const Figures found = figuresOf(*copy);
        copy->close();
        if (failing(fault, CompactStep::Check) || integrity != QLatin1String("ok") ||
            found.version != expected.version || found.vouchers != expected.vouchers)
            throw FileError(
                QStringLiteral("Die Kopie \"%1\" ist fehlerhaft (%2, %3 Belege statt %4) "
                               "und wurde verworfen.")
                    .arg(target, integrity)
                    .arg(found.vouchers)
                    .arg(expected.vouchers));
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

} // namespace

QString BackupFolder() {
    const QString folder = AppCore::userDataDir() + QLatin1String("/Sicherungen");
    QDir().mkpath(folder);
    return folder;
}

QString BackupCopyName(const QString& path, const QDateTime& now) {
    QString name = QFileInfo(path).fileName();
    if (name.size() >= 4)
        name.chop(4); // ".wbq"
    return QStringLiteral("%1_%2Sik.wbq")
        .arg(name, now.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

void CompactDataFile(const QString& path, Log& log, const Clock& clock, const CompactFault& fault) {
    const QFileInfo info(path);
    QTemporaryFile temp(
        info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temp.open())
        throw FileError(QStringLiteral("Im Ordner von \"%1\" kann keine Datei angelegt werden: %2")
                            .arg(path, temp.errorString()));
    const QString target = temp.fileName();
    temp.close();
    temp.remove(); // VACUUM INTO wants a name that does not exist yet
    {
        auto db = Database::open(path, log, clock);
        writeCheckedCopy(*db, target, log, clock, fault);
        QFile::setPermissions(target, QFile::permissions(path)); // a private file stays private
        // the working file stays held until the new one replaces it
        if (failing(fault, CompactStep::Replace) ||
            std::rename(QFile::encodeName(target).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(target);
            throw FileError(QStringLiteral("Die Datenbasis \"%1\" kann nicht ersetzt werden: %2")
                                .arg(path, why));
        }
    }
    syncPath(info.absolutePath(), true);
}

QString MakeBackupCopy(const QString& path, const QString& folder, Log& log, const Clock& clock,
                       const std::function<bool()>& anonymise, const CompactFault& fault) {
    CompactDataFile(path, log, clock, fault);
    const QString copyPath = QDir(folder).filePath(BackupCopyName(path, clock.now()));
    if (QFileInfo::exists(copyPath))
        throw FileError(
            QStringLiteral("Die Sicherungskopie \"%1\" existiert bereits !!!").arg(copyPath));
    {
        auto db = Database::open(path, log, clock);
        writeCheckedCopy(*db, copyPath, log, clock, fault);
    }
    // the mark and the anonymisation on the copy's own connection
    auto copy = Database::open(copyPath, log, clock);
    copy->ExecSql(QStringLiteral("UPDATE IDVALUES SET IDVAL=? WHERE ID='BACKUP'"),
                  {clock.now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))});
    if (anonymise && anonymise()) {
        Transaction tx(*copy);
        for (const char* sql :
             {"UPDATE ACCOUNTS SET KTNR=CAST(ID AS TEXT)", "UPDATE BUDGET SET SC=CAST(ID AS TEXT)",
              "UPDATE CRON SET CNAME=CAST(ID AS TEXT)", "UPDATE GRP SET GNAME=CAST(ID AS TEXT)",
              "UPDATE KIND SET KNAME=CAST(ID AS TEXT), REM=NULL, SYMBL=0",
              "UPDATE VOUCHER SET REM=NULL"})
            copy->ExecSql(QString::fromLatin1(sql));
        tx.commit();
    }
    copy->close();
    return copyPath;
}

} // namespace wbq
