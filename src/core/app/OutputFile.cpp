/*
 * Replaces a target file in one step. The constructor checks the path and opens a temporary file
 * in the target's own folder, because a rename works only within one file system. The caller fills
 * it through device() or writeByName(), and commit() checks, syncs and renames it. Errors leave as
 * FileError, and the target keeps its old content until the rename.
 */
#include "OutputFile.h"

#include "data/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wbq {

namespace {

// Reads errno, so it must be called before anything else can change it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw FileError(QStringLiteral("Die Datei \"%1\" wird nicht geschrieben: %2").arg(path, why));
}

// The length 16 is given so that the closing zero byte is compared too. A file that is shorter or
// cannot be opened counts as no database.
bool isSqliteFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The last bytes of a file.
QByteArray tail(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file shorter than the wanted tail is read from its start: 300 bytes with 1024 wanted seeks
    // to 0.
    file.seek(std::max<qint64>(0, file.size() - bytes));
    return file.readAll();
}

// PNG, JPEG and GIF must end exactly with their mark. PDF and Zip may carry bytes after theirs, so
// it is searched for in a longer tail. Text has no mark; commit() only demands that it is not
// empty.
bool endsRight(const QString& path, OutputKind kind) {
    switch (kind) {
    case OutputKind::Text:
        return true;
    case OutputKind::Pdf:
        return tail(path, 1024).contains("%%EOF");
    case OutputKind::Png:
        return tail(path, 8) == QByteArray("IEND\xAE\x42\x60\x82", 8);
    case OutputKind::Jpeg:
        return tail(path, 2) == QByteArray("\xFF\xD9", 2);
    case OutputKind::Gif:
        return tail(path, 1) == QByteArray(";");
    case OutputKind::Zip:
        return tail(path, 65536 + 22).contains(QByteArray("PK\x05\x06", 4));
    }
    return false;
}

// Writes straight to a file descriptor, so that a failed write keeps the
// system's reason ("No space left on device" in the user's language) where a
// buffered file would only say "Unknown error".
class DescriptorWriter final : public QIODevice {
public:
    explicit DescriptorWriter(int fd) : fd_(fd) {
        // Unbuffered, so each write reaches the descriptor at once and failed() is up to date when
        // commit() asks.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 done = 0;
        // write() may take less than it was given: if 4096 of 8192 bytes are taken, the next round
        // goes on at 4096.
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Never reset, so commit() refuses the file even when the caller ignored the
                // failed write.
                failed_ = true;
                // A write of zero bytes sets no errno, so it is reported as a full disk.
                setErrorString(n < 0 ? systemError()
                                     : QString::fromLocal8Bit(std::strerror(ENOSPC)));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    bool failed_ = false;
};

} // namespace

// For "a.pdf" the name is ".a.pdf.wbq~XXXXXX", whose six X QTemporaryFile replaces.
// IsProgramTempOf() must be changed together with this pattern.
QString ProgramTempPattern(const QString& folder, const QString& fileName) {
    return QDir(folder).filePath(QStringLiteral(".%1.wbq~XXXXXX").arg(fileName));
}

bool IsProgramTempOf(const QString& name, const QString& fileName) {
    // Escaped, so that the dot in "a.pdf" matches only a dot and not some other file's name.
    const QRegularExpression temp(
        QStringLiteral("^\\.%1\\.wbq~[A-Za-z0-9]{6}(-journal|-wal|-shm)?$")
            .arg(QRegularExpression::escape(fileName)));
    return temp.match(name).hasMatch();
}

QFileDevice::Permissions NewFileMode() {
    // umask() can only be read by setting it, hence the second call that puts it back. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& [bit, flags] : bits)
        if (mode & bit)
            p |= flags;
    return p;
}

