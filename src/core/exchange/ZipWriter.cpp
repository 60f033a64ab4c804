/*
 * Packs members held in memory into a ZIP file, using a C function fetched from a module at run
 * time and an OutputFile that puts the result in place.
 */
#include "ZipWriter.h"

#include "ZipMembers.h"
#include "app/OutputFile.h"
#include "app/ProcessSetup.h"
#include "data/DbError.h"

#include <QFile>
#include <vector>

namespace wbq {

void WriteZip(const QList<ZipMember>& members, const QString& path, const QString& dataFile,
              std::optional<QFileDevice::Permissions> mode) {
    static const auto write = reinterpret_cast<decltype(&WbqWriteZip)>(
        ModuleFunction(QStringLiteral("libwbqzip.so"), "WbqWriteZip"));
    if (!write)
        throw FileError(QStringLiteral("ZIP-Dateien können nicht geschrieben werden: "
                                       "\"libwbqzip.so\" fehlt neben dem Programm."));
    OutputFile file(path, dataFile, mode);
    // Owns the UTF-8 names until the call below is over; the members' data is not copied but
    // pointed to.
    std::vector<QByteArray> names;
    std::vector<const char*> namePointers, dataPointers;
    std::vector<size_t> sizes;
    for (const ZipMember& m : members) {
        names.push_back(m.name.toUtf8());
        dataPointers.push_back(m.data.constData());
        sizes.push_back(size_t(m.data.size()));
    }
    // A second pass, so that the pointers are taken once 'names' has stopped growing.
    for (const QByteArray& n : names)
        namePointers.push_back(n.constData());
    const QByteArray target = QFile::encodeName(file.writeByName());
    // Any result but 0 throws before commit, so a failed archive never reaches that step.
    if (write(target.constData(), members.size(), namePointers.data(), dataPointers.data(),
              sizes.data()) != 0)
        throw FileError(
            QStringLiteral("Die ZIP-Datei \"%1\" kann nicht geschrieben werden.").arg(path));
    file.commit(OutputKind::Zip);
}

} // namespace wbq
