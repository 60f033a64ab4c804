#include "HtmlResource.h"

#include <QFile>

namespace wbq {

std::optional<QString> LoadHtmlResource(int number) {
    QFile file(QStringLiteral(":/html/%1.html").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace wbq
