#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace wbq {

// The HTML page with this number from the program's Qt resources
// (":/html/<number>.html"); nullopt when it is missing or empty.
std::optional<QString> LoadHtmlResource(int number);

// Any other file of the core's resources (":/tax/tax-lines.tsv"); nullopt
// when it is missing.
std::optional<QByteArray> LoadCoreResource(const QString& path);

} // namespace wbq
