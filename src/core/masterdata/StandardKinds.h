#pragma once

#include "data/Database.h"

#include <QList>

namespace wbq {

struct StandardKind {
    QString name;
    int income = 0;
};

// The offered standard kinds, by name.
QList<StandardKind> StandardKinds(Database& db);
// Creates the chosen standard kinds (no remark, no symbol; the line of the
// tax return where it is unambiguous) one by one and
// returns how many were written. A DbError stops at that kind; the ones
// before stay.
int CreateStandardKinds(Database& db, const QList<StandardKind>& chosen);
// KNAME (headed "Belegart") and INCOME for the standard kinds list.
SqlQuery StandardKindListQuery();

} // namespace wbq
