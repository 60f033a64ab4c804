#include "ChartViewer.h"

#include "ChartApplication.h"
#include "GifWriter.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QMouseEvent>
#include <QToolTip>

namespace wbq::charts {

QString ChartText(const QString& text) {
    return text.toHtmlEscaped();
}

QString GermanNumber(double value, int decimals) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(value, 'f', decimals);
}

std::unique_ptr<QCoreApplication> MakeChartApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

CChartViewer::CChartViewer(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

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
    auto* item = new QGraphicsSimpleTextItem(text, chart());
    QFont font = item->font();
    font.setPointSize(8);
    font.setBold(bold);
    item->setFont(font);
    item->setZValue(20);
    labels_ << Label{series, value, alignment, item};
    placeLabels();
}

void CChartViewer::placeLabels() {
    for (const Label& l : std::as_const(labels_)) {
        const QPointF at = chart()->mapToPosition(l.value, l.series);
        const QRectF box = l.item->boundingRect();
        QPointF pos(at.x() - box.width() / 2, at.y() - box.height() / 2);
        if (l.alignment & Qt::AlignLeft)
            pos.setX(at.x() + 4);
        if (l.alignment & Qt::AlignRight)
            pos.setX(at.x() - box.width() - 4);
        if (l.alignment & Qt::AlignTop)
            pos.setY(at.y() - box.height() - 2);
        l.item->setPos(pos);
        l.item->setVisible(chart()->plotArea().adjusted(-60, -30, 60, 30).contains(at));
    }
}

void CChartViewer::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeLabels();
}

void CChartViewer::hoverPoint(const QString& tooltip, const QVariant& parameter) {
    hovered_ = parameter;
    if (tooltip.isEmpty()) {
        QToolTip::hideText();
        unsetCursor();
        return;
    }
    // plain text, line by line
    QString html = ChartText(tooltip);
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    QToolTip::showText(QCursor::pos(), QStringLiteral("<nobr>%1</nobr>").arg(html), this);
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

QImage CChartViewer::image() {
    if (chart() && chart()->size() != QSizeF(size()))
        chart()->resize(size());
    placeLabels();
    return grab().toImage();
}

void CChartViewer::copyToClipboard() {
    QApplication::clipboard()->setImage(image());
}

QString CChartViewer::save(QString& path) {
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".jpg");
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QImage picture = image();
    if (suffix == QLatin1String("gif"))
        return WriteGif(picture, path);
    const char* format = suffix == QLatin1String("png") ? "PNG" : "JPEG";
    if (!picture.save(path, format, suffix == QLatin1String("png") ? -1 : 92))
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path);
    return {};
}

} // namespace wbq::charts
