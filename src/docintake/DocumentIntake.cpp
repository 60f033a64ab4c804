/*
 * Turns a document's bytes into a DocumentIntake with its type, a PNG preview and, for a PDF, its
 * text, or into a Refusal with a German message. ReadDocumentFile checks the path, reads the bytes
 * and hands them to InspectDocument, which runs the byte checks first and then one of two
 * inspectors, chosen by type. The inspectors fill the record in place and return an empty optional
 * on success; a returned refusal ends the intake and the half-filled record is dropped.
 */
#include "DocumentIntake.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>
#include <QPdfSelection>

namespace wbq {

namespace {

// The text layer kept of a PDF: enough for every word of a long invoice,
// bounded against a document made to be large.
constexpr int MaxTextPages = 500;
constexpr qsizetype MaxTextChars = 2 * 1000 * 1000;
// and no longer than this: a document made to be slow keeps what was read
constexpr qint64 MaxTextMilliseconds = 5000;

Refusal notShown(const QString& name) {
    return Refusal{QStringLiteral("Das Dokument \"%1\" lässt sich nicht anzeigen: es ist "
                                  "beschädigt oder unvollständig.\n%2")
                       .arg(name, AcceptedDocumentsText())};
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Fits a size into the preview square and keeps its proportions; a small picture is enlarged, so
// 80 x 40 becomes 160 x 80. A strip of 10000 x 10 would round to 160 x 0, which the last step
// lifts to 160 x 1. An empty size gives an invalid one.
QSize previewSize(QSizeF size) {
    if (size.isEmpty())
        return {};
    return size.scaled(DocumentPreviewEdge, DocumentPreviewEdge, Qt::KeepAspectRatio)
        .toSize()
        .expandedTo(QSize(1, 1));
}

std::optional<Refusal> inspectPdf(DocumentIntake& d) {
    // The PDF is read through this buffer for as long as pages are rendered, so it is declared
    // before the document and therefore destroyed after it.
    QBuffer buffer(&d.bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    // No password is ever supplied, so a protected PDF fails to load and ends here with its own
    // message.
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
        return pdf.error() == QPdfDocument::Error::IncorrectPassword
                   ? Refusal{QStringLiteral("Das Dokument \"%1\" ist mit einem Passwort "
                                            "geschützt und lässt sich nicht anzeigen.")
                                 .arg(d.name)}
                   : notShown(d.name);
    // Only the first page is drawn. Its size in points gives just the proportions: an A4 page of
    // 595 x 842 becomes 113 x 160 pixels.
    const QImage first = pdf.render(0, previewSize(pdf.pagePointSize(0)));
    if (first.isNull())
        return notShown(d.name);
    d.thumbnail = pngOf(first);
    QStringList pages;
    qsizetype chars = 0;
    QElapsedTimer reading;
    reading.start();
    // The limits are tested between pages, never within one, so a page that has been started is
    // read to its end. Reaching a limit is no refusal: the pages read so far are kept.
    for (int page = 0; page < std::min(pdf.pageCount(), MaxTextPages) && chars < MaxTextChars &&
                       reading.elapsed() < MaxTextMilliseconds;
         ++page) {
        // Line breaks within a page become single spaces, so a newline in the stored text only
        // ever separates pages. Pages without text are left out, so the line number is not the
        // page number.
        const QString text = pdf.getAllText(page).text().simplified();
        chars += text.size();
        if (!text.isEmpty())
            pages << text;
    }
    // The last page may overshoot: 1,999,000 characters followed by a page of 5,000 pass the
    // loop's test, and the cut here brings the text back to the limit.
    d.text = pages.join(QLatin1Char('\n')).left(MaxTextChars);
    pdf.close();
    return std::nullopt;
}

std::optional<Refusal> inspectImage(DocumentIntake& d) {
    QBuffer buffer(&d.bytes);
    buffer.open(QIODevice::ReadOnly);
    static const char* const formats[] = {"", "", "jpeg", "png", "webp", "tiff"};
    // The type's numeric value is the index, so the table must keep the order of DocumentType and
    // needs an entry for each new image type.
    QImageReader reader(&buffer, formats[int(d.type)]);
    if (!reader.canRead())
        return Refusal{QStringLiteral("Das Bild \"%1\" lässt sich nicht lesen (fehlt dem "
                                      "Programm das Leseprogramm für %2?).")
                           .arg(d.name, DocumentTypeText(d.type).toUpper())};
    // The reader is asked for the dimensions before read(), so the pixel limit below can refuse a
    // picture without decoding it. A size that cannot be told counts as damage.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return notShown(d.name);
    // Widened before multiplying, because 50000 x 50000 is 2.5 billion and does not fit an int.
    // Exactly 120 million pixels still pass.
    if (qint64(size.width()) * size.height() > MaxDocumentPixels)
        return Refusal{QStringLiteral("Das Bild \"%1\" ist mit %2 × %3 Bildpunkten zu groß "
                                      "zum Anzeigen (höchstens 120 Millionen).")
                           .arg(d.name)
                           .arg(size.width())
                           .arg(size.height())};
    // Must be set before read(), which then delivers the picture at preview size already.
    reader.setScaledSize(previewSize(size));
    const QImage preview = reader.read();
    if (preview.isNull())
        return notShown(d.name);
    d.thumbnail = pngOf(preview);
    return std::nullopt;
}

} // namespace

std::variant<DocumentIntake, Refusal> InspectDocument(const QString& name,
                                                      const QByteArray& bytes) {
    if (const auto refusal = CheckDocumentBytes(name, bytes))
        return *refusal;
    DocumentIntake d;
    d.name = name;
    d.bytes = bytes;
    d.type = RecogniseDocumentType(bytes);
    // Whatever is not a PDF goes to the image inspector; a new type that is neither needs its own
    // branch here.
    const auto refusal = d.type == DocumentType::Pdf ? inspectPdf(d) : inspectImage(d);
    if (refusal)
        return *refusal;
    return d;
}

std::variant<DocumentIntake, Refusal> ReadDocumentFile(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists())
        return Refusal{QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(path)};
    if (!info.isFile())
        return Refusal{QStringLiteral("\"%1\" ist keine Datei.").arg(path)};
    // Checked before opening, so a file known to be too large is refused without reading it.
    if (info.size() > MaxDocumentBytes)
        return Refusal{QStringLiteral("Die Datei \"%1\" ist größer als 25 MB.\n%2")
                           .arg(name, AcceptedDocumentsText())};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                           .arg(path, file.errorString())};
    // read one byte beyond the limit: a file that grew meanwhile is still refused
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    // A failed read also returns just a short or empty array; only the error state tells it from a
    // short file.
    if (file.error() != QFileDevice::NoError)
        return Refusal{QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                           .arg(path, file.errorString())};
    return InspectDocument(name, bytes);
}

} // namespace wbq
