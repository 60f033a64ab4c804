/*
 * Maintains voucher groups in GRP and their links to kinds in GRP2KIND, and supplies the SQL for
 * the lists around them. Each change opens an undo step whose German name tells what was done.
 * AssignedKindsQuery and AvailableKindsQuery feed the two sides of an assignment, and AssignKinds
 * and UnassignKinds move kinds between them by adding or deleting link rows.
 */
#include "Groups.h"

#include "data/Conversions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "data/UndoHistory.h"

namespace wbq {

SaveResult SaveGroup(Database& db, const GroupInput& input) {
    GroupInput in = input;
    if (auto message =
            CheckName(in.name, NameLength, QStringLiteral("Bitte zuerst einen Namen angeben !!!")))
        return {Refusal{*message, GroupName}};
    if (auto message = CheckRemark(in.remark, true))
        return {Refusal{*message}};
    // A group being edited leaves its own row out, so it can be saved under its old name or with
    // only the case changed.
    const long same = in.id < 0 ? GetSqlCount(db, QStringLiteral("GNAME"), QStringLiteral("GRP"),
                                              QStringLiteral("UCASE(GNAME)=UCASE(?)"), {in.name})
                                : GetSqlCount(db, QStringLiteral("GNAME"), QStringLiteral("GRP"),
                                              QStringLiteral("UCASE(GNAME)=UCASE(?) AND NOT ID=?"),
                                              {in.name, in.id});
    if (same > 0)
        return {Refusal{QStringLiteral("Beleggruppe bereits vorhanden !!!"), GroupName}};
    // An empty remark is stored as NULL, not as an empty text.
    const QVariant remark = in.remark.isEmpty() ? QVariant() : QVariant(in.remark);
    UndoStep step(db, QStringLiteral("Gruppe '%1' gespeichert").arg(in.name));
    if (in.id < 0)
        return {std::nullopt,
                db.appendRow(QStringLiteral("GRP"), {{QStringLiteral("GNAME"), in.name},
                                                     {QStringLiteral("REM"), remark}})};
    db.ExecSql(QStringLiteral("UPDATE GRP SET GNAME=?, REM=? WHERE ID=?"),
               {in.name, remark, in.id});
    return {std::nullopt, in.id};
}

void DeleteGroup(Database& db, qint64 id) {
    // The name is read while the row still exists; after the DELETE there would be nothing to show
    // in the step.
    UndoStep step(db, QStringLiteral("Gruppe '%1' gelöscht").arg(VariantToString(GetSqlValue(db, QStringLiteral("GNAME"), QStringLiteral("GRP"), QStringLiteral("ID=?"), {id}))));
    Transaction tx(db);
    // The links go first and within the same transaction, so that no link is left pointing to a
    // group that is gone.
    db.ExecSql(QStringLiteral("DELETE FROM GRP2KIND WHERE GRP_ID=?"), {id});
    db.ExecSql(QStringLiteral("DELETE FROM GRP WHERE ID=?"), {id});
    tx.commit();
}

namespace {

// Names the undo step by count: one kind gives "Belegart der Gruppe 'X' zugeordnet", three give "3
// Belegarten der Gruppe 'X' zugeordnet". Both values go into one arg call, so a "%1" within a
// group name is not taken for a placeholder.
QString assignmentStepName(Database& db, qint64 groupId, qsizetype kinds, bool assigned) {
    const QString group = VariantToString(GetSqlValue(
        db, QStringLiteral("GNAME"), QStringLiteral("GRP"), QStringLiteral("ID=?"), {groupId}));
    const QString what = kinds == 1 ? QStringLiteral("Belegart") : QStringLiteral("%1 Belegarten").arg(kinds);
    return assigned ? QStringLiteral("%1 der Gruppe '%2' zugeordnet").arg(what, group)
                    : QStringLiteral("%1 aus der Gruppe '%2' entfernt").arg(what, group);
}

} // namespace

qint64 FindGroup(Database& db, const QString& name) {
    // The name is compared as given, ignoring only case; surrounding spaces are not trimmed here.
    const QVariant id = GetSqlValue(db, QStringLiteral("ID"), QStringLiteral("GRP"),
                                    QStringLiteral("UCASE(GNAME)=UCASE(?)"), {name});
    return id.isValid() ? id.toLongLong() : -1;
}

std::optional<Refusal> CheckAssignmentAvailable(Database& db) {
    // Groups are checked first, so with both missing the user is asked for a group before a kind.
    if (CountGroups(db) == 0)
        return Refusal{QStringLiteral("Bitte zuerst mind. eine Gruppe anlegen !!!")};
    if (CountKinds(db) == 0)
        return Refusal{QStringLiteral("Bitte zuerst mind. eine Belegart anlegen !!!")};
    return std::nullopt;
}

void AssignKinds(Database& db, qint64 groupId, const QList<qint64>& kindIds) {
    UndoStep step(db, assignmentStepName(db, groupId, kindIds.size(), true));
    // Pairs already present are not looked for here; AvailableKindsQuery leaves them out of its
    // list.
    for (qint64 kind : kindIds)
        db.ExecSql(QStringLiteral("INSERT INTO GRP2KIND (GRP_ID, KIND_ID) VALUES (?, ?)"),
                   {groupId, kind});
}

void UnassignKinds(Database& db, qint64 groupId, const QList<qint64>& kindIds) {
    UndoStep step(db, assignmentStepName(db, groupId, kindIds.size(), false));
    for (qint64 kind : kindIds)
        db.ExecSql(QStringLiteral("DELETE FROM GRP2KIND WHERE GRP_ID=? AND KIND_ID=?"),
                   {groupId, kind});
}

SqlQuery GroupListQuery() {
    return {QStringLiteral("SELECT GNAME AS Name, REM AS Bemerkung, ID FROM GRP "
                           "ORDER BY GNAME COLLATE GERMAN"),
            {}};
}

SqlQuery GroupChoiceQuery() {
    return {QStringLiteral("SELECT ID, GNAME FROM GRP ORDER BY GNAME COLLATE GERMAN"), {}};
}

SqlQuery AssignedKindsQuery(qint64 groupId) {
    // The columns match those of AvailableKindsQuery in order, with the kind's ID fourth in both,
    // though it is called KIND_ID here.
    return {QStringLiteral("SELECT KNAME AS Name, REM AS Bemerkung, INCOME, KIND_ID "
                           "FROM SEL_KIND_FROM_GRP WHERE GRP_ID=? AND KIND_ID>0 "
                           "ORDER BY KNAME COLLATE GERMAN"),
            {groupId}};
}

SqlQuery AvailableKindsQuery(qint64 groupId) {
    // Relies on KIND_ID not being NULL in the links: in SQL a NULL within the subquery would make
    // NOT IN true for no row and empty the list.
    return {QStringLiteral("SELECT KNAME AS Name, REM AS Bemerkung, INCOME, ID FROM KIND "
                           "WHERE ID>0 AND NOT ID IN (SELECT KIND_ID FROM GRP2KIND WHERE GRP_ID=?) "
                           "ORDER BY KNAME COLLATE GERMAN"),
            {groupId}};
}

} // namespace wbq
