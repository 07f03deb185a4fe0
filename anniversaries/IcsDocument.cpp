#include "anniversaries/IcsDocument.h"

#include <QHash>

#include "anniversaries/IcalSupport.h"
#include "anniversaries/Occurrences.h"

namespace anniversaries {
namespace {

constexpr const char* kKindProperty = "X-OMENWISE-KIND";
constexpr const char* kOriginProperty = "X-OMENWISE-ORIGIN-YEAR";

// A plain number, the whole of `text`; nullopt for anything else.
std::optional<int> number(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || text.startsWith(u'+')) return std::nullopt;
    return value;
}

}  // namespace

QString RuleText(const Anniversary& a) {
    const QString skip =
        a.missing == Missing::Forward ? QStringLiteral("FORWARD") : QStringLiteral("BACKWARD");
    if (a.calendar == Calendar::Lunar)
        return QStringLiteral("RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=%1%2;BYMONTHDAY=%3;SKIP=%4")
            .arg(a.month)
            .arg(a.leap ? QStringLiteral("L") : QString())
            .arg(a.day)
            .arg(skip);
    if (a.month == 2 && a.day == 29)
        return QStringLiteral("RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;SKIP=") + skip;
    return QStringLiteral("FREQ=YEARLY");
}

bool ReadRule(const QString& rule, int startMonth, int startDay, Anniversary& a) {
    QHash<QString, QString> parts;
    for (const QString& part : rule.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0) return false;
        const QString name = part.left(eq).trimmed().toUpper();
        if (parts.contains(name)) return false;
        parts.insert(name, part.mid(eq + 1).trimmed().toUpper());
    }
    if (parts.value(QStringLiteral("FREQ")) != QLatin1String("YEARLY")) return false;
    static const QStringList known = {QStringLiteral("FREQ"),     QStringLiteral("INTERVAL"),
                                      QStringLiteral("RSCALE"),   QStringLiteral("SKIP"),
                                      QStringLiteral("BYMONTH"),  QStringLiteral("BYMONTHDAY"),
                                      QStringLiteral("WKST")};
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (!known.contains(it.key())) return false;
    if (parts.contains(QStringLiteral("INTERVAL")) && parts.value(QStringLiteral("INTERVAL")) != QLatin1String("1"))
        return false;

    const QString rscale = parts.value(QStringLiteral("RSCALE"), QStringLiteral("GREGORIAN"));
    const QString skip = parts.value(QStringLiteral("SKIP"), QStringLiteral("OMIT"));
    if (skip != QLatin1String("OMIT") && skip != QLatin1String("BACKWARD") &&
        skip != QLatin1String("FORWARD"))
        return false;
    // OMIT drops the year; we have no such choice, and the day before keeps
    // it nearest to where it belongs.
    a.missing = skip == QLatin1String("FORWARD") ? Missing::Forward : Missing::Backward;

    QString month = parts.value(QStringLiteral("BYMONTH"));
    const bool leap = month.endsWith(u'L');
    if (leap) month.chop(1);
    const std::optional<int> byMonth =
        parts.contains(QStringLiteral("BYMONTH")) ? number(month) : std::optional<int>(startMonth);
    const std::optional<int> byDay = parts.contains(QStringLiteral("BYMONTHDAY"))
                                         ? number(parts.value(QStringLiteral("BYMONTHDAY")))
                                         : std::optional<int>(startDay);
    if (!byMonth || !byDay) return false;

    if (rscale == QLatin1String("CHINESE")) {
        // A lunar date needs both: DTSTART's Gregorian month and day say nothing.
        if (!parts.contains(QStringLiteral("BYMONTH")) || !parts.contains(QStringLiteral("BYMONTHDAY")))
            return false;
        a.calendar = Calendar::Lunar;
        a.leap = leap;
    } else if (rscale == QLatin1String("GREGORIAN")) {
        if (leap) return false;
        a.calendar = Calendar::Gregorian;
        a.leap = false;
    } else {
        return false;
    }
    a.month = *byMonth;
    a.day = *byDay;
    if (a.month < 1 || a.month > 12 || a.day < 1 || a.day > (a.calendar == Calendar::Lunar ? 30 : 31))
        return false;
    return true;
}

struct IcsDocument::Root {
    ical::ComponentPtr calendar;
};

IcsDocument::IcsDocument() : root_(std::make_unique<Root>()) {
    root_->calendar.reset(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root_->calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root_->calendar.get(),
                               icalproperty_new_prodid("-//Omenwise//Omenwise//ZH"));
}

IcsDocument::~IcsDocument() = default;
IcsDocument::IcsDocument(IcsDocument&& other) noexcept = default;
IcsDocument& IcsDocument::operator=(IcsDocument&& other) noexcept = default;

IcsDocument::IcsDocument(const IcsDocument& other) : root_(std::make_unique<Root>()) {
    root_->calendar.reset(icalcomponent_new_clone(other.root_->calendar.get()));
}

