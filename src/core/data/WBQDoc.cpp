#include "WBQDoc.h"

#include "app/ProcessSetup.h"

#include "../app/AppCore.h"
#include "../app/Prompter.h"
#include "Conversions.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "PasswordHash.h"
#include "Schema.h"
#include "UndoHistory.h"
#include "Upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <future>
#include <limits>
#include <thread>

namespace wbq {

namespace {

// Runs a reading on its own thread and waits for it when it goes out of scope.
class BackgroundReading {
public:
    // An empty function starts no thread. The thread keeps a reference to db, so the database must
    // outlive this object.
    BackgroundReading(Database& db, std::function<void(Database&)> reading) {
        if (reading)
            thread_ = std::thread([&db, reading = std::move(reading)] {
                // An exception that left the thread function would end the whole program through
                // std::terminate, so none may pass.
                try {
                    reading(db);
                } catch (...) {
                    // read again, and reported, when the window needs it
                }
            });
    }
    // Blocks until the reading is finished, so once the scope is left the caller has the database
    // to itself again.
    ~BackgroundReading() {
        if (thread_.joinable())
            thread_.join();
    }
    BackgroundReading(const BackgroundReading&) = delete;
    BackgroundReading& operator=(const BackgroundReading&) = delete;

private:
    std::thread thread_;
};

} // namespace

CWBQDoc::CWBQDoc(AppCore& app, Prompter& prompter, DocumentHooks& hooks)
    : app_(app), prompter_(prompter), hooks_(hooks) {}

CWBQDoc::~CWBQDoc() = default;

// When the opening fails, for instance because the logon was cancelled, the file just created
// stays on disk.
bool CWBQDoc::OnNewDocument(const QString& path) {
    if (!CreateDataFile(path))
        return false;
    return OpenDataFile(path);
}

bool CWBQDoc::CreateDataFile(const QString& path) {
    try {
        // The qualification is needed: inside the class the plain name finds this one-argument
        // member and hides the free function.
        wbq::CreateDataFile(path, app_.log(), app_.clock());
        return true;
    } catch (const DataFileInUseError& e) {
        prompter_.error(e.description());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
    } catch (const FileError& e) {
        WBQ_REPORT_FILE_ERROR(prompter_, app_.log(), e);
    }
    return false;
}

bool CWBQDoc::OpenDataFile(const QString& path) {
    // Defaults for a file that has no row for these settings; readIdValues overwrites them only
    // for rows it finds.
    showBudget_ = true;
    showHistory_ = false;
    try {
        if (runOpeningSequence(path))
            return true;
    } catch (const DataFileInUseError& e) {
        prompter_.error(e.description());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
    } catch (const std::exception& e) {
        prompter_.error(QString::fromLocal8Bit(e.what()));
    }
    // Reached after a refusal as well as after an exception. With the connection gone isOpen() is
    // false, and with the path empty a later OnCloseDocument makes no copy.
    db_.reset();
    path_.clear();
    return false;
}

bool CWBQDoc::runOpeningSequence(const QString& path) {
    db_ = Database::open(path, app_.log(), app_.clock());
    readIdValues();

    // Must come before the upgrade: UpgradeDataFile returns 0 for a version it does not know, and
    // that 0 would then be stored as the file's VERSION.
    if (version_ > schema::CurrentVersion) {
        prompter_.error(QStringLiteral("Version der Datenbasis ungültig !!!"));
        return false;
    }
    fileTitle_ = QFileInfo(path).fileName();

    // Asked before the upgrade, so a copy the user declines to open is not brought to a new
    // schema.
    if (!backupMark_.isEmpty()) {
        if (!prompter_.askYesNo(
                QStringLiteral("Bei dieser Datenbasis handelt es sich um eine Sicherungskopie!!!\n"
                               "Kopie vom: %1 / Mandt: %2\n\nDatenbasis dennoch öffnen?")
                    .arg(backupMark_, clientName_)))
            return false;
        // Answering no keeps the row, and the question above comes again at the next opening.
        if (prompter_.askYesNo(QStringLiteral("Sicherungseintrag zurücksetzen?"))) {
            db_->ExecSql(QStringLiteral("UPDATE IDVALUES SET IDVAL=NULL WHERE ID='BACKUP'"));
            backupMark_.clear();
        }
    }

    // If a step throws, the stored VERSION stays as it was, and the next opening starts from there
    // again.
    const int reached = UpgradeDataFile(*db_, version_);
    if (reached != version_) {
        setIdValue(QStringLiteral("VERSION"), QString::number(reached));
        version_ = reached;
        prompter_.information(QStringLiteral("Datenbasis aktualisiert..."));
    }

    path_ = path; // cleared again when the opening fails
    if (!logon())
        return false;

    // from here on the user's actions can be taken back, the due standing
    // orders first
    db_->history().setRecording(hooks_.keepsUndoHistory());

    hooks_.showDueStandingOrders(*this);
    return true;
}

void CWBQDoc::readIdValues() {
    // Stays 0 only when the table has no VERSION row; a row that is there gives at least 1.
    version_ = 0;
    Statement st = db_->ExecSql(QStringLiteral("SELECT * FROM IDVALUES"));
    for (; !st.eof(); st.moveNext()) {
        const QString id = VariantToString(st.value(QStringLiteral("ID")));
        const QString value = VariantToString(st.value(QStringLiteral("IDVAL")));
        bool ok = false;
        if (id == QLatin1String("MANDT")) {
            clientName_ = value;
        } else if (id == QLatin1String("PASSWORD")) {
            password_ = value;
        } else if (id == QLatin1String("BACKUP")) {
            backupMark_ = value;
        } else if (id == QLatin1String("VERSION")) {
            // a number beyond any version (too long for an int) is refused
            // like every version above the current one
            const QString digits = value.trimmed();
            // "99999999999" does not fit an int but is all digits, so it becomes the largest int
            // and is refused; "abc" and "-3" become 1 and are upgraded from the first version.
            const int v = digits.toInt(&ok);
            static const QRegularExpression allDigits(QStringLiteral("^\\+?\\d+$"));
            if (!ok && allDigits.match(digits).hasMatch())
                version_ = std::numeric_limits<int>::max();
            else
                version_ = ok && v > 0 ? v : 1;
        } else if (id == QLatin1String("SHOW_BUDGET")) {
            // The && makes toInt run before ok is read. "1" shows the pane; "0", an empty value or
            // text that is no number hides it.
            showBudget_ = value.trimmed().toInt(&ok) != 0 && ok;
        } else if (id == QLatin1String("SHOW_PROCESS")) {
            showHistory_ = value.trimmed().toInt(&ok) != 0 && ok;
        }
    }
}

bool CWBQDoc::logon() {
    // An empty client name marks a file before its first logon, which needs the dialog whatever
    // the option says. With a name and the option off, no password is asked for.
    if (!clientName_.isEmpty() && !app_.options().logOn)
        return true;

    // Declared outside the block so that it survives it: the block's end joins the reading thread
    // before anything below uses the database.
    std::optional<LogonInput> input;
    {
        // what the window shows first is read while the password is typed
        BackgroundReading reading(*db_, hooks_.readingDuringLogon());
        input = hooks_.logon({LogonRequest::Logon, clientName_, fileTitle_});
    }
    if (!input)
        return false;
    // The optional holds the complaint about the text; an empty one means the text is acceptable.
    if (const auto message = CheckPasswordText(input->password)) {
        prompter_.error(*message);
        return false;
    }

    if (clientName_.isEmpty()) {
        // First logon: the typed client name and password become the file's.
        const QString hash = HashPassword(input->password);
        {
            // Both rows go in together. A client name stored without its password would make the
            // next opening skip this first-logon branch.
            Transaction tx(*db_);
            setIdValue(QStringLiteral("MANDT"), input->clientName);
            setIdValue(QStringLiteral("PASSWORD"), hash);
            tx.commit();
        }
        // The members follow only after the commit, so a failed write leaves them unchanged. The
        // new hash then passes through the same check below as one read from the file.
        clientName_ = input->clientName;
        password_ = hash;
        if (!app_.options().noStartTip) {
            // An empty result leaves the option and the stored setting as they are.
            if (const auto noStartTip = hooks_.showStartTips()) {
                app_.options().noStartTip = *noStartTip;
                app_.settings().writeNoStartTip(*noStartTip);
            }
        }
        hooks_.showStandardKinds(*this);
    }

    // The check takes its memory for a moment: the cached pages of the file
    // and what the heap holds unused go back first, so the two do not add up.
    db_->releaseCachedPages();
    ReleaseUnusedMemory();
    // std::launch::async forces a thread of its own; a deferred check would not start before
    // get(). Both strings are captured by value, so the thread touches no member of the document.
    auto check = std::async(std::launch::async, [stored = password_, typed = input->password] {
        return VerifyPassword(stored, typed);
    });
    hooks_.whileCheckingPassword(*this); // the future waits for the check if this throws
    if (!check.get()) {
        prompter_.error(QStringLiteral("Passwort ungültig !!!"));
        return false;
    }
    // Only possible at this point, where the typed password is at hand and has just been verified.
    if (PasswordNeedsRehash(password_)) {
        // A password stored as typed by an older program, or hashed with
        // older parameters, is replaced by a hash with today's.
        password_ = HashPassword(input->password);
        setIdValue(QStringLiteral("PASSWORD"), password_);
    }
    return true;
}

bool CWBQDoc::CheckPassword(const QString& typed) const {
    return VerifyPassword(password_, typed);
}

// Updates first and inserts when no row was hit, so a setting the file has never held gets its row
// on first use. The two statements take their parameters in opposite order.
void CWBQDoc::setIdValue(const QString& id, const QVariant& value) {
    if (db_->execute(QStringLiteral("UPDATE IDVALUES SET IDVAL=? WHERE ID=?"), {value, id}) == 0)
        db_->ExecSql(QStringLiteral("INSERT INTO IDVALUES (ID, IDVAL) VALUES (?, ?)"), {id, value});
}

bool CWBQDoc::ChangePassword() {
    if (!db_)
        return false;
    const auto input = hooks_.logon({LogonRequest::ChangePassword, clientName_, fileTitle_});
    if (!input)
        return false;
    if (const auto message = CheckPasswordText(input->password)) {
        prompter_.error(*message);
        return false;
    }
    try {
        const QString hash = HashPassword(input->password);
        // Stored before the member changes: if the write throws, CheckPassword goes on comparing
        // with the old password, which is also what the file still holds.
        setIdValue(QStringLiteral("PASSWORD"), hash);
        password_ = hash;
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
        return false;
    }
    // nothing from before the new password is taken back with it
    const bool hadSteps = db_->history().canUndo() || db_->history().canRedo();
    // hadSteps has to be taken before this call, as afterwards there is nothing left to ask about.
    db_->history().clear();
    prompter_.information(
        hadSteps ? QStringLiteral("Passwort geändert...\n\nDie bisherigen Schritte können nicht "
                                  "mehr rückgängig gemacht werden.")
                 : QStringLiteral("Passwort geändert..."));
    return true;
}

std::optional<QString> CWBQDoc::Undo() {
    return takeStep(true);
}

std::optional<QString> CWBQDoc::Redo() {
    return takeStep(false);
}

// Shared by Undo (back is true) and Redo. An empty result stands both for nothing to do and for a
// failure already reported.
std::optional<QString> CWBQDoc::takeStep(bool back) {
    if (!db_)
        return std::nullopt;
    UndoHistory& history = db_->history();
    if (back ? !history.canUndo() : !history.canRedo())
        return std::nullopt;
    QString name;
    try {
        name = back ? history.undo() : history.redo();
    } catch (const UndoConflictError& e) {
        prompter_.error(e.description());
        // After a conflict the window is redrawn although no step was taken, so it shows what the
        // file now holds.
        hooks_.refresh(*this, RefreshAll);
        return std::nullopt;
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
        return std::nullopt;
    }
    hooks_.refresh(*this, RefreshAll);
    return name;
}

namespace {

struct DeletingStopped {};

} // namespace

bool CWBQDoc::DeleteAllVouchers(const DeleteProgress& progress) {
    if (!db_)
        return false;
    UndoHistory& history = db_->history();
    bool undoable = true;
    qint64 vouchers = 0;
    try {
        // the step's size, from what each voucher takes in it: a step too
        // large for the history would be dropped at once, so the question
        // must not promise it back, and it is not recorded at all (which
        // would hold every row in memory for nothing)
        // (the count from the running totals: a file too large even
        // without its remarks is told so without a pass over them)
        vouchers = db_->ExecSql(QStringLiteral("SELECT total(VOUCHERS) FROM VOUCHER_TOTALS"))
                       .value(0)
                       .toLongLong();
        undoable =
            !history.recording() ||
            (history.wouldKeep(vouchers * 80) &&
             history.wouldKeep(
                 db_->ExecSql(QStringLiteral("SELECT count(*) * 80 + "
                                             "total(length(CAST(REM AS BLOB))) FROM VOUCHER"))
                     .value(0)
                     .toLongLong()));
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
        return false;
    }
    if (!prompter_.askYesNo(
            undoable ? QStringLiteral("Wirklich ALLE Belege löschen?\n(Solange die Datenbasis "
                                      "geöffnet bleibt, holt Rückgängig (Strg+Z) sie zurück.)")
                     : QStringLiteral("Wirklich ALLE Belege löschen?\n(Es sind zu viele, um sie "
                                      "für Rückgängig (Strg+Z) aufzuheben: das Löschen lässt sich "
                                      "nicht zurücknehmen. Eine Sicherungskopie (Extras, "
                                      "Sicherung) bewahrt sie.)")))
        return false;
    // in portions, so that long work can say how far it is; one transaction,
    // so that stopping leaves every voucher
    const auto deleteAll = [this, &progress, vouchers] {
        Transaction tx(*db_);
        for (qint64 deleted = 0;;) {
            const int portion = db_->execute(
                QStringLiteral(
                    "DELETE FROM VOUCHER WHERE ID IN (SELECT ID FROM VOUCHER ORDER BY ID LIMIT ?)"),
                {DeletePortion});
            if (portion == 0)
                break;
            deleted += portion;
            if (progress && !progress(deleted, std::max(vouchers, deleted)))
                throw DeletingStopped{};
        }
        tx.commit();
    };
    try {
        if (undoable) {
            UndoStep step(*db_, QStringLiteral("Alle Belege gelöscht"));
            deleteAll();
        } else {
            // the steps before cannot be taken back over it either
            history.setRecording(false);
            const auto resume = qScopeGuard([&history] { history.setRecording(true); });
            deleteAll();
        }
    } catch (const DeletingStopped&) {
        hooks_.refresh(*this, RefreshAll);
        prompter_.information(
            QStringLiteral("Das Löschen wurde abgebrochen, es wurden keine Belege gelöscht."));
        return false;
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
        return false;
    }
    hooks_.refresh(*this, RefreshAll);
    prompter_.information(QStringLiteral("Alle Belege gelöscht..."));
    return true;
}

void CWBQDoc::OnCloseDocument(std::optional<PaneState> panes) {
    if (db_ && db_->isOpen()) {
        try {
            // A failure here is reported but does not stop the closing.
            if (panes) {
                setIdValue(QStringLiteral("SHOW_BUDGET"),
                           QString::number(panes->budgetShown ? 1 : 0));
                setIdValue(QStringLiteral("SHOW_PROCESS"),
                           QString::number(panes->historyShown ? 1 : 0));
            }
        } catch (const DbError& e) {
            WBQ_REPORT_COM_ERROR(prompter_, app_.log(), e);
        }
        db_->close();
    }
    // The connection goes before the copy is made, so the file is read with no connection of this
    // document still open on it.
    db_.reset();

    if (app_.options().sik && !path_.isEmpty())
        makeBackupCopy();
}

void CWBQDoc::DiscardDocument() {
    if (db_)
        db_->close();
    db_.reset();
    // An empty path keeps a later OnCloseDocument from making a copy.
    path_.clear();
}

QString CWBQDoc::backupCopyPath(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "haus.2024.dat" gives "haus.2024.sik". A dot in first place
    // does not count as one, so ".haus" gives ".haus.sik".
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QLatin1String(".sik"));
}

