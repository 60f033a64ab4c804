#include "Database.h"

#include "../app/Clock.h"
#include "../app/Log.h"
#include "DbError.h"
#include "DbValues.h"
#include "SqlFunctions.h"
#include "UndoHistory.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>
#include <sys/stat.h>

namespace wbq {

namespace {

[[noreturn]] void throwLastError(sqlite3* db, const QString& sql = {}) {
    throw DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), sql);
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& v, const QString& sql) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt, index, sqlite3_int64(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(stmt, index, toDbDateTime(v.toDateTime()).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_text(stmt, index, toDbDateTime(v.toDate()).toUtf8().constData(), -1,
                                   SQLITE_TRANSIENT);
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throwLastError(db, sql);
}

[[noreturn]] void throwNotADatabase(const QString& path) {
    throw DbError(SQLITE_NOTADB,
                  QStringLiteral("Die Datei \"%1\" ist keine Datenbasis.").arg(path));
}

// Looks at a file before SQLite touches it: SQLite takes an empty or
// half-written file for a new database and would write a first page into it
// when the exclusive lock is taken. Such a file is refused unchanged.
void checkIsDatabaseFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return; // SQLite reports the missing file
    // a folder, a device or a pipe is no data file (a pipe would block the read)
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throwNotADatabase(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // SQLite reports why it cannot be read
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = file.read(100);
    // a database has at least one page of 512 bytes or more, and its header
    if (file.size() < 512 || header.size() < 100 || !header.startsWith(magic))
        throwNotADatabase(path);
}

bool isIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

Database::Database(QString path, Log& log)
    : path_(std::move(path)), log_(log), history_(std::make_unique<UndoHistory>(*this)) {}

Database::~Database() {
    close();
}

std::unique_ptr<Database> Database::open(const QString& path, Log& log, const Clock& clock,
                                         OpenMode mode) {
    if (mode == OpenMode::Existing)
        checkIsDatabaseFile(path);
    std::unique_ptr<Database> db(new Database(path, log));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = db->db_ ? sqlite3_extended_errcode(db->db_) : rc;
        const QString msg =
            QStringLiteral("Die Datenbasis \"%1\" kann nicht geöffnet werden.").arg(path);
        db->close();
        throw DbError(code, msg);
    }
    sqlite3_extended_result_codes(db->db_, 1);
    // A rolled-back transaction takes its rows back without lowering the
    // count of changes: what was remembered meanwhile is forgotten.
    sqlite3_rollback_hook(
        db->db_, [](void* self) { static_cast<Database*>(self)->memo_.clear(); }, db.get());
    db->functions_ = std::make_unique<SqlFunctions>(db->db_, clock);

    // Hold the file exclusively until the connection closes: the exclusive
    // lock taken by this empty write transaction is kept in this locking mode.
    // No busy timeout: a second opener fails at once.
    char* err = nullptr;
    if (sqlite3_exec(db->db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, &err) !=
        SQLITE_OK) {
        sqlite3_free(err);
        throwLastError(db->db_);
    }
    if (sqlite3_exec(db->db_, "BEGIN EXCLUSIVE", nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        const int code = sqlite3_errcode(db->db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DataFileInUseError(path);
        if (code == SQLITE_NOTADB)
            throw DbError(sqlite3_extended_errcode(db->db_),
                          QStringLiteral("Die Datei \"%1\" ist keine Datenbasis.").arg(path));
        throwLastError(db->db_);
    }
    if (sqlite3_exec(db->db_, "COMMIT", nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        throwLastError(db->db_);
    }
    // The lock is only taken on first access of the file; read the schema now
    // so that a file that is no database fails here.
    if (sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) !=
        SQLITE_OK) {
        sqlite3_free(err);
        if (sqlite3_errcode(db->db_) == SQLITE_NOTADB)
            throw DbError(sqlite3_extended_errcode(db->db_),
                          QStringLiteral("Die Datei \"%1\" ist keine Datenbasis.").arg(path));
        throwLastError(db->db_);
    }
    // The file is this connection's alone: up to 8 MiB of its pages stay in
    // memory instead of being read again (only what is read takes room).
    db->setCachedKib(CachedKib);
    return db;
}

void Database::setCachedKib(int kib) {
    if (!db_)
        return; // closed: no cache to size
    char* err = nullptr;
    const QByteArray sql = "PRAGMA cache_size=-" + QByteArray::number(kib);
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        throwLastError(db_);
    }
}

void Database::forgetIfChanged() {
    // every row inserted, changed or deleted (also when rolled back) counts
    const qint64 changes = sqlite3_total_changes64(db_);
    if (changes != memoChanges_) {
        memo_.clear();
        memoChanges_ = changes;
    }
}

const std::any* Database::remembered(const QString& key) {
    if (!db_)
        return nullptr;
    forgetIfChanged();
    const auto it = memo_.constFind(key);
    return it == memo_.constEnd() ? nullptr : &*it;
}

void Database::remember(const QString& key, std::any value) {
    if (!db_)
        return;
    forgetIfChanged();
    memo_.insert(key, std::move(value));
}

void Database::releaseCachedPages() {
    sqlite3_db_release_memory(db_);
}

void Database::setProgress(std::function<bool()> tell) {
    progress_ = std::move(tell);
    if (!db_)
        return;
    if (!progress_) {
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        return;
    }
    // every 100,000 steps of the engine: a few milliseconds
    sqlite3_progress_handler(
        db_, ProgressSteps,
        [](void* self) { return static_cast<Database*>(self)->progress_() ? 0 : 1; }, this);
}

void Database::setMapping(bool on) {
    // a new limit maps the file, or unmaps it with all its pages
    char* err = nullptr;
    if (sqlite3_exec(db_, on ? "PRAGMA mmap_size=268435456" : "PRAGMA mmap_size=0", nullptr,
                     nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        throwLastError(db_);
    }
}

OnePassReading::OnePassReading(Database& db) : db_(db) {
    db_.setCachedKib(CachedKib);
}

OnePassReading::~OnePassReading() {
    try {
        db_.setCachedKib(Database::CachedKib);
    } catch (const DbError&) {
        // the connection keeps the smaller cache
    }
}

MappedReading::MappedReading(Database& db) : db_(db) {
    db_.setMapping(true);
}

MappedReading::~MappedReading() {
    try {
        db_.setMapping(false);
    } catch (const DbError&) {
        // the mapping stays until the file is closed
    }
}

QDate Database::today() const {
    return functions_->clock().today();
}

void Database::close() {
    if (!db_)
        return;
    // the steps go with the connection, unannounced: whoever listened closes too
    history_->setChangedHandler({});
    history_->setRecording(false);
    memo_.clear();
    statements_->clear();
    functions_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

Statement Database::ExecSql(const QString& text, const QVariantList& params) {
    QString sql = text;
    sql.remove(QLatin1Char('\t'));
    log_.WriteLog(QLatin1String("SQL: ") + sql);
    if (!db_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Die Datenbasis ist nicht geöffnet."), sql);

    QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = statements_->take(utf8);
    if (!stmt) {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
            throwLastError(db_, sql);
        // Exactly one statement per call.
        if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
            sqlite3_finalize(stmt);
            throw DbError(SQLITE_MISUSE, QStringLiteral("Nur eine Anweisung je Aufruf erlaubt."),
                          sql);
        }
    }
    // an empty text prepares to no statement
    Statement result =
        stmt ? Statement(db_, stmt, sql, statements_, std::move(utf8)) : Statement(db_, stmt, sql);
    if (stmt && sqlite3_bind_parameter_count(stmt) != params.size())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("Anzahl der Parameter passt nicht zur Anweisung."), sql);
    for (int i = 0; i < params.size(); ++i)
        bindValue(db_, stmt, i + 1, params.at(i), sql);
    result.step();
    return result;
}

int Database::execute(const QString& sql, const QVariantList& params) {
    ExecSql(sql, params);
    return sqlite3_changes(db_);
}

qint64 Database::appendRow(const QString& table, const FieldValues& fields) {
    if (!isIdentifier(table))
        throw DbError(SQLITE_MISUSE, QStringLiteral("Ungültiger Tabellenname: %1").arg(table));
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        if (!isIdentifier(name))
            throw DbError(SQLITE_MISUSE, QStringLiteral("Ungültiger Spaltenname: %1").arg(name));
        columns << name;
        marks << QStringLiteral("?");
        values << value;
    }
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    ExecSql(sql, values);
    return sqlite3_last_insert_rowid(db_);
}

void Database::beginTrans() {
    if (inTransaction_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Es ist bereits eine Transaktion geöffnet."));
    ExecSql(QStringLiteral("BEGIN"));
    inTransaction_ = true;
}

void Database::commitTrans() {
    if (!inTransaction_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Es ist keine Transaktion geöffnet."));
    ExecSql(QStringLiteral("COMMIT"));
    inTransaction_ = false;
}

void Database::rollbackTrans() {
    if (!inTransaction_)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Es ist keine Transaktion geöffnet."));
    inTransaction_ = false;
    if (sqlite3_get_autocommit(db_))
        return; // the engine already rolled back after the error
    ExecSql(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.beginTrans();
}

Transaction::~Transaction() {
    if (!done_)
        RollbackWithLog(db_);
}

void Transaction::commit() {
    db_.commitTrans();
    done_ = true;
}

void RollbackWithLog(Database& db) {
    try {
        db.rollbackTrans();
        db.log().WriteLog(QStringLiteral("INFO: Rollback performed..."));
    } catch (const DbError&) {
        db.log().WriteLog(QStringLiteral("INFO: Rollback not performed..."));
    }
}

} // namespace wbq