IcsDocument& IcsDocument::operator=(const IcsDocument& other) {
    if (this != &other) root_->calendar.reset(icalcomponent_new_clone(other.root_->calendar.get()));
    return *this;
}

std::optional<IcsDocument> IcsDocument::parse(const QByteArray& bytes) {
    QByteArray text = bytes;
    if (text.startsWith("\xef\xbb\xbf")) text.remove(0, 3);
    // libical reads up to the first NUL: what follows would be lost on the
    // next write.
    if (text.contains('\0')) return std::nullopt;
    icalcomponent* parsed = icalparser_parse_string(text.constData());
    icalerror_clear_errno();
    if (!parsed) return std::nullopt;
    if (icalcomponent_isa(parsed) != ICAL_VCALENDAR_COMPONENT) {
        icalcomponent_free(parsed);
        return std::nullopt;
    }
    IcsDocument document;
    document.root_->calendar.reset(parsed);
    return document;
}

QByteArray IcsDocument::serialize() const {
    return ical::Serialize(root_->calendar.get());
}

namespace {

// The anniversary an event stands for, or nullopt.
std::optional<Anniversary> anniversaryOf(icalcomponent* event) {
    Anniversary a;
    a.uid = ical::Text(icalcomponent_get_uid(event));
    if (a.uid.isEmpty()) return std::nullopt;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return std::nullopt;
    if (icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY) != 1) return std::nullopt;
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!ReadRule(ical::Text(icalproperty_get_value_as_string(rule)), start.month, start.day, a))
        return std::nullopt;
    a.name = ical::Text(icalcomponent_get_summary(event));
    a.kind = ical::XProperty(event, kKindProperty).compare(QLatin1String("BIRTHDAY"),
                                                            Qt::CaseInsensitive) == 0
                 ? Kind::Birthday
                 : Kind::Other;
    a.originYear = number(ical::XProperty(event, kOriginProperty)).value_or(0);
    a.firstYear = start.year;
    if (a.calendar == Calendar::Lunar) {
        const DateCn::ChineseDay day = DateCn::ChineseDayOf(ical::DayNumberOf(start));
        if (day.code != 0) a.firstYear = day.lunarYear;
    }
    return a;
}

icalcomponent* eventWithUid(icalcomponent* calendar, const QString& uid) {
    const QByteArray wanted = uid.toUtf8();
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const char* id = icalcomponent_get_uid(e);
        if (id && wanted == id) return e;
    }
    return nullptr;
}

}  // namespace

std::vector<Anniversary> IcsDocument::anniversaries() const {
    std::vector<Anniversary> result;
    icalcomponent* calendar = root_->calendar.get();
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        if (std::optional<Anniversary> a = anniversaryOf(e)) result.push_back(std::move(*a));
    }
    return result;
}

bool IcsDocument::put(const Anniversary& a, const QDateTime& now) {
    if (a.uid.isEmpty()) return false;
    const std::optional<Occurrence> first = FirstOccurrence(a);
    if (!first) return false;
    icalcomponent* calendar = root_->calendar.get();
    icalcomponent* event = eventWithUid(calendar, a.uid);
    if (!event) {
        event = ical::NewDayEvent(a.uid, first->day, now);
        // An anniversary takes no time: it never shows the user as busy.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(calendar, event);
    } else {
        ical::RemoveProperties(event, ICAL_DTSTART_PROPERTY);
        ical::RemoveProperties(event, ICAL_DTSTAMP_PROPERTY);
        ical::RemoveProperties(event, ICAL_LASTMODIFIED_PROPERTY);
        icalcomponent_add_property(event, icalproperty_new_dtstamp(ical::UtcTimeOf(now)));
        icalcomponent_add_property(event, icalproperty_new_lastmodified(ical::UtcTimeOf(now)));
        icalcomponent_add_property(event, icalproperty_new_dtstart(ical::DateOf(first->day)));
    }
    ical::RemoveProperties(event, ICAL_SUMMARY_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_summary(CleanName(a.name).toUtf8().constData()));
    ical::RemoveProperties(event, ICAL_RRULE_PROPERTY);
    icalcomponent_add_property(event, ical::NewRule(RuleText(a)));
    ical::SetXProperty(event, kKindProperty,
                       a.kind == Kind::Birthday ? QStringLiteral("BIRTHDAY") : QStringLiteral("OTHER"));
    ical::SetXProperty(event, kOriginProperty,
                       a.originYear != 0 ? QString::number(a.originYear) : QString());
    return true;
}

bool IcsDocument::remove(const QString& uid) {
    icalcomponent* calendar = root_->calendar.get();
    icalcomponent* event = eventWithUid(calendar, uid);
    if (!event) return false;
    icalcomponent_remove_component(calendar, event);
    icalcomponent_free(event);
    return true;
}

}  // namespace anniversaries
