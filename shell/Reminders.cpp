#include "shell/Reminders.h"

#include "anniversaries/Texts.h"
#include "platform/ErrorHandler.h"

namespace shell {

std::vector<Reminder> RemindersFor(const std::vector<anniversaries::Anniversary>& list,
                                   DateCn::DayNumber today) {
    std::vector<Reminder> todays, tomorrows;
    for (const anniversaries::Anniversary& a : list) {
        for (const anniversaries::Occurrence& o :
             anniversaries::OccurrencesBetween(a, today, today + 1)) {
            QString body = anniversaries::DayText(o.day);
            if (const QString lunar = anniversaries::LunarDayText(o.day); !lunar.isEmpty())
                body = lunar + QStringLiteral(" · ") + body;
            if (const QString age = anniversaries::AgeText(a, o.year); !age.isEmpty())
                body += QStringLiteral(" · ") + age;
            (o.day == today ? todays : tomorrows)
                .push_back({anniversaries::CountdownText(o.day, today) + QStringLiteral("：") +
                                anniversaries::CleanName(a.name),
                            body});
        }
    }
    todays.insert(todays.end(), tomorrows.begin(), tomorrows.end());
    return todays;
}

void RemindOfAnniversaries(anniversaries::AnniversaryStore& store, const platform::Clock& clock,
                           platform::Notifier& notifier) {
    store.load();
    if (const QString notice = store.takeNotice(); !notice.isEmpty()) platform::reportError(notice);
    for (const Reminder& r :
         RemindersFor(store.list(), static_cast<DateCn::DayNumber>(clock.today())))
        notifier.notify(r.summary, r.body);
}

}  // namespace shell
