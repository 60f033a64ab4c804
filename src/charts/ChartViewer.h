#pragma once

#include <QChartView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <memory>

class QAbstractSeries;
class QApplication;
class QGraphicsSimpleTextItem;

namespace wbq::charts {

// Shows one chart and gives it what the program's panes and windows need:
// a tooltip and a hand cursor on a data point, a click that carries the
// point's parameter, a right click for the context menu, labels in German
// number format placed at data points, and the picture as an image, on the
// clipboard or in a PNG, JPEG or GIF file.
class CChartViewer : public QChartView {
    Q_OBJECT
public:
    explicit CChartViewer(QWidget* parent = nullptr);

    // Replaces the chart (the viewer owns it) and forgets the labels.
    void showChart(QChart* chart);

    // A label at a data point of a series (chart values), kept in place when
    // the chart is laid out again.
    void addLabel(QAbstractSeries* series, const QPointF& value, const QString& text, bool bold,
                  Qt::Alignment alignment = Qt::AlignCenter);

    // Called by the chart builders when the mouse enters (text not empty) or
    // leaves a data point; 'parameter' valid: the point can be clicked.
    void hoverPoint(const QString& tooltip, const QVariant& parameter);
    void clickPoint(const QVariant& parameter);

    // The parameter of the point clicked last (invalid: none).
    const QVariant& clickedParameter() const { return clicked_; }

    QImage image();
    void copyToClipboard();
    // Writes the picture; the file name's extension chooses PNG, JPEG or GIF
    // (none: ".jpg" is added; another one is refused). Written beside and
    // moved in when complete, never onto the open data file 'dataFile'.
    // Returns the error text, empty on success.
    QString save(QString& path, const QString& dataFile = {});

signals:
    void clicked(const QVariant& parameter);
    void rightClicked(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The view's own tooltip event would hide the point's tooltip while the
    // pointer rests on it: the point's text is shown again instead.
    bool viewportEvent(QEvent* event) override;

private:
    struct Label {
        QAbstractSeries* series;
        QPointF value;
        Qt::Alignment alignment;
        QGraphicsSimpleTextItem* item;
    };
    void placeLabels();

    QList<Label> labels_;
    QVariant clicked_;
    QVariant hovered_;
    QString tooltip_; // the text shown for the point under the pointer
};

// Text handed to a chart is shown as it stands, never as markup.
QString ChartText(const QString& text);
// 1234.5 -> "1.234,50" (decimals digits, thousands points).
QString GermanNumber(double value, int decimals);

// Whether a file name ends in one of the picture extensions (.jpg, .jpeg,
// .png, .gif).
bool IsPictureName(const QString& path);

} // namespace wbq::charts
