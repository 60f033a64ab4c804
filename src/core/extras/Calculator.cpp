/*
 * Turns button and key commands into a running calculation whose entry is kept as text. Typed
 * characters build display_, which also carries the sign of the pending operator, and digit()
 * reads current_ back from it. An operator moves current_ into accumulator_ and waits in pending_;
 * complete() joins the two when the next operator or "=" arrives, so 2 + 3 * 4 gives 20.
 * CalcCommandForKey() translates keys into the numbers press() takes.
 */
#include "Calculator.h"

#include "data/Conversions.h"

#include <Qt>
#include <QtGlobal>
#include <cmath>

namespace wbq {

QString CalcLabel(int command) {
    // Indexed by command - CalcMemoryPlus, so the order must follow the enum: CalcDivide, 109,
    // finds "/" at index 9. Commands outside 100..124, such as CalcBackspace, get an empty string.
    static const char* const labels[] = {"M+", "M-", "MR",   "MC", "+/-", "sqrt", "7",   "8", "9",
                                         "/",  "%",  "4",    "5",  "6",   "*",    "1/x", "1", "2",
                                         "3",  "-",  "CE/C", "0",  ".",   "=",    "+"};
    if (command < CalcMemoryPlus || command > CalcPlus)
        return {};
    return QString::fromLatin1(labels[command - CalcMemoryPlus]);
}

QString CalculatorEngine::format(double value) const {
    return VariantToString(QVariant(value), format_);
}

void CalculatorEngine::show(double value) {
    display_ = format(value);
}

void CalculatorEngine::digit(QChar c) {
    if (c == QLatin1Char('.') && display_.contains(QLatin1Char('.')))
        return;
    display_ += c;
    QString number = display_;
    number.remove(QLatin1Char('*'));
    number.remove(QLatin1Char('/'));
    current_ = number.toDouble();
    clearCount_ = 0;
}

void CalculatorEngine::complete() {
    // With an operator pending, a single character is the bare sign: no operand was typed yet and
    // accumulator_ is shown unchanged.
    if (display_.size() > 1) {
        // Minus adds as well, because digit() has read the operand as negative: 10 - 4 is 10 +
        // (-4) = 6. Dividing by zero gives 0.
        if (pending_ == QLatin1Char('*'))
            accumulator_ *= current_;
        else if (pending_ == QLatin1Char('+') || pending_ == QLatin1Char('-'))
            accumulator_ += current_;
        else if (pending_ == QLatin1Char('/'))
            accumulator_ = current_ == 0 ? 0 : accumulator_ / current_;
    }
    display_ = format(accumulator_);
    current_ = accumulator_;
    // The result lives on in current_ only, so that the next plus or minus, which adds current_ to
    // accumulator_, does not count it twice.
    accumulator_ = 0;
    pending_ = QChar();
}

void CalculatorEngine::completePending() {
    if (!pending_.isNull())
        complete();
}

bool CalculatorEngine::press(int command) {
    switch (command) {
    case Calc0:
    case Calc1:
    case Calc2:
    case Calc3:
    case Calc4:
    case Calc5:
    case Calc6:
    case Calc7:
    case Calc8:
    case Calc9:
    case CalcPoint:
        digit(CalcLabel(command).at(0));
        break;
    case CalcPlus:
    case CalcMinus:
        completePending();
        accumulator_ += current_;
        pending_ = command == CalcPlus ? QLatin1Char('+') : QLatin1Char('-');
        display_ = QString(pending_);
        break;
    case CalcMultiply:
    case CalcDivide:
        completePending();
        accumulator_ = current_;
        pending_ = command == CalcMultiply ? QLatin1Char('*') : QLatin1Char('/');
        display_ = QString(pending_);
        break;
    case CalcEquals:
        // Returning early leaves lastCommand_ at CalcEquals, so further "=" presses are reported
        // too.
        if (lastCommand_ == CalcEquals && notifyOnRepeat_)
            return true;
        clearCount_ = 0;
        // A fresh engine has lastCommand_ 0 and keeps its empty display instead of showing a
        // formatted 0.
        if (lastCommand_ != 0)
            complete();
        break;
    case CalcPercent:
        // With 200 in accumulator_ and 5 typed, multiply gives 10, plus 210, minus 190 (current_
        // is -5) and divide 4000.
        if (pending_ == QLatin1Char('*'))
            accumulator_ = current_ / 100 * accumulator_;
        else if (pending_ == QLatin1Char('+') || pending_ == QLatin1Char('-'))
            accumulator_ = accumulator_ * (current_ + 100) / 100;
        else if (pending_ == QLatin1Char('/'))
            accumulator_ = accumulator_ / (current_ / 100);
        current_ = accumulator_;
        show(accumulator_);
        pending_ = QChar();
        break;
    case CalcSign:
        current_ = -current_;
        show(current_);
        break;
    case CalcSqrt:
        current_ = std::sqrt(current_);
        show(current_);
        break;
    case CalcReciprocal:
        if (display_.isEmpty())
            break;
        current_ = 1 / current_;
        show(current_);
        accumulator_ = current_;
        break;
    case CalcMemoryPlus:
    case CalcMemoryMinus:
        // 5 + 3 followed by M+ stores 8, not 3: the pending sum is finished first and left in
        // current_.
        completePending();
        memory_ += command == CalcMemoryPlus ? current_ : -current_;
        accumulator_ = current_;
        break;
    case CalcMemoryRecall:
        current_ = memory_;
        show(current_);
        break;
    case CalcMemoryClear:
        memory_ = 0;
        break;
    case CalcClear:
        // The first press drops the entry but keeps the operator; a second one with no digit or
        // "=" in between drops accumulator_ and the operator too.
        if (clearCount_ == 0) {
            display_ = pending_.isNull() ? QString() : QString(pending_);
            current_ = 0;
            clearCount_ = 1;
        } else {
            accumulator_ = 0;
            pending_ = QChar();
            clearCount_ = 0;
        }
        break;
    case CalcBackspace:
        if (!display_.isEmpty()) {
            display_.chop(1);
            current_ = display_.toDouble();
        }
        break;
    default:
        // Unknown commands, including the 0 that CalcCommandForKey() returns for unassigned keys,
        // leave even lastCommand_ as it was.
        return false;
    }
    lastCommand_ = command;
    return false;
}

int CalcCommandForKey(int key, bool shift, bool ctrl, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Shift+5 is percent on the main keys only; the number pad's 5 stays a digit.
        if (shift && !keypad && key == Qt::Key_5)
            return CalcPercent;
        if (shift && key == Qt::Key_8)
            return CalcMultiply;
        static const int digits[] = {Calc0, Calc1, Calc2, Calc3, Calc4,
                                     Calc5, Calc6, Calc7, Calc8, Calc9};
        return digits[key - Qt::Key_0];
    }
    switch (key) {
    case Qt::Key_Backspace:
        return CalcBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        return shift ? CalcPlus : CalcEquals;
    case Qt::Key_Escape:
        return CalcClear;
    case Qt::Key_Asterisk:
        return CalcMultiply;
    case Qt::Key_Plus:
        return CalcPlus;
    case Qt::Key_Minus:
        return CalcMinus;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return CalcPoint;
    case Qt::Key_Slash:
    case Qt::Key_NumberSign:
        return CalcDivide;
    case Qt::Key_At:
        return CalcSqrt;
    case Qt::Key_F9:
        return CalcSign;
    case Qt::Key_R:
        return ctrl ? CalcMemoryRecall : CalcReciprocal;
    case Qt::Key_P:
        return ctrl ? CalcMemoryPlus : 0;
    case Qt::Key_M:
        return ctrl ? CalcMemoryMinus : 0;
    case Qt::Key_L:
        return ctrl ? CalcMemoryClear : 0;
    case Qt::Key_Percent:
        return CalcPercent;
    default:
        return 0;
    }
}

} // namespace wbq
