#pragma once

#include "Refusal.h"
#include "data/Database.h"

#include <functional>

namespace wbq {

struct MoveRequest {
    enum Mode { ByKind = 0, ByAccount = 1 };
    Mode mode = ByKind;
    qint64 from = -1; // -1: not chosen
    qint64 to = -1;
    bool deleteSource = false;
    qint64 kind = -1; // ByAccount: only the vouchers of this kind (the account is kept)
};

struct MoveResult {
    std::optional<Refusal> refusal;
    int moved = 0;
};

// Moves every voucher of one kind (with its standing orders) or of one
// account to another, in one transaction. With deleteSource the question
// 'confirmDelete' is asked inside the transaction; Yes deletes the emptied
// kind (and its group assignments) or account — an account hands its
// standing orders and (where the target has none) its import settings to
// the target first; a kept account keeps them. Throws DbError after rolling
// back.
MoveResult MoveVouchers(Database& db, const MoveRequest& request,
                        const std::function<bool(const QString& question)>& confirmDelete);

} // namespace wbq
