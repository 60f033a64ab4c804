#pragma once

#include <QString>
#include <optional>

namespace wbq {

// The HTML page with this number from the program's Qt resources
// (":/html/<number>.html"); nullopt when it is missing or empty.
std::optional<QString> LoadHtmlResource(int number);

} // namespace wbq
