#pragma once

#include <QPlainTextEdit>

namespace wbq::gui {

// A multi-line remark field that takes at most 250 characters.
QPlainTextEdit* makeRemarkEdit(QWidget* parent, int maxLength = 250);

} // namespace wbq::gui
