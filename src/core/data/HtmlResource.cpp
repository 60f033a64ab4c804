/*
 * Reads files from the Qt resources built into the program; both loaders register the core's
 * resources before opening anything.
 */
#include "HtmlResource.h"

#include <QFile>

// The core's own pages (the print template) live in the core library.
static void initCoreResources() {
    // The static's initializer runs once, on the first call; Q_INIT_RESOURCE must not be used
    // inside a namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(wbqcore);
        return true;
    }();
    (void)done;
}

namespace wbq {

std::optional<QString> LoadHtmlResource(int number) {
    initCoreResources();
    QFile file(QStringLiteral(":/html/%1.html").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QByteArray> LoadCoreResource(const QString& path) {
    initCoreResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array here, not nullopt as in LoadHtmlResource.
    return file.readAll();
}

} // namespace wbq
