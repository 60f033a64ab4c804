#pragma once

#include <QImage>
#include <QString>

namespace wbq::charts {

// Writes an image as a GIF file (256 colours, chosen by giflib's median cut).
// Returns the error text, empty on success.
QString WriteGif(const QImage& image, const QString& path);

} // namespace wbq::charts
