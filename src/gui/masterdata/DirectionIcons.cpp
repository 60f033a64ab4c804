/*
 * Paints a minus and a plus sign in code, each in several sizes, and bundles them into icons, so
 * no image files are needed.
 */
#include "DirectionIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace wbq::gui {

namespace {

QPixmap sign(int size, bool plus) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = plus ? QColor(0x2e, 0x9e, 0x2e) : QColor(0xd0, 0x20, 0x20);
    const QColor edge = fill.darker(160);
    // All measures are sixteenths of the size, so the shape scales: at 32 pixels a unit is 2, and
    // the bar starts at 3, is 26 long and 8 thick.
    const qreal unit = size / 16.0;
    const qreal thick = 4 * unit;
    const QRectF bar(1.5 * unit, (size - thick) / 2, size - 3 * unit, thick);
    QPainterPath path;
    path.addRoundedRect(bar, unit, unit);
    if (plus) {
        QPainterPath upright;
        upright.addRoundedRect(QRectF((size - thick) / 2, 1.5 * unit, thick, size - 3 * unit), unit,
                               unit);
        // Merged into one outline; drawn separately, the bars would show their edges where they
        // cross.
        path = path.united(upright);
    }
    p.setPen(QPen(edge, unit));
    p.setBrush(fill);
    p.drawPath(path);
    return pixmap;
}

QIcon icon(bool plus) {
    QIcon result;
    for (int size : {16, 24, 32})
        result.addPixmap(sign(size, plus));
    return result;
}

} // namespace

QList<QIcon> directionIcons() {
    return {icon(false), icon(true)};
}

} // namespace wbq::gui
