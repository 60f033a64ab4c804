/*
 * Turns a picture into a single-frame GIF in two stages. The pixels are first split into three
 * colour planes, which giflib reduces to one palette and one palette index per pixel. Only then is
 * the file opened and written: screen, image header, rows from top to bottom. A failure at either
 * stage comes back as German text.
 */
#include "GifWriter.h"

#include <QFile>
#include <gif_lib.h>
#include <memory>
#include <vector>

namespace wbq::charts {

QString WriteGif(const QImage& source, const QString& path) {
    // Fixes the layout at three bytes per pixel in the order red, green, blue, which the loop
    // below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return QStringLiteral("Das Bild ist leer.");
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels), indices(pixels);
    for (int y = 0; y < h; ++y) {
        // Qt pads rows to four bytes, so each row is fetched by its own pointer: three pixels use
        // 9 bytes but occupy 12.
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            red[i] = line[3 * x];
            green[i] = line[3 * x + 1];
            blue[i] = line[3 * x + 2];
        }
    }
    int colours = 256;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(colours, nullptr), GifFreeMapObject);
    if (!map ||
        GifQuantizeBuffer(unsigned(w), unsigned(h), &colours, red.data(), green.data(), blue.data(),
                          indices.data(), map->Colors) == GIF_ERROR)
        return QStringLiteral("Die Farben des Bildes können nicht reduziert werden.");

    int error = 0;
    const QByteArray name = QFile::encodeName(path);
    GifFileType* gif = EGifOpenFileName(name.constData(), false, &error);
    if (!gif)
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
            .arg(path, QString::fromUtf8(GifErrorString(error)));
    // The image carries no palette of its own (nullptr) and so uses the one written with the
    // screen.
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map.get()) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    // Closing also runs after a failed write, because it releases the giflib handle.
    const int closeError = EGifCloseFile(gif, &error) == GIF_ERROR ? error : 0;
    if (!ok || closeError)
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
            .arg(path, QString::fromUtf8(GifErrorString(closeError ? closeError : E_GIF_ERR_WRITE_FAILED)));
    return {};
}

} // namespace wbq::charts
