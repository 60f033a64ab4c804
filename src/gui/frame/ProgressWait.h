#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace wbq::gui {

// Long work the user sees and can stop: once it has taken half a second, a
// window over 'parent' says what is done so far and offers "Abbrechen";
// shorter work shows only the wait cursor. The window goes with it.
class ProgressWait {
public:
    ProgressWait(const QString& title, QWidget* parent);
    ~ProgressWait();
    ProgressWait(const ProgressWait&) = delete;
    ProgressWait& operator=(const ProgressWait&) = delete;

    // Shows 'done' and lets the windows answer; false once the user has
    // stopped the work.
    bool tell(const QString& done);
    // The window, once it is shown (for tests).
    QProgressDialog* window() const { return dialog_; }

    static inline int ShownAfterMs = 500; // (tests show it at once)

private:
    QString title_;
    QPointer<QWidget> parent_;
    QElapsedTimer started_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace wbq::gui
