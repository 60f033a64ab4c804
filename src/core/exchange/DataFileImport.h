#pragma once

#include "data/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace wbq {

class Clock;
class Log;

// A source file that cannot be used; the message is the user's.
class ImportSourceRefused : public std::runtime_error {
public:
    ImportSourceRefused(QString message, QString title)
        : std::runtime_error("import source refused"), message_(std::move(message)),
          title_(std::move(title)) {}
    const QString& message() const { return message_; }
    const QString& title() const { return title_; }

private:
    QString message_;
    QString title_;
};

// One voucher of the source as read into the grid.
struct SourceVoucher {
    qint64 id = 0;
    QDate date;
    QString kindName;
    int income = 0;
    qint64 cents = 0; // signed: expenses below 0
    QString accountNumber;
    QString bankCode;
    QString remark;
    bool marked = false;
};

struct SourceKind {
    qint64 id = 0;
    QString name;
};

// Another data file, opened through a connection of its own and held
// exclusively while this object lives. Only read, never written.
class ImportSource {
public:
    // Opens path, checks its data-file version against targetVersion and
    // the password against the source's own. Throws ImportSourceRefused
    // (another version, a wrong password, no vouchers),
    // DataFileInUseError (the open file itself, or opened elsewhere) and
    // DbError.
    static std::unique_ptr<ImportSource> open(const QString& path, Log& log, const Clock& clock,
                                              int targetVersion, const QString& password);
    // Who the file at path belongs to, and whether it has a password to ask
    // for before open(); throws like open().
    struct Owner {
        QString clientName;
        bool hasPassword = false;
    };
    static Owner owner(const QString& path, Log& log, const Clock& clock);

    const QString& path() const { return path_; }
    QDate firstDate() const { return first_; }
    QDate lastDate() const { return last_; }
    const QList<SourceKind>& kinds() const { return kinds_; }

    // The vouchers booked from..to (kindId 0: every kind), newest first, then
    // by kind name. Rows whose values the open file could not hold (no
    // valid amount, a name against the rules, a date that booking refuses:
    // before 1900 or after today) are left out and counted.
    struct ReadResult {
        QList<SourceVoucher> rows;
        int leftOut = 0;
    };
    ReadResult read(const QDate& from, const QDate& to, qint64 kindId);
    // Its connection: the documents of the vouchers are read through it.
    Database& database() { return *db_; }

private:
    ImportSource(std::unique_ptr<Database> db, const Clock& clock)
        : db_(std::move(db)), clock_(clock) {}
    std::unique_ptr<Database> db_;
    const Clock& clock_;
    QString path_;
    QDate first_;
    QDate last_;
    QList<SourceKind> kinds_;
    int undated_ = 0; // vouchers whose date is no date
};

// Books vouchers of another data file into the open one. Kinds and accounts
// are matched by their upper-case name and number; missing ones are created
// with the remark "importiert am …".
class DataFileImporter {
public:
    // Fills the maps from the open file. Throws DbError.
    DataFileImporter(Database& target, const Clock& clock);

    // 0 when the open file has a kind of that name for the other direction
    // (the internal transfer kinds are -1 and -2).
    qint64 GetOrCreateKind(const QString& name, int income);
    qint64 GetOrCreateAccount(const QString& number, const QString& bankCode);

    struct Result {
        int imported = 0;
        int duplicates = 0;
        // rows left out: the open file's kind of that name goes the other way
        int otherDirection = 0;
        QStringList otherDirectionKinds;
        int documents = 0;        // documents linked to the imported vouchers
        int documentsLeftOut = 0; // documents of the source the checks refused
    };
    // Imports the marked rows in their order in one transaction: all of
    // them or none. A voucher of the same day, kind and amount already in
    // the open file before this run counts as a duplicate and is imported
    // only with 'withDuplicates'; the rows of the run are never duplicates of
    // each other. A row whose kind name is a kind of the other direction in
    // the open file is left out and counted. Throws DbError
    // after rolling back; kinds and accounts of the failed run are gone too.
    // With 'source', the documents of each imported voucher come along (one
    // the open file holds already is linked, not stored twice).
    Result import(const QList<SourceVoucher>& rows, bool withDuplicates,
                  ImportSource* source = nullptr);

    // What a result says about the rows left out for their direction; empty
    // when there are none.
    static QString OtherDirectionMessage(const Result& result);
    // What a result says about documents of the source the checks refused;
    // empty when there are none.
    static QString DocumentsMessage(const Result& result);

private:
    void fillMaps();
    QString importedRemark() const;

    Database& db_;
    const Clock& clock_;
    struct Kind {
        qint64 id = 0;
        int income = 0;
    };
    QHash<QString, Kind> kinds_;
    QHash<QString, qint64> accounts_;
    bool stale_ = true;
};

} // namespace wbq
