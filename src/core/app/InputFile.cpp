/*
 * Reads a whole file through system calls. Type and size are checked on the open descriptor and
 * not on the path, so the file that was checked is the file that is read, even if the name is
 * given to another one meanwhile.
 */
#include "InputFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wbq {

QString NotARegularFileMessage(const QString& path) {
    return QStringLiteral("Die Datei \"%1\" wird nicht gelesen: es ist keine gewöhnliche Datei "
                          "(Ordner, Gerät oder Pipe).")
        .arg(path);
}

InputFile ReadInputFile(const QString& path, qint64 maxBytes) {
    InputFile in;
    const auto failed = [&](int error) {
        in.error = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return in;
    };
    // not blocking: a pipe opened for reading would wait for its writer
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        in.error = NotARegularFileMessage(path);
        return in;
    }
    // A file of exactly maxBytes is still read. The message divides in whole numbers, so a limit
    // below 1 MB would show as 0.
    if (st.st_size > maxBytes) {
        ::close(fd);
        in.error = QStringLiteral("Die Datei \"%1\" ist größer als %2 MB und wird nicht gelesen.")
                       .arg(path)
                       .arg(maxBytes / (1024 * 1024));
        return in;
    }
    // The size is taken once, so a file that grows during the reading cannot exceed maxBytes.
    in.bytes = QByteArray(qsizetype(st.st_size), Qt::Uninitialized); // exactly the file's size
    qint64 done = 0;
    while (done < st.st_size) {
        const ssize_t n = ::read(fd, in.bytes.data() + done, size_t(st.st_size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept before close(), which may change errno.
            const int error = errno;
            ::close(fd);
            in.bytes.clear();
            return failed(error);
        }
        if (n == 0)
            break; // the file became shorter
        done += n;
    }
    // Drops the uninitialised rest when the file became shorter; what was read counts as success.
    in.bytes.truncate(qsizetype(done));
    ::close(fd);
    return in;
}

} // namespace wbq
