#pragma once

#include "Refusal.h"
#include "data/Database.h"

#include <QList>

namespace wbq {

struct GroupInput {
    qint64 id = -1; // -1 for a new group
    QString name;   // at most 50 characters
    QString remark;
};

enum GroupField { GroupName = 0 };

// Checks and stores a group: a name, unique whatever its case. Throws DbError.
SaveResult SaveGroup(Database& db, const GroupInput& input);
// Deletes the group and its assignments in one transaction; budgets stay.
void DeleteGroup(Database& db, qint64 id);
// The group's ID by name (case ignored), -1 when there is none.
qint64 FindGroup(Database& db, const QString& name);

// "Bitte zuerst mind. eine Gruppe anlegen !!!" / "... eine Belegart ..." before assigning.
std::optional<Refusal> CheckAssignmentAvailable(Database& db);
// Assigns / removes kinds one statement each; an error stops at that kind.
void AssignKinds(Database& db, qint64 groupId, const QList<qint64>& kindIds);
void UnassignKinds(Database& db, qint64 groupId, const QList<qint64>& kindIds);

SqlQuery GroupListQuery();                    // Name, Bemerkung, ID
SqlQuery GroupChoiceQuery();                  // ID, GNAME
SqlQuery AssignedKindsQuery(qint64 groupId);  // Name, Bemerkung, INCOME, KIND_ID
SqlQuery AvailableKindsQuery(qint64 groupId); // Name, Bemerkung, INCOME, ID

} // namespace wbq
