#include "PdfOutput.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace wbq {

QString WritePdf(const QString& html, const QString& path) {
    QPdfWriter writer(path);
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)))
        return QStringLiteral("Seitenformat A4 nicht verfügbar");
    writer.setTitle(QStringLiteral("Druckausgabe"));
    writer.setCreator(QStringLiteral("WBQ"));
    // the document keeps 2 cm of its own around its contents
    QTextDocument document;
    document.setHtml(html);
    document.print(&writer);
    return {};
}

std::unique_ptr<QCoreApplication> MakeToolApplication(int& argc, char** argv, bool pages) {
    if (!pages)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace wbq
