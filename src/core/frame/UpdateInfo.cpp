/*
 * Pulls the version text out of an update answer, reading on to the end of the document so that an
 * XML error after the element still rejects the whole answer.
 */
#include "UpdateInfo.h"

#include <QXmlStreamReader>

namespace wbq {

std::optional<QString> ParseUpdateVersion(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    std::optional<QString> version;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!version && reader.isStartElement() && reader.name() == QLatin1String("version"))
            version = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    if (reader.hasError() || !version || version->isEmpty())
        return std::nullopt;
    return version;
}

} // namespace wbq
