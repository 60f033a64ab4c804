/*
 * Keeps the user's printer, paper size, orientation and margins in the settings and applies them
 * to a QPrinter. RunPrinterSetup() starts its dialog from LoadPrinterSetup() and writes the
 * accepted choice back under the same group and keys, so a key or unit changed in one function
 * must be changed in the other.
 */
#include "PrinterSetup.h"

#include "app/AppOptions.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

namespace wbq::gui {

namespace {

const QString Group = QStringLiteral("Settings/Printer");

} // namespace

void LoadPrinterSetup(QPrinter& printer) {
    QSettings s = SettingsStore::userSettings();
    s.beginGroup(Group);
    const QString name = s.value(QStringLiteral("Name")).toString();
    // a printer that is gone leaves the system's own
    if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
    // Size and orientation are stored as the numbers of Qt's enums; a missing key falls back to A4
    // and upright.
    const auto size = QPageSize::PageSizeId(
        s.value(QStringLiteral("PageSize"), int(QPageSize::A4)).toInt());
    const auto orientation = QPageLayout::Orientation(
        s.value(QStringLiteral("Orientation"), int(QPageLayout::Portrait)).toInt());
    const QMarginsF margins(s.value(QStringLiteral("Left"), 10.0).toDouble(),
                            s.value(QStringLiteral("Top"), 10.0).toDouble(),
                            s.value(QStringLiteral("Right"), 10.0).toDouble(),
                            s.value(QStringLiteral("Bottom"), 10.0).toDouble());
    printer.setPageLayout(
        QPageLayout(QPageSize(size), orientation, margins, QPageLayout::Millimeter));
}

bool RunPrinterSetup(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSetup(printer);
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Druckereinstellungen"));
    // Cancelling leaves the stored values as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    // Margins are asked for in millimetres whatever unit the dialog used, because
    // LoadPrinterSetup() reads the bare numbers back as millimetres: 10.0 stays 10 mm.
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QSettings s = SettingsStore::userSettings();
    s.beginGroup(Group);
    s.setValue(QStringLiteral("Name"), printer.printerName());
    s.setValue(QStringLiteral("PageSize"), int(layout.pageSize().id()));
    s.setValue(QStringLiteral("Orientation"), int(layout.orientation()));
    s.setValue(QStringLiteral("Left"), margins.left());
    s.setValue(QStringLiteral("Top"), margins.top());
    s.setValue(QStringLiteral("Right"), margins.right());
    s.setValue(QStringLiteral("Bottom"), margins.bottom());
    return true;
}

} // namespace wbq::gui