bool SyncPath(const QString& path, bool folder) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The journal names are checked first because they are refused even when no such file exists yet;
// the later checks need an existing file.
QString CheckedOutputPath(const QString& path, const QString& dataFile) {
    // a data file's journal: SQLite would take it for its own at the next opening
    for (const QLatin1String suffix :
         {QLatin1String("-journal"), QLatin1String("-wal"), QLatin1String("-shm")})
        if (path.endsWith(suffix) && isSqliteFile(path.chopped(suffix.size())))
            refuse(path, QStringLiteral("der Name ist der des Journals einer Datenbasis."));
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    // lstat() looks at the link itself, so a link that leads nowhere is not taken for a new file
    // but reaches stat() and is refused there.
    if (::lstat(name.constData(), &link) != 0)
        return QFileInfo(path).absoluteFilePath(); // a new file
    struct stat target {};
    if (::stat(name.constData(), &target) != 0)
        refuse(path, QStringLiteral("die Verknüpfung zeigt auf keine Datei."));
    if (!S_ISREG(target.st_mode))
        refuse(path, QStringLiteral("es ist keine gewöhnliche Datei (Ordner oder Gerät)."));
    if (!dataFile.isEmpty()) {
        // Device and inode together identify a file, whatever name or hard link leads to it.
        struct stat data {};
        if (::stat(QFile::encodeName(dataFile).constData(), &data) == 0 &&
            data.st_dev == target.st_dev && data.st_ino == target.st_ino)
            refuse(path, QStringLiteral("es ist die geöffnete Datenbasis."));
    }
    if (isSqliteFile(path))
        refuse(path, QStringLiteral("es ist eine Datenbasis."));
    return QFileInfo(path).canonicalFilePath();
}

OutputFile::OutputFile(const QString& target, const QString& dataFile,
                       std::optional<QFileDevice::Permissions> mode)
    : target_(CheckedOutputPath(target, dataFile)), mode_(mode) {
    const QFileInfo info(target_);
    // Settled now but applied in commit(); an existing target's permissions must be read before
    // the rename replaces it.
    if (!mode_)
        mode_ = info.exists() ? QFile::permissions(target_) : NewFileMode();
    temp_ =
        std::make_unique<QTemporaryFile>(ProgramTempPattern(info.absolutePath(), info.fileName()));
    if (!temp_->open())
        throw FileError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2")
                            .arg(target, info.absoluteDir().exists()
                                             ? temp_->errorString()
                                             : QStringLiteral("Der Ordner existiert nicht.")));
    // The writer only borrows the descriptor, so temp_ has to stay open as long as the device is
    // in use.
    device_ = std::make_unique<DescriptorWriter>(temp_->handle());
}

OutputFile::~OutputFile() {
    if (!committed_ && temp_) {
        temp_->close();
        temp_->remove();
    }
}

QIODevice& OutputFile::device() {
    return *device_;
}

// Closing temp_ is also what tells commit() that the file was written by name, so device() is of
// no use after this call.
QString OutputFile::writeByName() {
    device_->close();
    temp_->close();
    return temp_->fileName();
}

// The reason is already a finished text when this runs, so closing and removing cannot alter it.
void OutputFile::fail(const QString& why) {
    device_->close();
    temp_->close();
    temp_->remove();
    throw FileError(
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(target_, why));
}

void OutputFile::commit(OutputKind kind) {
    const QString temp = temp_->fileName();
    if (temp_->isOpen()) {
        // written straight to the file: a full disk showed at the write, or
        // shows at the sync at the latest
        const auto* writer = static_cast<const DescriptorWriter*>(device_.get());
        if (writer->failed())
            fail(writer->errorString());
        if (::fsync(temp_->handle()) != 0)
            fail(systemError());
        // Read before close(), which resets the position to 0.
        const qint64 written = device_->pos();
        device_->close();
        temp_->close();
        if (QFileInfo(temp).size() != written)
            fail(QStringLiteral("Die Datei ist unvollständig (Datenträger voll?)."));
    } else if (!SyncPath(temp, false)) {
        fail(systemError());
    }
    if (QFileInfo(temp).size() == 0 || !endsRight(temp, kind))
        fail(QStringLiteral("Die Datei ist unvollständig (Datenträger voll?)."));
    // Done before the rename, so that the target never shows up with the temporary file's own
    // mode.
    if (!QFile::setPermissions(temp, *mode_))
        fail(systemError());
    // std::rename() replaces an existing target in one step, where QFile::rename() would refuse.
    // The data was synced before, so a crash cannot leave the target's name on half-written
    // content.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target_).constData()) !=
        0)
        fail(systemError());
    committed_ = true;
    // The temporary name is gone now, and QTemporaryFile must not try to remove it.
    temp_->setAutoRemove(false);
    // Makes the rename itself last. The result is not used, as the new file is already in place.
    SyncPath(QFileInfo(target_).absolutePath(), true);
}

} // namespace wbq
