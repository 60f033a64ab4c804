#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct sqlite3;
struct sqlite3_session;

namespace wbq {

class Database;

// The steps the user can take back in the open data file, and those taken
// back that can be taken again. Each step holds the rows one action changed,
// as SQLite's session extension records them (a changeset): undoing applies
// it inverted, redoing applies it as recorded. The history lives in memory
// with its connection; it is off until the document turns it on, so the
// command-line program records nothing.
class UndoHistory {
public:
    static constexpr int MaxSteps = 100;
    static constexpr qint64 MaxBytes = 64LL * 1024 * 1024;

    explicit UndoHistory(Database& db);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Whether actions are recorded; turning it off also clears the history.
    void setRecording(bool on);
    bool recording() const { return recording_; }

    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }
    // The name of the step the next undo or redo takes ("Beleg gebucht").
    QString undoName() const;
    QString redoName() const;
    int undoCount() const { return int(undo_.size()); }
    qint64 bytes() const { return bytes_; }

    // Takes the last step back in one transaction and returns its name.
    // Throws UndoConflictError, and changes nothing, when a row of the step
    // was changed since in a way the history does not know; DbError else.
    QString undo();
    // Takes the last step taken back again.
    QString redo();

    // Forgets every step (the file was rewritten, its password changed ...).
    void clear();
    // Whether a step of about this many bytes would be kept: a larger one
    // is dropped as soon as it is recorded.
    bool wouldKeep(qint64 bytes) const { return bytes <= maxBytes_; }

    // Told after every change of what can be undone or redone.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // Smaller limits for tests of dropping the oldest steps.
    void setLimits(int maxSteps, qint64 maxBytes);

private:
    friend class UndoStep;
    struct Step {
        QString name;
        QByteArray changeset;
    };
    // The session of the step being recorded, or null when none is.
    sqlite3_session* begin();
    void finish(sqlite3_session* session, const QString& name, bool keep);
    void apply(const QByteArray& changeset);
    void trim();
    void notify();

    Database& db_;
    bool recording_ = false;
    sqlite3_session* active_ = nullptr;
    class UndoStep* outer_ = nullptr; // the step that owns active_
    QList<Step> undo_;
    QList<Step> redo_;
    qint64 bytes_ = 0;
    int maxSteps_ = MaxSteps;
    qint64 maxBytes_ = MaxBytes;
    std::function<void()> changed_;
};

// One action of the user, recorded as one step while it is in scope: every
// row the program changes meanwhile, in the tables of the household's data,
// belongs to it. A step within another adds its rows to the outer one. The
// step is kept when the scope ends normally and something changed; leaving
// by an exception, or after discard(), keeps nothing (a rolled-back
// transaction has changed nothing anyway).
class UndoStep {
public:
    UndoStep(Database& db, QString name);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // The name when it depends on the outcome ("12 Belege importiert"). A
    // step begun without a name takes it from the steps within it: the
    // first one's name, or the last one set by setName.
    void setName(const QString& name);
    void discard() { keep_ = false; }

private:
    UndoHistory* history_;
    sqlite3_session* session_ = nullptr; // only the outermost step has one
    QString name_;
    bool nameFromInner_ = false; // begun without a name: the inner steps give it
    bool keep_ = true;
    int exceptions_;
};

// "1 Beleg importiert", "12 Belege importiert".
QString ImportedStepName(int vouchers);

// A step could not be taken back (or again): one of its rows has changed
// since.
class UndoConflictError : public DbError {
public:
    explicit UndoConflictError(const QString& message);
};

} // namespace wbq
