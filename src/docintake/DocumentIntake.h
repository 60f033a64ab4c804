#pragma once

#include "documents/Documents.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace wbq {

// The most pixels a photo may have (a picture claiming more is refused
// before anything is decoded).
constexpr qint64 MaxDocumentPixels = 120LL * 1000 * 1000;
// The edge of a document's small preview.
constexpr int DocumentPreviewEdge = 160;

// Checks a document given as bytes: its type from the content, its size,
// and that it can be shown (a PDF with pages, an image that decodes within
// the limits); reads the text layer of a PDF and makes the preview. A
// refusal names what is accepted.
std::variant<DocumentIntake, Refusal> InspectDocument(const QString& name, const QByteArray& bytes);

// The same for a file the user chose: a regular file of at most 25 MB,
// read once.
std::variant<DocumentIntake, Refusal> ReadDocumentFile(const QString& path);

} // namespace wbq
