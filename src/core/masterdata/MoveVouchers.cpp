/*
 * Reassigns vouchers from one kind or account to another and, if asked and confirmed, deletes the
 * emptied source. A missing or identical source and target is refused before the database is
 * touched. Everything after that runs in one transaction, the confirmation callback included. The
 * undo step starts without a name and gets one after the commit, when the number of moved vouchers
 * is known.
 */
#include "MoveVouchers.h"

#include "data/UndoHistory.h"

namespace wbq {

MoveResult MoveVouchers(Database& db, const MoveRequest& r,
                        const std::function<bool(const QString&)>& confirmDelete) {
    const bool byKind = r.mode == MoveRequest::ByKind;
    if (r.from < 0 || r.to < 0)
        return {Refusal{QStringLiteral("Bitte von / zu angeben !!!")}};
    if (r.from == r.to)
        return {Refusal{byKind
                            ? QStringLiteral("Belegart von und zu darf nicht identisch sein !!!")
                            : QStringLiteral("Konto von und zu dürfen nicht identisch sein !!!")}};

    // Bound in placeholder order, SET before WHERE: with from 3 and to 8, rows holding 3 become 8.
    const QVariantList toFrom{r.to, r.from};
    MoveResult result;
    UndoStep step(db, {});
    Transaction tx(db);
    if (byKind) {
        result.moved =
            db.execute(QStringLiteral("UPDATE VOUCHER SET KIND_ID=? WHERE KIND_ID=?"), toFrom);
        // Standing orders follow the kind whether or not it is deleted afterwards, but they are
        // not counted in moved.
        db.ExecSql(QStringLiteral("UPDATE CRON SET KIND_ID=? WHERE KIND_ID=?"), toFrom);
        // The question is asked only when deleteSource is set. A No skips the deletes and still
        // commits the move.
        if (r.deleteSource && confirmDelete(QStringLiteral("'Belegart von' jetzt löschen?"))) {
            db.ExecSql(QStringLiteral("DELETE FROM GRP2KIND WHERE KIND_ID=?"), {r.from});
            db.ExecSql(QStringLiteral("DELETE FROM KIND WHERE ID=?"), {r.from});
        }
    } else {
        // (the vouchers' bank references go with them: a trigger of the file)
        if (r.kind > 0) {
            // The account may still hold vouchers of other kinds, so this branch commits and
            // returns before the delete question, whatever deleteSource says.
            result.moved = db.execute(
                QStringLiteral("UPDATE VOUCHER SET ACCOUNT_ID=? WHERE ACCOUNT_ID=? AND KIND_ID=?"),
                {r.to, r.from, r.kind});
            tx.commit();
            step.setName(result.moved == 1
                             ? QStringLiteral("Beleg verschoben")
                             : QStringLiteral("%1 Belege verschoben").arg(result.moved));
            return result;
        }
        result.moved = db.execute(
            QStringLiteral("UPDATE VOUCHER SET ACCOUNT_ID=? WHERE ACCOUNT_ID=?"), toFrom);
        // A kept account keeps its standing orders and import settings. One
        // that is deleted hands them to the target first (its settings only
        // where the target has none), so that nothing names a lost account.
        if (r.deleteSource && confirmDelete(QStringLiteral("'Konto von' jetzt löschen?"))) {
            db.ExecSql(QStringLiteral("UPDATE CRON SET ACCOUNT_ID=? WHERE ACCOUNT_ID=?"), toFrom);
            // OR IGNORE leaves a row on the source account when moving it would break a uniqueness
            // rule; the DELETE that follows clears those leftovers before the account itself goes.
            db.ExecSql(QStringLiteral("UPDATE OR IGNORE IMP SET ACCOUNT_ID=? WHERE ACCOUNT_ID=?"),
                       toFrom);
            db.ExecSql(QStringLiteral("DELETE FROM IMP WHERE ACCOUNT_ID=?"), {r.from});
            db.ExecSql(QStringLiteral("DELETE FROM ACCOUNTS WHERE ID=?"), {r.from});
        }
    }
    tx.commit();
    step.setName(result.moved == 1 ? QStringLiteral("Beleg verschoben")
                                   : QStringLiteral("%1 Belege verschoben").arg(result.moved));
    return result;
}

} // namespace wbq
