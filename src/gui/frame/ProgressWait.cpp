#include "ProgressWait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace wbq::gui {

ProgressWait::ProgressWait(const QString& title, QWidget* parent) : title_(title), parent_(parent) {
    started_.start();
}

ProgressWait::~ProgressWait() {
    if (dialog_) {
        QGuiApplication::restoreOverrideCursor();
        delete dialog_;
    }
}

bool ProgressWait::tell(const QString& done) {
    if (!dialog_) {
        if (started_.elapsed() < ShownAfterMs)
            return true;
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(title_);
        dialog_->setCancelButtonText(QStringLiteral("Abbrechen"));
        dialog_->setRange(0, 0); // how much is left is not known
        // nothing else can be done meanwhile, in no window of the program
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumWidth(380); // room for its title
        // the pointer over the window, where "Abbrechen" can be clicked
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        dialog_->show();
    }
    dialog_->setLabelText(done);
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

} // namespace wbq::gui
