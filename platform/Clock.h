// Where "today" and the time of day come from; tests and the screenshot tool
// fix them.
#pragma once

#include <QDateTime>

#include <cmath>

#include "engine/DateCn.h"

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Today's date, without a time of day.
    virtual DateCn::TDateTime today() const = 0;
    // The local date and time now, the time of day as the fraction. A clock
    // that knows only the day says its midnight.
    virtual DateCn::TDateTime now() const { return today(); }
};

class SystemClock final : public Clock {
public:
    DateCn::TDateTime today() const override { return DateCn::Today(); }
    DateCn::TDateTime now() const override {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = now.date();
        const DateCn::TDateTime day = DateCn::EncodeDate(static_cast<std::uint16_t>(date.year()),
                                                         static_cast<std::uint16_t>(date.month()),
                                                         static_cast<std::uint16_t>(date.day()));
        const double time = now.time().msecsSinceStartOfDay() / 86'400'000.0;
        // Before 1899-12-30 the whole part is negative and the time still
        // counts forward: -1.25 is 1899-12-29 at 06:00.
        return day < 0 ? day - time : day + time;
    }
};

class FixedClock final : public Clock {
public:
    // `moment` is a day, with a time of day in its fraction where one matters.
    explicit FixedClock(DateCn::TDateTime moment) : moment_(moment) {}
    DateCn::TDateTime today() const override { return std::trunc(moment_); }
    DateCn::TDateTime now() const override { return moment_; }
    void set(DateCn::TDateTime moment) { moment_ = moment; }

private:
    DateCn::TDateTime moment_;
};

}  // namespace platform
