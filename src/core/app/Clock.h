#pragma once

#include <QDate>
#include <QDateTime>

namespace wbq {

// The single source of "now" for the whole program. SQLite's own 'now' is UTC
// and must never be used; everything asks a Clock instead.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// Local wall-clock time of the machine.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A clock that stands still at a chosen moment (tests, reproducible demo data).
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    void set(QDateTime now) { now_ = std::move(now); }

private:
    QDateTime now_;
};

} // namespace wbq
