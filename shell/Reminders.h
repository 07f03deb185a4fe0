// What the program says at start about the user's anniversaries: each one
// of today and of tomorrow, as a desktop notification.
#pragma once

#include <QString>

#include <vector>

#include "anniversaries/AnniversaryStore.h"
#include "engine/ChineseCalendar.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

namespace shell {

struct Reminder {
    QString summary;  // "今天：奶奶生日"
    QString body;     // "农历三月初八 · 2027年4月14日 星期三 · 81 周岁 · 虚岁 82"
};

// Today's first, then tomorrow's, each in the order of the list.
std::vector<Reminder> RemindersFor(const std::vector<anniversaries::Anniversary>& list,
                                   DateCn::DayNumber today);

// Reads the anniversaries file (telling the user, once, of a file moved
// aside) and notifies what RemindersFor finds.
void RemindOfAnniversaries(anniversaries::AnniversaryStore& store, const platform::Clock& clock,
                           platform::Notifier& notifier);

}  // namespace shell
