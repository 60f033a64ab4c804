#pragma once

#include "Database.h"
#include "DocumentHooks.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace wbq {

class AppCore;
class Prompter;

// One open data file: owns its connection from opening to closing and runs
// the opening sequence, the password change, deleting all vouchers and
// closing. Questions go through the Prompter, dialogs through the hooks.
class CWBQDoc {
public:
    CWBQDoc(AppCore& app, Prompter& prompter, DocumentHooks& hooks);
    ~CWBQDoc();
    CWBQDoc(const CWBQDoc&) = delete;
    CWBQDoc& operator=(const CWBQDoc&) = delete;

    // Creates a data file at path and opens it (first logon included).
    bool OnNewDocument(const QString& path);
    // Writes a new data file; reports a failure and returns false.
    bool CreateDataFile(const QString& path);
    // The opening sequence: settings of the file, version check, backup-copy
    // question, upgrade, logon, first-use steps, due standing orders.
    bool OpenDataFile(const QString& path);

    // "Passwort ändern": the logon dialog in its second mode, then the new hash.
    bool ChangePassword();
    // Told while "Alle Löschen" goes on, after each portion: the vouchers
    // deleted so far, of how many; false stops it, nothing deleted.
    using DeleteProgress = std::function<bool(qint64 deleted, qint64 all)>;
    static inline int DeletePortion = 20000; // (smaller in tests)
    // "Alle Löschen": every voucher, after the question; in one transaction,
    // told to 'progress' (when given) every DeletePortion vouchers. False
    // when not asked for, stopped (said so) or failed (reported).
    bool DeleteAllVouchers(const DeleteProgress& progress = {});
    // "Rückgängig" / "Wiederholen": the last step taken back or taken again,
    // the window redrawn. Returns the step's name, or nullopt when there was
    // none or it failed (reported).
    std::optional<QString> Undo();
    std::optional<QString> Redo();
    // Checks a password against the stored one (case-sensitive).
    bool CheckPassword(const QString& typed) const;

    struct PaneState {
        bool budgetShown = true;
        bool historyShown = true;
    };
    // Stores the pane visibility (when the document still has its list,
    // panes given), closes the connection and makes the ".sik" copy when
    // that option is on.
    void OnCloseDocument(std::optional<PaneState> panes);
    // Closes a document whose opening failed after the file was opened:
    // nothing is stored and no ".sik" copy is made.
    void DiscardDocument();

    bool isOpen() const { return db_ != nullptr; }
    Database* connection() const { return db_.get(); }
    AppCore& app() const { return app_; }
    Prompter& prompter() const { return prompter_; }

    int version() const { return version_; }
    const QString& clientName() const { return clientName_; }
    const QString& backupMark() const { return backupMark_; }
    const QString& fileTitle() const { return fileTitle_; }
    const QString& path() const { return path_; }
    bool showBudget() const { return showBudget_; }
    bool showHistory() const { return showHistory_; }

    // The ".sik" copy's path: the file name's extension replaced by ".sik"
    // (appended when the name has none).
    static QString backupCopyPath(const QString& path);

private:
    bool runOpeningSequence(const QString& path);
    void readIdValues();
    bool logon();
    void setIdValue(const QString& id, const QVariant& value);
    bool makeBackupCopy() const;
    std::optional<QString> takeStep(bool back);

    AppCore& app_;
    Prompter& prompter_;
    DocumentHooks& hooks_;
    std::unique_ptr<Database> db_;
    int version_ = 0;
    QString password_;
    QString clientName_;
    QString backupMark_;
    QString fileTitle_;
    QString path_;
    bool showBudget_ = true;
    bool showHistory_ = false;
};

} // namespace wbq
