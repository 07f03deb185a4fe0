// What the file and the export share of libical. Internal to anniversaries/.
#pragma once

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

#include "engine/ChineseCalendar.h"

namespace anniversaries::ical {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

inline QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The calendar as text, every RRULE with its parts in our order.
QByteArray Serialize(icalcomponent* root);

// An all-day date.
icaltimetype DateOf(DateCn::DayNumber day);
DateCn::DayNumber DayNumberOf(const icaltimetype& time);
icaltimetype UtcTimeOf(const QDateTime& when);

// The value of the first property named `name` (an X- name), "" when none.
QString XProperty(icalcomponent* component, const char* name);
// Replaces every property named `name` with one holding `value`; an empty
// value only removes them.
void SetXProperty(icalcomponent* component, const char* name, const QString& value);
// Removes every property of `kind`.
void RemoveProperties(icalcomponent* component, icalproperty_kind kind);

// An RRULE property of `rule` (the text after "RRULE:").
icalproperty* NewRule(const QString& rule);

// A new VEVENT holding UID, DTSTAMP and an all-day DTSTART.
icalcomponent* NewDayEvent(const QString& uid, DateCn::DayNumber day, const QDateTime& now);

}  // namespace anniversaries::ical
