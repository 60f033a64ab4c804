#pragma once

#include <QFileDevice>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryFile;
class QIODevice;

namespace wbq {

// What a finished file must end with, so that a file cut short by a full
// disk is never taken for a whole one.
enum class OutputKind { Text, Pdf, Png, Jpeg, Gif, Zip };

// The file an output (export, print page, chart image, copy) may be written
// to: links resolved, so that the file itself is replaced and not the link.
// Throws FileError with the user's message when 'path' is the open data file
// 'dataFile' (the same file, also through a link or a second name), any
// other data file, or an existing thing that is no regular file (a folder,
// a device, a pipe).
QString CheckedOutputPath(const QString& path, const QString& dataFile = {});

// A file written beside its target and moved into its place only when it is
// complete: written, flushed, checked (no write error, the right ending) and
// synced to disk. Until then the target stays as it was; a file that is not
// committed is removed again. A new file gets the mode the user's umask
// gives, an existing one keeps its own, or 'mode' when given (copies of the
// data file take the data file's).
class OutputFile {
public:
    OutputFile(const QString& target, const QString& dataFile = {},
               std::optional<QFileDevice::Permissions> mode = std::nullopt);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The target, links resolved.
    const QString& target() const { return target_; }
    // The temporary file, open for writing.
    QIODevice& device();
    // The temporary file's name, for writers that open the file by name
    // (the device is then closed first, the file stays).
    QString writeByName();
    // Checks the written file and moves it into its place. Throws FileError.
    void commit(OutputKind kind = OutputKind::Text);

private:
    [[noreturn]] void fail(const QString& why);
    QString target_;
    std::unique_ptr<QTemporaryFile> temp_;
    std::unique_ptr<QIODevice> device_; // writes straight to the temporary file
    std::optional<QFileDevice::Permissions> mode_;
    bool committed_ = false;
};

// The name pattern of the program's own temporary files beside 'fileName' in
// 'folder' (".<name>.wbq~XXXXXX", for QTemporaryFile): a name no user gives a
// file, so that the leftovers of a killed run can be told from the user's own
// hidden files.
QString ProgramTempPattern(const QString& folder, const QString& fileName);
// Whether 'name' (a name in a folder) is such a temporary file of 'fileName',
// or its journal.
bool IsProgramTempOf(const QString& name, const QString& fileName);

// The mode a new file gets under the user's umask.
QFileDevice::Permissions NewFileMode();

// Flushes a file (folder: its entries) to the disk; false on failure.
bool SyncPath(const QString& path, bool folder);

} // namespace wbq
