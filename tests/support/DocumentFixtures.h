#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wbq::test {

// Small real documents for the tests, made on the spot.

// A PDF of one page per text (Helvetica, Latin-1), with a correct cross
// reference table; 'catalogExtra' is added to the catalogue dictionary
// (an OpenAction with JavaScript, embedded files ...).
QByteArray PdfWithPages(const QStringList& pageTexts, const QByteArray& catalogExtra = {});
// An image of the given size and format ("PNG", "JPEG", "WEBP", "TIFF"),
// coloured by 'seed' so that two seeds give different bytes.
QByteArray ImageBytes(const char* format, int width = 64, int height = 48, int seed = 0);
// A PNG whose header claims width × height pixels, with no image data
// after it (a decompression bomb's first bytes).
QByteArray PngClaiming(quint32 width, quint32 height);
// Writes bytes to a file; false when it cannot.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

} // namespace wbq::test
