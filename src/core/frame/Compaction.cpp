#include "Compaction.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/OutputFile.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/SqlValues.h"
#include "navigation/SearchIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace wbq {

namespace {

bool failing(const CompactFault& fault, CompactStep step) {
    return fault && fault(step);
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
// exist or be empty), flushes and checks it. Removes it again on failure.
void writeCheckedCopy(Database& source, const QString& target, Log& log, const Clock& clock,
                      const CompactFault& fault, const CompactProgress& progress) {
    source.setProgress(progress);
    const Figures expected = figuresOf(source);
    try {
        if (failing(fault, CompactStep::Copy))
            throw FileError(
                QStringLiteral("Die Kopie \"%1\" kann nicht geschrieben werden.").arg(target));
        source.ExecSql(QStringLiteral("VACUUM INTO ?"), {target});
        if (!SyncPath(target, false))
            throw FileError(QStringLiteral("Die Kopie \"%1\" kann nicht gesichert werden: %2")
                                .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        auto copy = Database::open(target, log, clock);
        copy->setProgress(progress);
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
    // copies of the household's data: for the user's eyes only. Only a folder
    // made here gets the mode; one the user made or linked elsewhere (a
    // synced or shared folder) keeps the mode the user gave it.
    QDir().mkpath(AppCore::userDataDir());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw FileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden: %2")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    return folder;
}

QString BackupCopyName(const QString& path, const QDateTime& now) {
    QString name = QFileInfo(path).fileName();
    if (name.size() >= 4)
        name.chop(4); // ".wbq"
    return QStringLiteral("%1_%2Sik.wbq")
        .arg(name, now.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

namespace {

// The data file itself: links resolved, so that the file is compacted in its
// own folder and the link stays a link. A file with a second name (a hard
// link) is refused: replacing it would part the names.
QString dataFileItself(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw FileError(QStringLiteral("Die Datenbasis \"%1\" existiert nicht.").arg(path));
    const QString real = info.canonicalFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(real).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("\"%1\" ist keine gewöhnliche Datei.").arg(path));
    if (st.st_nlink > 1)
        throw FileError(QStringLiteral("Die Datenbasis \"%1\" hat mehrere Namen (harte "
                                       "Verknüpfung) und kann nicht ersetzt werden !!!")
                            .arg(path));
    return real;
}

// A hidden file of the program's beside 'path', private and empty, for a
// copy that is moved into place when complete.
QString hiddenFileBeside(const QString& path, const QString& folder) {
    QTemporaryFile temp(ProgramTempPattern(folder, QFileInfo(path).fileName()));
    if (!temp.open())
        throw FileError(QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: %2")
                            .arg(folder, temp.errorString()));
    temp.setAutoRemove(false);
    return temp.fileName();
}

// Removes what interrupted compactions of 'path' left beside it: the
// program's hidden copies and their journals, nothing else. Only while the
// data file is held, so that no other compaction of it is under way.
void removeStaleCopies(const QString& path) {
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (IsProgramTempOf(name, info.fileName()))
            folder.remove(name);
}

} // namespace

void CompactDataFile(const QString& given, Log& log, const Clock& clock, const CompactFault& fault,
                     const CompactProgress& progress) {
    const QString path = dataFileItself(given);
    const QFileInfo info(path);
    {
        auto db = Database::open(path, log, clock);
        removeStaleCopies(path);
        const QString target = hiddenFileBeside(path, info.absolutePath());
        writeCheckedCopy(*db, target, log, clock, fault, progress);
        QFile::setPermissions(target, QFile::permissions(path)); // a private file stays private
        // the working file stays held until the new one replaces it
        if (failing(fault, CompactStep::Replace) ||
            std::rename(QFile::encodeName(target).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            QFile::remove(target);
            throw FileError(QStringLiteral("Die Datenbasis \"%1\" kann nicht ersetzt werden: %2")
                                .arg(given, why));
        }
    }
    SyncPath(info.absolutePath(), true);
}

namespace {

// What an anonymised copy keeps: amounts, dates, directions and structure;
// every text a person wrote or that names a person, a bank or an account is
// replaced by its row's number or cleared.
QStringList anonymisingStatements() {
    return {
        QStringLiteral("UPDATE IDVALUES SET IDVAL='Anonym' WHERE ID='MANDT'"),
        QStringLiteral("UPDATE ACCOUNTS SET KTNR=CAST(ID AS TEXT), BLZ=NULL, REM=NULL"),
        QStringLiteral("UPDATE BUDGET SET SC=CAST(ID AS TEXT)"),
        QStringLiteral("UPDATE CRON SET CNAME=CAST(ID AS TEXT)"),
        QStringLiteral("UPDATE GRP SET GNAME=CAST(ID AS TEXT), REM=NULL"),
        QStringLiteral("UPDATE KIND SET KNAME=CAST(ID AS TEXT), REM=NULL, SYMBL=0"),
        QStringLiteral("UPDATE VOUCHER SET REM=NULL"),
        QStringLiteral("UPDATE IMPRULE SET RTEXT=CAST(ID AS TEXT)"),
        // the banks' references name real transactions
        QStringLiteral("UPDATE IMPREF SET REF=iif(REF='', '', 'R' || rowid)"),
        QStringLiteral("UPDATE ACCIBAN SET IBAN='I' || rowid"),
        // what the bank said of the accounts is no part of the bookings
        QStringLiteral("DELETE FROM BANKBAL"),
        QStringLiteral("DELETE FROM BANKROW"),
        // receipts name people, shops and doctors in every line
        QStringLiteral("DELETE FROM VOUCHERDOC"),
        QStringLiteral("DELETE FROM DOCUMENT"),
        QStringLiteral("DELETE FROM DOCUMENTDATA"),
    };
}

bool tableExists(Database& db, const QString& name) {
    return !db.ExecSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                       {name})
                .eof();
}

} // namespace

QString MakeBackupCopy(const QString& given, const QString& folder, Log& log, const Clock& clock,
                       const std::function<bool()>& anonymise, const CompactFault& fault,
                       const CompactProgress& progress) {
    CompactDataFile(given, log, clock, fault, progress);
    const QString path = dataFileItself(given);
    const QString copyPath = QDir(folder).filePath(BackupCopyName(path, clock.now()));
    if (QFileInfo::exists(copyPath))
        throw FileError(
            QStringLiteral("Die Sicherungskopie \"%1\" existiert bereits !!!").arg(copyPath));
    // written under a hidden name and given its own only when complete: a
    // failed or refused anonymisation leaves no copy
    const QString temp = hiddenFileBeside(copyPath, folder);
    try {
        {
            auto db = Database::open(path, log, clock);
            writeCheckedCopy(*db, temp, log, clock, fault, progress);
        }
        // the mark and the anonymisation on the copy's own connection
        auto copy = Database::open(temp, log, clock);
        copy->setProgress(progress);
        copy->ExecSql(QStringLiteral("UPDATE IDVALUES SET IDVAL=? WHERE ID='BACKUP'"),
                      {clock.now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))});
        if (anonymise && anonymise()) {
            {
                Transaction tx(*copy);
                for (const QString& sql : anonymisingStatements())
                    if (tableExists(*copy, sql.startsWith(QLatin1String("DELETE FROM "))
                                               ? sql.section(QLatin1Char(' '), 2, 2)
                                               : sql.section(QLatin1Char(' '), 1, 1)))
                        copy->ExecSql(sql); // files before the rules table have none
                // the index of the remarks still holds pieces of the old ones
                if (tableExists(*copy, QStringLiteral("VOUCHER_SEARCH")))
                    RebuildSearchIndex(*copy);
                tx.commit();
            }
            // the replaced texts must not stay in the file's free pages
            copy->ExecSql(QStringLiteral("VACUUM"));
        }
        copy->close();
        copy.reset();
        QFile::setPermissions(temp, QFile::permissions(path));
        if (!SyncPath(temp, false) || std::rename(QFile::encodeName(temp).constData(),
                                                  QFile::encodeName(copyPath).constData()) != 0)
            throw FileError(QStringLiteral("Die Sicherungskopie \"%1\" kann nicht angelegt "
                                           "werden: %2")
                                .arg(copyPath, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QLatin1String("-journal"));
        throw;
    }
    SyncPath(folder, true);
    return copyPath;
}

} // namespace wbq
