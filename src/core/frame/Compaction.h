#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace wbq {

class Clock;
class Log;

// The steps of replacing a data file, named for tests that make one fail.
enum class CompactStep { Copy, Check, Replace };
// Returns true to make the step fail (tests only).
using CompactFault = std::function<bool(CompactStep)>;
// Told now and then while a large file is copied and checked; false stops
// the work as a failure does (DbError, the working file as it was). It must
// not use the file.
using CompactProgress = std::function<bool()>;

// The folder of the backup copies: "Sicherungen" in the user's data folder
// of the program (created when missing).
QString BackupFolder();

// The backup copy's name: "<name>_<YYYYmmdd_HHMMSS>Sik.wbq" for "<name>.wbq".
QString BackupCopyName(const QString& path, const QDateTime& now);

// Compacts a closed data file in place: VACUUM INTO a new file beside it,
// flushed to disk and checked (integrity, version and voucher count equal to
// the source's), then put in the working file's place in one rename. On any
// failure the working file stays as it was and the new file is removed.
// Throws DbError (DataFileInUseError when the file is open) or FileError.
void CompactDataFile(const QString& path, Log& log, const Clock& clock,
                     const CompactFault& fault = {}, const CompactProgress& progress = {});

// Compacts the working file in place and writes a compacted copy into
// 'folder' with the BACKUP mark (the time of the backup), so that opening it
// warns. When 'anonymise' answers yes, the copy — on its own connection, the
// working file never — gets every account number, budget code, standing
// order, group and kind name replaced by its row's ID, the kinds' remarks
// and symbols and all voucher remarks cleared and every document left out.
// Returns the copy's path.
// Throws like CompactDataFile.
QString MakeBackupCopy(const QString& path, const QString& folder, Log& log, const Clock& clock,
                       const std::function<bool()>& anonymise, const CompactFault& fault = {},
                       const CompactProgress& progress = {});

} // namespace wbq
