// the session extension's declarations in sqlite3.h
#define SQLITE_ENABLE_SESSION 1
// Both macros have to be defined before anything includes sqlite3.h, which hides the session and
// preupdate declarations without them.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "UndoHistory.h"

#include "../app/Log.h"
#include "Database.h"

#include <QHash>
#include <exception>
#include <sqlite3.h>

namespace wbq {

namespace {

// The tables of the household's data, rows that refer to others first: a
// step's rows are applied table by table in this order, so taking back an
// import removes the bank references before their vouchers (whose deletion
// would remove them too). The totals kept by triggers are not recorded: the
// triggers keep them when the vouchers are applied. IDVALUES holds the
// file's own settings (version, client, password), which no step changes.
// A document's bytes and row come before its links, whose deletion would
// remove them too.
constexpr const char* RecordedTables[] = {
    "DOCUMENTDATA", "DOCUMENT",   "VOUCHERDOC", "IMPREF", "ACCIBAN", "BANKBAL",
    "BANKROW",      "ACCSTART",   "GRP2KIND",   "BUDGET", "CRON",    "IMP",
    "IMPRULE",      "VOUCHERTAX", "VOUCHER",    "KIND",   "GRP",     "ACCOUNTS"};

// Gives the German noun phrase, with its article, that fills the %2 of the messages in undo() and
// redo(): VOUCHER becomes "ein Beleg wurde seither geändert". An unlisted or empty table name
// falls back to "ein Datensatz", so a table added to RecordedTables still yields a readable
// sentence.
QString tableNoun(const QString& table) {
    static const QHash<QString, QString> nouns = {
        {QStringLiteral("VOUCHER"), QStringLiteral("ein Beleg")},
        {QStringLiteral("KIND"), QStringLiteral("eine Belegart")},
        {QStringLiteral("ACCOUNTS"), QStringLiteral("ein Konto")},
        {QStringLiteral("GRP"), QStringLiteral("eine Gruppe")},
        {QStringLiteral("GRP2KIND"), QStringLiteral("eine Zuordnung von Belegarten")},
        {QStringLiteral("CRON"), QStringLiteral("ein Dauerauftrag")},
        {QStringLiteral("BUDGET"), QStringLiteral("ein Budget")},
        {QStringLiteral("IMPRULE"), QStringLiteral("eine Importregel")},
        {QStringLiteral("IMP"), QStringLiteral("eine Importeinstellung")},
        {QStringLiteral("IMPREF"), QStringLiteral("eine Bankreferenz")},
        {QStringLiteral("ACCIBAN"), QStringLiteral("eine IBAN eines Kontos")},
        {QStringLiteral("BANKBAL"), QStringLiteral("ein Kontostand der Bank")},
        {QStringLiteral("BANKROW"), QStringLiteral("ein Umsatz der Bank")},
        {QStringLiteral("ACCSTART"), QStringLiteral("ein Anfangsbestand")},
        {QStringLiteral("VOUCHERTAX"), QStringLiteral("ein Arbeitskostenanteil")},
        {QStringLiteral("DOCUMENT"), QStringLiteral("ein Dokument")},
        {QStringLiteral("DOCUMENTDATA"), QStringLiteral("ein Dokument")},
        {QStringLiteral("VOUCHERDOC"), QStringLiteral("eine Zuordnung eines Dokuments")},
    };
    return nouns.value(table, QStringLiteral("ein Datensatz"));
}

struct ApplyContext {
    QString conflictTable; // the first table where a row did not fit
};

// SQLite calls this when a row of the changeset does not fit the database. It notes the table for
// the message and aborts, never skipping or overwriting the row, because a step is applied whole
// or not at all.
int onConflict(void* context, int, sqlite3_changeset_iter* it) {
    auto* c = static_cast<ApplyContext*>(context);
    const char* table = nullptr;
    int columns = 0;
    int op = 0;
    if (c->conflictTable.isEmpty() &&
        sqlite3changeset_op(it, &table, &columns, &op, nullptr) == SQLITE_OK && table)
        c->conflictTable = QString::fromUtf8(table);
    return SQLITE_CHANGESET_ABORT;
}

} // namespace

// The message that apply() passes here is only the noun from tableNoun(); undo() and redo() catch
// that error and throw a new one with the full sentence.
UndoConflictError::UndoConflictError(const QString& message) : DbError(SQLITE_ABORT, message) {}

UndoHistory::UndoHistory(Database& db) : db_(db) {}

UndoHistory::~UndoHistory() {
    // A session still recording is deleted here because SQLite wants its sessions gone before
    // their connection closes.
    if (active_)
        sqlite3session_delete(active_);
}

void UndoHistory::setRecording(bool on) {
    recording_ = on;
    if (!on)
        clear();
}

QString UndoHistory::undoName() const {
    return undo_.isEmpty() ? QString() : undo_.constLast().name;
}

QString UndoHistory::redoName() const {
    return redo_.isEmpty() ? QString() : redo_.constLast().name;
}

void UndoHistory::clear() {
    // Remembered before the lists are emptied, so that clearing an empty history does not call the
    // handler.
    const bool had = !undo_.isEmpty() || !redo_.isEmpty();
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    if (had)
        notify();
}

void UndoHistory::setLimits(int maxSteps, qint64 maxBytes) {
    maxSteps_ = maxSteps;
    maxBytes_ = maxBytes;
    trim();
}

// Starts recording and returns the session, or null when recording is off, the file is closed, or
// a step is already being recorded. In that last case the running session picks up the inner
// step's rows too.
sqlite3_session* UndoHistory::begin() {
    if (!recording_ || active_ || !db_.isOpen())
        return nullptr;
    sqlite3_session* session = nullptr;
    // an action that cannot be recorded ends the history: what came before
    // it may not be taken back over it
    if (sqlite3session_create(db_.handle(), "main", &session) != SQLITE_OK) {
        db_.log().WriteLog(QStringLiteral("INFO: Schritt wird nicht aufgezeichnet..."));
        clear();
        return nullptr;
    }
    for (const char* table : RecordedTables) {
        if (sqlite3session_attach(session, table) != SQLITE_OK) {
            // A session that watches only some of the tables would record an incomplete step, so
            // it is thrown away rather than used.
            sqlite3session_delete(session);
            db_.log().WriteLog(QStringLiteral("INFO: Schritt wird nicht aufgezeichnet..."));
            clear();
            return nullptr;
        }
    }
    active_ = session;
    return session;
}

// Ends the recording and, with keep, turns the session into a new undo step. Without keep, both
// lists stay as they were, including what can be redone.
void UndoHistory::finish(sqlite3_session* session, const QString& name, bool keep) {
    // Reset first, since undo() and redo() refuse to work while a session is active.
    active_ = nullptr;
    QByteArray changeset;
    if (keep && db_.isOpen()) {
        int size = 0;
        void* data = nullptr;
        const bool recorded = sqlite3session_changeset(session, &size, &data) == SQLITE_OK;
        if (recorded && size > 0)
            changeset = QByteArray(static_cast<const char*>(data), size);
        // The buffer belongs to SQLite and has been copied by now; freeing null after a failure
        // does no harm.
        sqlite3_free(data);
        if (!recorded) {
            // a change the history cannot take back: the steps before it
            // may not be taken back either
            sqlite3session_delete(session);
            db_.log().WriteLog(QStringLiteral("INFO: Schritt wird nicht aufgezeichnet..."));
            clear();
            return;
        }
    }
    sqlite3session_delete(session);
    if (changeset.isEmpty())
        return; // nothing changed, or the action was taken back
    // A new action ends the redo branch, whose changesets were recorded against a state that no
    // longer exists.
    redo_.clear();
    // undo() and redo() only move a step between the lists and leave bytes_ alone, so it may still
    // include the redo steps just dropped. It is therefore counted again from undo_.
    bytes_ = 0;
    for (const Step& s : std::as_const(undo_))
        bytes_ += s.changeset.size();
    undo_.append({name, changeset});
    bytes_ += changeset.size();
    trim();
    notify();
}

void UndoHistory::trim() {
    // Drops the oldest steps first until both limits hold. With the limit of 100 steps, the 101st
    // pushes out the first. A single step larger than maxBytes_ pushes out the older ones and then
    // itself, leaving the list empty and bytes_ at 0.
    while (!undo_.isEmpty() && (undo_.size() > maxSteps_ || bytes_ > maxBytes_)) {
        bytes_ -= undo_.constFirst().changeset.size();
        undo_.removeFirst();
    }
}

void UndoHistory::apply(const QByteArray& changeset) {
    ApplyContext context;
    Transaction tx(db_);
    // The null argument is the table filter, so no table of the changeset is left out. The
    // const_cast only satisfies the C signature.
    const int rc = sqlite3changeset_apply(db_.handle(), int(changeset.size()),
                                          const_cast<char*>(changeset.constData()), nullptr,
                                          onConflict, &context);
    // A conflict gets its own error type because the callers clear the history for it. Other
    // database errors pass through them and leave both lists unchanged.
    if (rc == SQLITE_ABORT || !context.conflictTable.isEmpty())
        throw UndoConflictError(tableNoun(context.conflictTable));
    if (rc != SQLITE_OK)
        throw DbError(sqlite3_extended_errcode(db_.handle()),
                      QString::fromUtf8(sqlite3_errmsg(db_.handle())));
    tx.commit();
}

QString UndoHistory::undo() {
    if (undo_.isEmpty() || active_)
        return {};
    // A copy, not a reference: clear() in the handler below empties the list while the name is
    // still needed for the message.
    const Step step = undo_.constLast();
    int size = 0;
    void* inverted = nullptr;
    // Inverting turns inserts into deletes, deletes into inserts, and swaps the old and new values
    // of updates.
    if (sqlite3changeset_invert(int(step.changeset.size()), step.changeset.constData(), &size,
                                &inverted) != SQLITE_OK)
        throw DbError(SQLITE_NOMEM, QStringLiteral("Der Schritt kann nicht umgekehrt werden."));
    const QByteArray back(static_cast<const char*>(inverted), size);
    sqlite3_free(inverted);
    try {
        apply(back);
    } catch (const UndoConflictError& e) {
        // the steps before it may build on it: none of them is taken back now
        clear();
        throw UndoConflictError(
            QStringLiteral("\"%1\" kann nicht rückgängig gemacht werden: %2 wurde seither "
                           "geändert.\nDie Datenbasis bleibt unverändert; die früheren Schritte "
                           "können nicht mehr rückgängig gemacht werden.")
                .arg(step.name, e.description()));
    }
    // Reached only after apply() has committed, so the lists move on together with the data.
    undo_.removeLast();
    redo_.append(step);
    notify();
    return step.name;
}

QString UndoHistory::redo() {
    if (redo_.isEmpty() || active_)
        return {};
    const Step step = redo_.constLast();
    try {
        // The step is kept as it was first recorded, so it is applied here without inverting.
        apply(step.changeset);
    } catch (const UndoConflictError& e) {
        // Drops the undo steps as well as the redo steps.
        clear();
        throw UndoConflictError(
            QStringLiteral("\"%1\" kann nicht wiederholt werden: %2 wurde seither "
                           "geändert.\nDie Datenbasis bleibt unverändert.")
                .arg(step.name, e.description()));
    }
    redo_.removeLast();
    undo_.append(step);
    notify();
    return step.name;
}

QString ImportedStepName(int vouchers) {
    return vouchers == 1 ? QStringLiteral("1 Beleg importiert")
                         : QStringLiteral("%1 Belege importiert").arg(vouchers);
}

void UndoHistory::notify() {
    if (changed_)
        changed_();
}

// The number of exceptions in flight is stored so the destructor can tell whether a new one is
// leaving this scope. A step begun during unwinding starts at 1 and is kept if it also ends at 1;
// one that starts at 0 and ends at 1 is not.
UndoStep::UndoStep(Database& db, QString name)
    : history_(&db.history()), name_(std::move(name)), exceptions_(std::uncaught_exceptions()) {
    // Null for an inner step, which then only offers its name to a nameless outer step, and only
    // while that has none yet.
    session_ = history_->begin();
    if (session_) {
        history_->outer_ = this;
        nameFromInner_ = name_.isEmpty();
    } else if (history_->outer_ && history_->outer_->nameFromInner_ &&
               history_->outer_->name_.isEmpty()) {
        history_->outer_->name_ = name_;
    }
}

UndoStep::~UndoStep() {
    // An inner step ends here, so its discard() has no effect: its rows stay with the outer step,
    // which alone decides whether they are kept.
    if (!session_)
        return;
    history_->outer_ = nullptr;
    const bool keep = keep_ && std::uncaught_exceptions() == exceptions_;
    history_->finish(session_, name_, keep);
}

void UndoStep::setName(const QString& name) {
    if (session_) {
        name_ = name;
        // From now on the steps within can no longer change the name.
        nameFromInner_ = false;
    } else if (history_->outer_ && history_->outer_->nameFromInner_) {
        // Unlike the constructor, this replaces a name already taken from an inner step.
        history_->outer_->name_ = name;
    }
}

} // namespace wbq
