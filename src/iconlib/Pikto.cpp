/*
 * Hands out PNG pictures held as Qt resources inside the library, through two C functions that a
 * host can look up by name at run time.
 */
#include "Pikto.h"

#include <QResource>
#include <QtGlobal>

namespace {

constexpr int FirstId = 1000;
constexpr int LastId = 1301;

} // namespace

extern "C" Q_DECL_EXPORT void GetRange(int* first, int* last) {
    if (first)
        *first = FirstId;
    if (last)
        *last = LastId;
}

extern "C" Q_DECL_EXPORT int GetIcon(unsigned int id, int size, const unsigned char** png,
                                     int* length) {
    if (id < unsigned(FirstId) || id > unsigned(LastId))
        return -1;
    if (size == 0)
        size = 32;
    const QResource resource(QStringLiteral(":/pikto/%1/%2.png").arg(size).arg(id));
    // The caller gets a pointer straight into the resource, so a compressed entry counts as
    // absent.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return -2;
    if (png)
        *png = resource.data();
    if (length)
        *length = int(resource.size());
    return 0;
}
