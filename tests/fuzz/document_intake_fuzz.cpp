// libFuzzer target: a document's bytes through the intake, as a file the
// user drops: type recognition, the size rule, showing it once (Qt PDF, the
// image readers with their limits), the text layer and the preview.
#include "DocumentIntake.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const wbq::DocumentType type = wbq::RecogniseDocumentType(bytes);
    const auto read = wbq::InspectDocument(QStringLiteral("Beleg"), bytes);
    if (const auto* d = std::get_if<wbq::DocumentIntake>(&read)) {
        // taken in: of the type its bytes say, with a preview, text bounded
        if (d->type != type || type == wbq::DocumentType::Unknown || d->thumbnail.isEmpty() ||
            d->text.size() > 2 * 1000 * 1000)
            __builtin_trap();
    }
    return 0;
}
