#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wbq {

// The text of the first element "version" of an update answer
// (<update><version>0.1.0.002</version></update>); nullopt when the answer
// is no well-formed XML or has no non-empty "version" element.
std::optional<QString> ParseUpdateVersion(const QByteArray& xml);

} // namespace wbq
