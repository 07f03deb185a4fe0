// The anniversaries file as iCalendar, read and written with libical. Each
// anniversary is a VEVENT: its UID, SUMMARY, the first date as DTSTART and
// the yearly rule, for a lunar date an RFC 7529 rule
//   RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=4L;BYMONTHDAY=10;SKIP=BACKWARD
// so that a program that knows RSCALE can read the file itself. Whatever
// else the file holds (other components, properties and parameters another
// program wrote) stays as it is when an anniversary is added, changed or
// removed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "anniversaries/Anniversary.h"

namespace anniversaries {

// The rule of `a` as written after "RRULE:". Lunar dates always say SKIP;
// a Gregorian date says it only for 29 February, the one day a year can lack.
QString RuleText(const Anniversary& a);

// The date of `a` from a rule (its parts in any order) and the date of the
// event's DTSTART; false for a rule that is not one yearly date of ours
// (COUNT, UNTIL, INTERVAL, several months or days, weekdays…).
bool ReadRule(const QString& rule, int startMonth, int startDay, Anniversary& a);

class IcsDocument {
public:
    // An empty calendar.
    IcsDocument();
    ~IcsDocument();
    IcsDocument(IcsDocument&& other) noexcept;
    IcsDocument& operator=(IcsDocument&& other) noexcept;
    IcsDocument(const IcsDocument& other);
    IcsDocument& operator=(const IcsDocument& other);

    // nullopt when `bytes` is not one iCalendar object (VCALENDAR).
    static std::optional<IcsDocument> parse(const QByteArray& bytes);
    QByteArray serialize() const;

    // The events that are anniversaries, in file order.
    std::vector<Anniversary> anniversaries() const;

    // Adds `a` (it must have a UID) or, when an event has its UID, rewrites
    // the properties an anniversary is made of and leaves the others. False
    // when the engine cannot place its first date.
    bool put(const Anniversary& a, const QDateTime& now);
    // False when no event has that UID.
    bool remove(const QString& uid);

private:
    struct Root;
    std::unique_ptr<Root> root_;
};

}  // namespace anniversaries
