/*
 * Plays a user who attaches receipts to vouchers, and checks both the widgets and the tables
 * behind them. One fixture starts the whole application and opens a data file through its logon,
 * so the path runs from a drop on the list over a menu command to the viewer. The other works on a
 * bare database and puts the voucher dialog on top of it. What the list or strip shows is compared
 * with the stored rows, and the undo history tells how an action was recorded.
 */
#include "DocumentFixtures.h"
#include "DocumentIntake.h"
#include "GuiTestEnvironment.h"
#include "data/Schema.h"
#include "data/SqlValues.h"
#include "data/UndoHistory.h"
#include "data/WBQDoc.h"
#include "dialogs/LogonDlg.h"
#include "documents/DocumentStrip.h"
#include "documents/DocumentViewer.h"
#include "documents/Documents.h"
#include "frame/ChildFrame.h"
#include "frame/CommandRegistry.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "vouchers/AdoCombo.h"
#include "vouchers/InOutDlg.h"
#include "vouchers/VoucherListModel.h"
#include "vouchers/WBQView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QTreeView>
#include <QUrl>

using namespace wbq;
using namespace wbq::gui;
using wbq::test::GuiTestEnvironment;

namespace {

// Drops the files onto the widget at 'pos', as the desktop does.
void dropFiles(QWidget* target, const QPoint& pos, const QStringList& files) {
    // The events keep only a pointer to the mime data. sendEvent() returns after the target has
    // handled the event, so a local object lives long enough; posted events would outlive it.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A failed ASSERT leaves only this function: the drop is then not sent, but the calling test
    // goes on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class ReceiptsWindowTest : public GuiTestEnvironment {
protected:
    // A fatal failure here keeps the test body from running. The rows are written through a local
    // connection that ends with this function, before open() gives the same file to the
    // application.
    void SetUp() override {
        agreeBeforehand();
        ASSERT_TRUE(start());
        file = dataFile("haus.wbq");
        auto db = Database::open(file, core->log(), clock);
        const qint64 giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        const qint64 kind = db->appendRow("KIND", {{"KNAME", "Zahnarzt"}, {"INCOME", 0}});
        for (int i = 0; i < 2; ++i)
            db->appendRow("VOUCHER", {{"KIND_ID", kind},
                                      {"ACCOUNT_ID", giro},
                                      {"INCOME", 0},
                                      {"BUDAT", clock.now().addDays(-i)},
                                      {"AMOUNT", 120.0 + i}});
    }
    void open() {
        // The answer to the logon is registered first, because the dialog comes up inside
        // openDocument().
        whenShown<CLogonDlg>([](CLogonDlg* dlg) {
            dlg->passwordEdit()->setText("Geheim");
            dlg->accept();
        });
        ASSERT_TRUE(app->openDocument(file));
    }
    CMainFrame* frame() const { return app->mainFrame(); }
    QAction* command(int id) const { return frame()->commands().action(id); }
    QString file;
};

// A PDF dropped onto a row is kept with that voucher; the paper clip shows
// it, "Beleg anzeigen" opens it, and the viewer closes with the document.
TEST_F(ReceiptsWindowTest, ADroppedInvoiceIsShownAndItsViewerClosesWithTheDocument) {
    ASSERT_TRUE(test::WriteFileBytes(path("Rechnung.pdf"),
                                     test::PdfWithPages({"Seite eins", "Seite zwei"})));
    ASSERT_TRUE(test::WriteFileBytes(path("Notiz.txt"), "kein Beleg"));
    open();
    CChildFrame* child = frame()->activeChild();
    CWBQView* list = child->view();
    QAbstractItemView* tree = list->itemView();
    tree->resize(800, 300);
    ASSERT_EQ(tree->model()->rowCount(), 2);
    const QModelIndex second = tree->model()->index(1, VoucherListModel::Kind);
    // The id is read from the row itself, so the database check below fits the voucher on that row
    // whichever way the list sorts.
    const qint64 voucher = second.data(VoucherListModel::IdRole).toLongLong();
    const QPoint onSecond = tree->visualRect(second).center();

    // a file of no accepted type: refused with its reason, nothing kept
    dropFiles(tree->viewport(), onSecond, {path("Notiz.txt")});
    // dropFiles() requires the drag to be accepted even for the text file, so the refusal belongs
    // to the drop, where the user can be told why.
    EXPECT_TRUE(prompter.texts().last().contains("Angenommen werden PDF"));
    dropFiles(tree->viewport(), onSecond, {path("Rechnung.pdf")});
    Database& db = *child->document().connection();
    EXPECT_EQ(GetSqlCount(db, "*", "VOUCHERDOC", "VOUCHER_ID=?", {voucher}), 1);
    const QModelIndex clip = tree->model()->index(1, VoucherListModel::Documents);
    EXPECT_FALSE(clip.data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(
        tree->model()->index(0, VoucherListModel::Documents).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(db.history().undoName(), QStringLiteral("Dokument hinzugefügt"));

    tree->setCurrentIndex(tree->model()->index(0, 0));
    EXPECT_FALSE(command(ID_SHOW_DOCUMENT)->isEnabled());
    tree->setCurrentIndex(second);
    tree->selectionModel()->select(second,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(command(ID_SHOW_DOCUMENT)->isEnabled());
    command(ID_SHOW_DOCUMENT)->trigger();
    // QPointer turns null when the viewer object is destroyed, so the last check can tell a
    // deleted viewer from one that is merely hidden.
    QPointer<CDocumentViewer> viewer = child->findChild<CDocumentViewer*>();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->pageCount(), 2);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Dokument - Rechnung.pdf"));
    viewer->nextPage();
    EXPECT_EQ(viewer->currentPage(), 1);
    viewer->zoomIn();
    EXPECT_GT(viewer->zoom(), 0);
    // "Öffnen mit..." hands the desktop a private copy
    viewer->openWith();
    ASSERT_FALSE(openedUrls.isEmpty());
    const QString copy = openedUrls.last().toLocalFile();
    EXPECT_EQ(readBytes(copy), test::PdfWithPages({"Seite eins", "Seite zwei"}));
    // In Qt's permission flags each hex digit stands for one class of user. 0x0600 is reading and
    // writing for the current user; the two digits to its right, group and others, must be 0. The
    // mask drops the digit of the file's owner, 0x7000.
    EXPECT_EQ(QFile::permissions(copy) & 0x0777, 0x0600);

    command(ID_FILE_CLOSE)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(viewer.isNull());
}

class ReceiptsDialogTest : public GuiTestEnvironment {
protected:
    // Recording starts only after the account and the kind are stored, so the undo history begins
    // empty and the first booking is step 1. Moving the call up would change the undo count a test
    // expects.
    void SetUp() override {
        const QString file = path("haus.wbq");
        CreateDataFile(file, core->log(), clock);
        db = Database::open(file, core->log(), clock);
        giro = db->appendRow("ACCOUNTS", {{"KTNR", "100"}, {"BLZ", "1"}});
        food = db->appendRow("KIND", {{"KNAME", "Lebensmittel"}, {"INCOME", 0}});
        db->history().setRecording(true);
    }
    std::unique_ptr<Database> db;
    qint64 giro = 0, food = 0;
};

// A photo pasted into the strip of a new voucher is held until the voucher
// is booked; voucher and photo are one step, taken back together.
TEST_F(ReceiptsDialogTest, APastedPhotoIsBookedWithItsVoucherInOneStep) {
    CInOutDlg dlg(*context, *db, VoucherMode::NewExpense, -1, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    CDocumentStrip* strip = dlg.documentStrip();
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QApplication::clipboard()->setImage(photo);
    strip->list()->setFocus();
    strip->paste();
    // heldCount() counts documents that are kept in the dialog and are not in the database yet.
    ASSERT_EQ(strip->heldCount(), 1);
    EXPECT_EQ(strip->list()->count(), 1);
    EXPECT_FALSE(strip->list()->item(0)->icon().isNull());
    EXPECT_EQ(GetSqlCount(*db, "*", "DOCUMENT", {}), 0); // nothing stored before booking

    dlg.kindList()->SelectEntry(food);
    dlg.accountList()->SelectEntry(giro);
    dlg.amountEdit()->setText("150,00");
    dlg.book();
    ASSERT_TRUE(dlg.booked());
    const qint64 voucher = GetSqlMax(*db, "ID", "VOUCHER", {}).toLongLong();
    const QList<DocumentInfo> kept = ListDocuments(*db, voucher);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().type, QStringLiteral("png"));
    EXPECT_EQ(strip->list()->count(), 0);
    EXPECT_EQ(db->history().undoCount(), 1);
    EXPECT_EQ(db->history().undoName(), QStringLiteral("Beleg gebucht"));
    db->history().undo();
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHER", {}), 0);
    EXPECT_EQ(GetSqlCount(*db, "*", "DOCUMENT", {}), 0);
    EXPECT_EQ(GetSqlCount(*db, "*", "DOCUMENTDATA", {}), 0);
}

// An edited voucher's strip changes at once; a stored document that cannot
// be shown gives a message in its viewer, never a crash.
TEST_F(ReceiptsDialogTest, AnEditedVouchersStripAndABrokenDocumentsViewer) {
    const qint64 voucher = db->appendRow("VOUCHER", {{"KIND_ID", food},
                                                     {"ACCOUNT_ID", giro},
                                                     {"INCOME", 0},
                                                     {"BUDAT", clock.now()},
                                                     {"AMOUNT", 5.0}});
    ASSERT_TRUE(test::WriteFileBytes(path("Bon.jpg"), test::ImageBytes("JPEG", 300, 200)));
    CInOutDlg dlg(*context, *db, VoucherMode::Edit, voucher, nullptr);
    ASSERT_TRUE(dlg.start());
    dlg.show();
    CDocumentStrip* strip = dlg.documentStrip();
    dropFiles(strip, QPoint(5, 5), {path("Bon.jpg")});
    // The voucher exists already, so the link row is there right after the drop without a call of
    // book().
    EXPECT_EQ(GetSqlCount(*db, "*", "VOUCHERDOC", "VOUCHER_ID=?", {voucher}), 1);
    ASSERT_EQ(strip->list()->count(), 1);
    EXPECT_TRUE(dlg.booked()); // the list is refreshed after the dialog

    // the photo in its viewer: turned and zoomed
    strip->list()->setCurrentRow(0);
    strip->showSelected();
    auto* viewer = dlg.findChild<CDocumentViewer*>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->imageLabel(), nullptr);
    // The photo is 300 x 200, so its label starts wider than high, and a quarter turn swaps the
    // sides. Comparing width with height leaves the scale open.
    const QSize before = viewer->imageLabel()->size();
    EXPECT_GT(before.width(), before.height());
    viewer->rotate();
    EXPECT_LT(viewer->imageLabel()->size().width(), viewer->imageLabel()->size().height());
    viewer->close();

    strip->list()->setCurrentRow(0);
    strip->removeSelected();
    // No other voucher holds this document, so removing its link removes the stored document too.
    EXPECT_EQ(GetSqlCount(*db, "*", "DOCUMENT", {}), 0);
    EXPECT_EQ(strip->list()->count(), 0);

    // a viewer closed at once, while its pages are still being rendered
    const qint64 pdf = AttachDocument(*db, {voucher},
                                      std::get<DocumentIntake>(InspectDocument(
                                          "Vertrag.pdf", test::PdfWithPages({"a", "b", "c"}))));
    // One pass of events lets the work begin without waiting for its end; five rounds give the
    // timing several chances to differ. Deleting a QObject also detaches it from a parent, so the
    // dialog does not delete it again.
    for (int i = 0; i < 5; ++i) {
        CDocumentViewer* quick = ShowDocument(*context, *db, pdf, &dlg);
        ASSERT_NE(quick, nullptr);
        EXPECT_EQ(quick->pageCount(), 3);
        QApplication::processEvents();
        delete quick;
    }

    // bytes that are no PDF, stored past the checks by another program
    db->ExecSql("INSERT INTO DOCUMENT (ID, SHA256, NAME, TYPE, SIZE) VALUES "
                "(7, randomblob(32), 'kaputt.pdf', 'pdf', 9)");
    // The cast stores the literal as a blob, not as text. It begins like a PDF but has no page
    // structure, so the first bytes alone do not give it away.
    db->ExecSql("INSERT INTO DOCUMENTDATA VALUES (7, CAST('%PDF-1.4 x' AS BLOB))");
    db->ExecSql("INSERT INTO VOUCHERDOC VALUES (?, 7)", {voucher});
    CDocumentViewer* broken = ShowDocument(*context, *db, 7, &dlg);
    // Unreadable data still gives a viewer object: the caller gets a window with a message and 0
    // pages, not a null pointer.
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(broken->messageLabel(), nullptr);
    EXPECT_TRUE(broken->messageLabel()->text().contains("lässt sich nicht anzeigen"));
    EXPECT_EQ(broken->pageCount(), 0);
}
