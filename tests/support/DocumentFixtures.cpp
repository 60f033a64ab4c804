/*
 * Builds small PDF and image files as byte arrays in memory; only the last function touches the
 * disk. The PDF is assembled in two passes, first the object bodies and then the file text,
 * because the cross reference table needs the byte offset of each object. The PNG with a claimed
 * size is put together chunk by chunk, so its header need not match its pixel data.
 */
#include "DocumentFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <zlib.h>

namespace wbq::test {

QByteArray PdfWithPages(const QStringList& pageTexts, const QByteArray& catalogExtra) {
    const int pages = int(pageTexts.size());
    // objects: 1 catalogue, 2 page tree, 3 font, then page and content per page
    QList<QByteArray> objects;
    QByteArray kids;
    // Page i is object 4 + 2i and its content 5 + 2i: two pages give kids 4 and 6 with contents 5
    // and 7. The order of appending below must keep to these numbers.
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    for (int i = 0; i < pages; ++i) {
        QByteArray text = pageTexts.at(i).toLatin1();
        // Backslashes are doubled first; done last, this would also double the ones put before the
        // parentheses.
        text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)");
        const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + text + ") Tj ET";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
                   "<< /F1 3 0 R >> >> /Contents " +
                       QByteArray::number(5 + 2 * i) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
                       "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A table entry has to be exactly 20 bytes, so the space before the newline counts.
    for (qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray ImageBytes(const char* format, int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // Seed 0 gives hue 0 and seed 1 hue 47; the inner rectangle takes the opposite hue, 180 and
    // 227.
    image.fill(QColor::fromHsv((seed * 47) % 360, 160, 220));
    QPainter p(&image);
    p.fillRect(QRect(width / 4, height / 4, width / 2, height / 2),
               QColor::fromHsv((seed * 47 + 180) % 360, 200, 120));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

namespace {

// Expects the four-letter type in front of the data. The length leaves the type out while the
// checksum covers it: an IHDR of 17 bytes gets length 13.
void appendChunk(QByteArray& png, const QByteArray& typeAndData) {
    char length[4];
    qToBigEndian(quint32(typeAndData.size() - 4), length);
    png.append(length, 4);
    png += typeAndData;
    char crc[4];
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                               uInt(typeAndData.size()))),
                 crc);
    png.append(crc, 4);
}

} // namespace

// qCompress puts a four-byte size before the zlib stream; mid(4) cuts it off, as PNG wants the
// bare stream.
QByteArray PngClaiming(quint32 width, quint32 height) {
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    ihdr.append(size, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB
    appendChunk(png, ihdr);
    // a few compressed bytes of rows that would unpack to gigabytes
    appendChunk(png, QByteArray("IDAT") + qCompress(QByteArray(4096, '\0')).mid(4));
    appendChunk(png, QByteArray("IEND"));
    return png;
}

// An existing file is overwritten, and a short write counts as failure.
bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace wbq::test
