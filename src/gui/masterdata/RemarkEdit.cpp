/*
 * Builds a plain-text field that cuts its own content back to maxLength after each change, so
 * typed and pasted text are limited alike.
 */
#include "RemarkEdit.h"

namespace wbq::gui {

QPlainTextEdit* makeRemarkEdit(QWidget* parent, int maxLength) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QStringLiteral("remark"));
    edit->setTabChangesFocus(true);
    edit->setMaximumHeight(80);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const QString text = edit->toPlainText();
        if (text.size() > maxLength) {
            // setPlainText would emit textChanged and re-enter this lambda. It also resets the
            // cursor, hence the move to the end.
            const QSignalBlocker block(edit);
            edit->setPlainText(text.left(maxLength));
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(QTextCursor::End);
            edit->setTextCursor(cursor);
        }
    });
    return edit;
}

} // namespace wbq::gui
