/*
 * Shows one chart at a time and adds what the chart lacks: value labels, tooltips, clicks with a
 * parameter, and export as a picture. A builder calls showChart and then addLabel; each label
 * remembers its series and value, and placeLabels works out its pixel position again whenever the
 * plot area or the widget changes size. Hover handlers report to hoverPoint, whose stored
 * parameter a left click sends on through clickPoint. Clipboard and file export both take their
 * picture from image().
 */
#include "ChartViewer.h"

#include "ChartApplication.h"
#include "GifWriter.h"
#include "app/OutputFile.h"
#include "data/DbError.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QToolTip>

namespace wbq::charts {

// For text the chart draws as rich text. Plain text items and the argument of hoverPoint take the
// text unescaped.
QString ChartText(const QString& text) {
    return text.toHtmlEscaped();
}

// Independent of the system's locale: 1234.5 with two decimals gives "1.234,50".
QString GermanNumber(double value, int decimals) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(value, 'f', decimals);
}

std::unique_ptr<QCoreApplication> MakeChartApplication(int& argc, char** argv) {
    // Must be set before the QApplication is constructed, which is when Qt loads its platform
    // plugin. A platform chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

CChartViewer::CChartViewer(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, mouse moves arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

// Takes ownership of the new chart and deletes the old one, which setChart releases to the caller.
// The labels are forgotten first, because their items die with the old chart and placeLabels must
// not touch them.
void CChartViewer::showChart(QChart* chart) {
    labels_.clear(); // the items belong to the old chart's scene
    hovered_ = {};
    QChart* old = this->chart();
    setChart(chart);
    if (old && old != chart)
        delete old;
    connect(chart, &QChart::plotAreaChanged, this, &CChartViewer::placeLabels);
}

void CChartViewer::addLabel(QAbstractSeries* series, const QPointF& value, const QString& text,
                            bool bold, Qt::Alignment alignment) {
    // As a child of the chart the item is deleted with it; labels_ only points to it. showChart
    // must therefore have been called before.
    auto* item = new QGraphicsSimpleTextItem(text, chart());
    QFont font = item->font();
    font.setPointSize(8);
    font.setBold(bold);
    item->setFont(font);
    item->setZValue(20);
    labels_ << Label{series, value, alignment, item};
    placeLabels();
}

// Goes through the labels in the order they were added, so an earlier one wins the space. A hidden
// label takes no space and cannot block a later one.
void CChartViewer::placeLabels() {
    // a figure is shown whole or not at all: a text that would lie on one
    // placed before it is left out (its value stays in the tooltip)
    QList<QRectF> placed;
    for (const Label& l : std::as_const(labels_)) {
        const QPointF at = chart()->mapToPosition(l.value, l.series);
        const QRectF box = l.item->boundingRect();
        QPointF pos(at.x() - box.width() / 2, at.y() - box.height() / 2);
        // AlignLeft means that the text starts at the point: for a point at x 100 and a text 40
        // wide, x becomes 104, against 56 with AlignRight and 80 when centred.
        if (l.alignment & Qt::AlignLeft)
            pos.setX(at.x() + 4);
        if (l.alignment & Qt::AlignRight)
            pos.setX(at.x() - box.width() - 4);
        if (l.alignment & Qt::AlignTop)
            pos.setY(at.y() - box.height() - 2);
        l.item->setPos(pos);
        const QRectF where(pos, box.size());
        // Tests the point, not the text box, with some margin around the plot area; a value far
        // off the axes hides its label.
        bool free = chart()->plotArea().adjusted(-60, -30, 60, 30).contains(at);
        for (const QRectF& other : std::as_const(placed))
            if (free && other.adjusted(-1, 0, 1, 0).intersects(where))
                free = false;
        if (free)
            placed << where;
        l.item->setVisible(free);
    }
}

void CChartViewer::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeLabels();
}

// Tooltip events are answered here and not passed on, so the view's own handling cannot replace
// the chart's text.
bool CChartViewer::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (!tooltip_.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tooltip_, this);
        return true;
    }
    return QChartView::viewportEvent(event);
}

void CChartViewer::hoverPoint(const QString& tooltip, const QVariant& parameter) {
    hovered_ = parameter;
    if (tooltip.isEmpty()) {
        tooltip_.clear();
        QToolTip::hideText();
        unsetCursor();
        return;
    }
    // plain text, line by line
    QString html = ChartText(tooltip);
    // Breaks are inserted after escaping, or their tags would be escaped too, and "\r\n" goes
    // first so that the pair gives one break.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    tooltip_ = QStringLiteral("<nobr>%1</nobr>").arg(html);
    QToolTip::showText(QCursor::pos(), tooltip_, this);
    // The hand appears only over points with a parameter; charts that pass an empty QVariant keep
    // the normal cursor.
    if (parameter.isValid())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CChartViewer::clickPoint(const QVariant& parameter) {
    clicked_ = parameter;
    emit clicked(parameter);
}

void CChartViewer::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    // a click on a point carries its parameter; elsewhere none
    if (event->button() == Qt::LeftButton)
        clickPoint(hovered_);
}

void CChartViewer::contextMenuEvent(QContextMenuEvent* event) {
    emit rightClicked(event->globalPos());
    event->accept();
}

// The chart is fitted to the widget first, as a view that was never shown may not have laid it
// out; the labels then follow the new size before the grab.
QImage CChartViewer::image() {
    if (chart() && chart()->size() != QSizeF(size()))
        chart()->resize(size());
    placeLabels();
    return grab().toImage();
}

void CChartViewer::copyToClipboard() {
    QApplication::clipboard()->setImage(image());
}

// Returns an empty string on success, otherwise the message for the user. 'path' is changed in
// place: "kosten" becomes "kosten.jpg". The suffix is checked before any output is opened.
QString CChartViewer::save(QString& path, const QString& dataFile) {
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".jpg");
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!IsPictureName(path))
        return QStringLiteral("Die Datei \"%1\" hat keine Bildendung (.jpg, .png oder .gif).")
            .arg(path);
    const QImage picture = image();
    try {
        OutputFile file(path, dataFile);
        if (suffix == QLatin1String("gif")) {
            // The GIF writer works by file name instead of the device; an error returns before
            // commit.
            if (const QString error = WriteGif(picture, file.writeByName()); !error.isEmpty())
                return error;
            file.commit(OutputKind::Gif);
            return {};
        }
        // encoded in memory, so that a full disk is met by the file's own
        // checks and never inside the encoder
        const bool png = suffix == QLatin1String("png");
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        if (!picture.save(&encoded, png ? "PNG" : "JPEG", png ? -1 : 92))
            return QStringLiteral("Das Bild kann nicht umgewandelt werden.");
        if (file.device().write(encoded.data()) != encoded.data().size())
            return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                .arg(path, file.device().errorString());
        // Reached only when all encoded bytes were accepted.
        file.commit(png ? OutputKind::Png : OutputKind::Jpeg);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

// Looks at the last suffix in any case: "A.PNG" passes, "a.png.txt" and a name without suffix do
// not.
bool IsPictureName(const QString& path) {
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("png"), QStringLiteral("gif")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

} // namespace wbq::charts
