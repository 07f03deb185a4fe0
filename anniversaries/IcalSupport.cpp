#include "anniversaries/IcalSupport.h"

#include <QList>

#include <algorithm>
#include <cstdlib>

namespace anniversaries {

namespace {

int partRank(const QByteArray& name) {
    static constexpr const char* order[] = {
        "RSCALE", "FREQ",   "UNTIL",    "COUNT",      "INTERVAL",  "BYSECOND", "BYMINUTE", "BYHOUR",
        "BYDAY",  "BYYEARDAY", "BYWEEKNO", "BYMONTH", "BYMONTHDAY", "BYSETPOS", "WKST",     "SKIP",
    };
    for (int i = 0; i < int(std::size(order)); ++i)
        if (qstricmp(name.constData(), order[i]) == 0) return i;
    return int(std::size(order));
}

QByteArray reorderedRule(const QByteArray& value) {
    QList<QByteArray> parts = value.split(';');
    std::stable_sort(parts.begin(), parts.end(), [](const QByteArray& a, const QByteArray& b) {
        return partRank(a.left(a.indexOf('='))) < partRank(b.left(b.indexOf('=')));
    });
    return parts.join(';');
}

// Folds a content line at 75 octets, never inside a UTF-8 sequence.
QByteArray folded(const QByteArray& line) {
    QByteArray out;
    qsizetype start = 0;
    qsizetype limit = 75;
    while (line.size() - start > limit) {
        qsizetype cut = start + limit;
        while (cut > start && (uchar(line[cut]) & 0xC0) == 0x80) --cut;
        out += line.mid(start, cut - start) + "\r\n ";
        start = cut;
        limit = 74;
    }
    return out + line.mid(start) + "\r\n";
}

// Writes every RRULE with its parts in one order: RSCALE and FREQ first,
// then BYMONTH before BYMONTHDAY, SKIP last, as RFC 7529 writes them
// (libical puts BYMONTHDAY first). The order means nothing to a reader.
QByteArray WithRulePartsInOrder(const QByteArray& ics) {
    const QList<QByteArray> lines = ics.split('\n');
    QByteArray out;
    out.reserve(ics.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i == lines.size() - 1 && line.isEmpty()) break;
        if (line.endsWith('\r')) line.chop(1);
        if (!line.startsWith("RRULE:") && !line.startsWith("RRULE;")) {
            out += line + "\r\n";
            continue;
        }
        // The whole content line: continuation lines begin with a blank.
        while (i + 1 < lines.size() && (lines[i + 1].startsWith(' ') || lines[i + 1].startsWith('\t'))) {
            QByteArray next = lines[++i].mid(1);
            if (next.endsWith('\r')) next.chop(1);
            line += next;
        }
        // The value begins after the first colon outside a quoted parameter.
        bool quoted = false;
        qsizetype colon = -1;
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (line[k] == '"') quoted = !quoted;
            if (line[k] == ':' && !quoted) {
                colon = k;
                break;
            }
        }
        if (colon < 0) {
            out += folded(line);
            continue;
        }
        out += folded(line.left(colon + 1) + reorderedRule(line.mid(colon + 1)));
    }
    return out;
}

}  // namespace

namespace ical {

QByteArray Serialize(icalcomponent* root) {
    char* text = icalcomponent_as_ical_string_r(root);
    const QByteArray bytes(text ? text : "");
    icalmemory_free_buffer(text);
    return WithRulePartsInOrder(bytes);
}

icaltimetype DateOf(DateCn::DayNumber day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(day, year, month, dayOfMonth);
    icaltimetype time = icaltime_null_date();
    time.year = year;
    time.month = month;
    time.day = dayOfMonth;
    time.is_date = 1;
    return time;
}

DateCn::DayNumber DayNumberOf(const icaltimetype& time) {
    return DateCn::DayNumberOf(time.year, time.month, time.day);
}

icaltimetype UtcTimeOf(const QDateTime& when) {
    const QDateTime utc = when.toUTC();
    icaltimetype time = icaltime_null_time();
    time.year = utc.date().year();
    time.month = utc.date().month();
    time.day = utc.date().day();
    time.hour = utc.time().hour();
    time.minute = utc.time().minute();
    time.second = utc.time().second();
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

QString XProperty(icalcomponent* component, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return Text(icalproperty_get_value_as_string(p));
    }
    return QString();
}

void SetXProperty(icalcomponent* component, const char* name, const QString& value) {
    // Collected first: removing while iterating would skip the next one.
    std::vector<icalproperty*> old;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0) old.push_back(p);
    }
    for (icalproperty* p : old) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
    if (value.isEmpty()) return;
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(component, p);
}

void RemoveProperties(icalcomponent* component, icalproperty_kind kind) {
    std::vector<icalproperty*> old;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        old.push_back(p);
    for (icalproperty* p : old) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

icalproperty* NewRule(const QString& rule) {
    const QByteArray text = rule.toUtf8();
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(text.constData());
    icalproperty* property = icalproperty_new_rrule(recurrence);
    // The property keeps a copy of the RSCALE name; the one parsed here is ours.
    free(recurrence.rscale);
    return property;
}

icalcomponent* NewDayEvent(const QString& uid, DateCn::DayNumber day, const QDateTime& now) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcTimeOf(now)));
    icalcomponent_add_property(event, icalproperty_new_dtstart(DateOf(day)));
    return event;
}

}  // namespace ical
}  // namespace anniversaries
