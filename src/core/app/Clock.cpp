#include "Clock.h"

namespace wbq {

QDateTime SystemClock::now() const {
    // Whole seconds: stored times carry no fractions.
    QDateTime t = QDateTime::currentDateTime();
    return t.addMSecs(-t.time().msec());
}

} // namespace wbq
