// omenwise-cal: the calendar of 1600 to 2400 on the command line, for
// terminal users and scripts, and the user's anniversaries for other
// calendar programs. Everything but the process itself lives here,
// so that the whole command runs from a test as from a shell.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/ChineseCalendar.h"

namespace cal {

struct Context {
    DateCn::TDateTime today = 0;
    // Today's date in a month grid in reverse video; only for a terminal.
    bool highlightToday = false;
};

// What the command prints and how it ends: status 0 with `out`, 1 when the
// engine has no answer, 2 on misuse; `err` is then one line and `out` empty.
struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the command with its arguments (without the program's name).
Outcome Run(std::span<const std::string_view> args, const Context& context);

// The almanac of a day as the word `almanac` prints it, tab-separated,
// without the line's end; empty where the engine has no almanac for it.
std::string AlmanacLine(DateCn::DayNumber day);

// "2026-12-22T04:50:14+08:00": the instant in Beijing time, the seconds
// truncated, so that its date is always the day BeijingDayOf gives.
std::string BeijingTimeText(DateCn::JulianDayUT instant);

}  // namespace cal
