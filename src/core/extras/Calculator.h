#pragma once

#include <QString>

namespace wbq {

// The pocket calculator's buttons, numbered row by row (100 + 5 x row + column).
enum CalcCommand : int {
    CalcMemoryPlus = 100,
    CalcMemoryMinus = 101,
    CalcMemoryRecall = 102,
    CalcMemoryClear = 103,
    CalcSign = 104,
    CalcSqrt = 105,
    Calc7 = 106,
    Calc8 = 107,
    Calc9 = 108,
    CalcDivide = 109,
    CalcPercent = 110,
    Calc4 = 111,
    Calc5 = 112,
    Calc6 = 113,
    CalcMultiply = 114,
    CalcReciprocal = 115,
    Calc1 = 116,
    Calc2 = 117,
    Calc3 = 118,
    CalcMinus = 119,
    CalcClear = 120,
    Calc0 = 121,
    CalcPoint = 122,
    CalcEquals = 123,
    CalcPlus = 124,
    CalcBackspace = 200, // keyboard only
};

// The label of a button ("M+", "7", "CE/C", ...).
QString CalcLabel(int command);

// A calculator that works strictly left to right: every operator first
// completes the pending one.
class CalculatorEngine {
public:
    // printf format of shown results ("%f", or "%0.2f" in the dialog)
    void setNumberFormat(const QString& format) { format_ = format; }
    void setNotifyOnRepeatedEquals(bool on) { notifyOnRepeat_ = on; }

    // Runs a button or key command. Returns true when it was a repeated "="
    // with notification on (the display was not touched).
    bool press(int command);

    const QString& display() const { return display_; }
    double value() const { return current_; }
    double memory() const { return memory_; }

private:
    void digit(QChar c);
    // "=": finishes the pending operation and shows the result (the
    // accumulator, 0 when nothing was pending).
    void complete();
    // Operators and memory keys finish a pending operation first.
    void completePending();
    void show(double value);
    QString format(double value) const;

    QString format_ = QStringLiteral("%f");
    bool notifyOnRepeat_ = false;
    QString display_;
    double current_ = 0;
    double accumulator_ = 0;
    QChar pending_;
    double memory_ = 0;
    int clearCount_ = 0;
    int lastCommand_ = 0;
};

// The command of a key, or 0: the control's keyboard table. keypad tells
// whether the key came from the number pad.
int CalcCommandForKey(int qtKey, bool shift, bool ctrl, bool keypad);

} // namespace wbq
