// Renders the symbol library's pictures from the Noto Color Emoji font:
//   wbq_render_symbols CANDIDATES.tsv OUTDIR
// takes the first 302 candidates the font can draw, numbers them 1000..1301
// and writes OUTDIR/<size>/<id>.png for 16, 24, 32 and 48 pixels and
// OUTDIR/symbols.tsv (id, codepoint, name).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

namespace {

// Draws one character and returns it cropped to a square, or a null image if nothing visible was
// drawn.
QImage renderLarge(const QFont& font, char32_t cp) {
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setFont(font);
    p.drawText(canvas.rect(), Qt::AlignCenter, QString::fromUcs4(&cp, 1));
    p.end();
    // crop to the drawn pixels, as a centred square
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    // Pixels with an alpha of 8 or less do not count, so a faint fringe does not widen the crop.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    // Both edges are inclusive, hence the +1. With left 40, right 160, top 50 and bottom 148 the
    // side is 121 and the centre (100, 99), so the crop starts at (40, 39).
    const int side = std::max(right - left, bottom - top) + 1;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter q(&square);
    q.drawImage(QPoint(0, 0), canvas, QRect(cx - side / 2, cy - side / 2, side, side));
    return square;
}

} // namespace

// Returns 2 for a wrong call, and 1 if the candidates cannot be read or are too few.
int main(int argc, char** argv) {
    // Must exist before fonts are used. It also removes Qt's own options from argv, so argc counts
    // what is left.
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: wbq_render_symbols CANDIDATES.tsv OUTDIR\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // QImage::save creates no folders, so they must be there before the first picture.
    for (int size : {16, 24, 32, 48})
        out.mkpath(QString::number(size));
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(136);
    QFontMetrics metrics(font);
    QFile list(out.filePath(QStringLiteral("symbols.tsv")));
    list.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream listOut(&list);
    listOut << "# id\tcodepoint\tname (Noto Color Emoji)\n";
    int id = 1000;
    QTextStream lines(&in);
    // The limit is inclusive: 1000 to 1301 makes 302 symbols, after which the remaining candidates
    // go unread.
    while (!lines.atEnd() && id <= 1301) {
        const QStringList parts = lines.readLine().split(QLatin1Char('\t'));
        bool ok = false;
        // Expects bare hexadecimal, so "1F600" gives 128512. Empty lines and headings that are no
        // such number fail to parse and are skipped.
        const char32_t cp = parts.value(0).toUInt(&ok, 16);
        if (!ok || !metrics.inFontUcs4(cp))
            continue;
        const QImage large = renderLarge(font, cp);
        if (large.isNull())
            continue;
        for (int size : {16, 24, 32, 48})
            large.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(out.filePath(QStringLiteral("%1/%2.png").arg(size).arg(id)));
        listOut << id << '\t' << parts.value(0) << '\t' << parts.value(1) << '\n';
        // Advances only past a candidate that was drawn, so skipped ones leave no gaps in the
        // numbering.
        ++id;
    }
    // If the list runs out after 250 symbols, id stands at 1250 and the message says 250. What was
    // written until then stays in place.
    if (id <= 1301) {
        std::fprintf(stderr, "nur %d Symbole gefunden\n", id - 1000);
        return 1;
    }
    return 0;
}
