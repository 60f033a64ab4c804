#pragma once

#include "data/Database.h"

#include <QString>

namespace wbq {

struct PackageResult {
    int documents = 0; // files in the package
    int vouchers = 0;  // vouchers with at least one of them
};

// The package for the tax adviser: every document of the vouchers the query
// selects (over SEL_VOUCHER01), each once, named after its first voucher by
// day ("2025-03-05_42,17_Lebensmittel_Markt am Eck.pdf"), with the index
// "Belege.csv" (day, amount, kind, remark, file; one line per voucher and
// document) and the same as "Belege.xlsx". Written as a ZIP beside 'path',
// checked and moved in, as private as the data file. A selection without
// documents writes nothing. Throws FileError, DbError.
PackageResult WriteDocumentPackage(Database& db, const SqlQuery& vouchers, const QString& path,
                                   const QString& clientName);

// The members such a package holds: the documents (under 'folder/' when
// given) with their index. Empty when the vouchers have no documents.
// Throws DbError, FileError.
QList<struct ZipMember> PackageMembers(Database& db, const SqlQuery& vouchers,
                                       const QString& clientName, const QString& folder = {},
                                       PackageResult* result = nullptr);
// The query of the given vouchers for PackageMembers.
SqlQuery VouchersByIdQuery(const QList<qint64>& ids);

// Writes the bytes of a document exactly as added to 'path' (through the
// same checks as every output, as private as the data file). Throws
// FileError, std::invalid_argument for an unknown document.
void WriteDocumentFile(Database& db, qint64 documentId, const QString& path);

} // namespace wbq