bool CWBQDoc::makeBackupCopy() const {
    const QString target = backupCopyPath(path_);
    // Copy beside the target first and replace the old copy in one step, so
    // there is always one complete copy.
    QString error;
    // Lying in the target's own directory, the temporary file can be renamed onto it without
    // crossing file systems. Unless auto-removal is switched off, it is deleted when this object
    // goes.
    QTemporaryFile temp(target + QLatin1String(".XXXXXX"));
    if (!temp.open()) {
        error = temp.errorString();
    } else {
        QFile source(path_);
        if (!source.open(QIODevice::ReadOnly)) {
            error = source.errorString();
        } else {
            // Copies in pieces of 1 MiB, so a large file is not held in memory whole; the first
            // error ends the loop.
            while (!source.atEnd() && error.isEmpty()) {
                const QByteArray chunk = source.read(1 << 20);
                if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                    error = source.errorString();
                else if (temp.write(chunk) != chunk.size())
                    error = temp.errorString();
            }
            // Written data may still sit in the buffer, so a full disk can show up only here. It
            // must be noticed before the old copy is replaced.
            if (error.isEmpty() && !temp.flush())
                error = temp.errorString();
        }
        temp.close();
        if (error.isEmpty()) {
            std::error_code ec;
            // Replaces an existing target, which QFile::rename refuses to do. The error_code
            // overload reports a failure without throwing.
            std::filesystem::rename(QFile::encodeName(temp.fileName()).toStdString(),
                                    QFile::encodeName(target).toStdString(), ec);
            if (ec)
                error = QString::fromLocal8Bit(ec.message().c_str());
            else
                temp.setAutoRemove(false);
        }
    }
    if (error.isEmpty())
        return true;
    prompter_.error(
        QStringLiteral("Erstellen der Sicherungskopie fehlgeschlagen !!!\n(%1)").arg(error));
    return false;
}

} // namespace wbq
