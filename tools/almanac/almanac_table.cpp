// Prints the almanac of every day from FROM to TO (YYYY-MM-DD), one line a
// day, tab-separated: the line of `omenwise-cal almanac`, then the lunar
// year's pillar (by the new year), the two 彭祖百忌 and the twelve hours'
// spirits, which the command leaves out. compare.js reads it beside the
// reference library's answers. A day the calendar has no almanac for prints
// its date and "-".
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/OmenwiseCal.h"
#include "engine/Almanac.h"

namespace {

using namespace DateCn;

bool ParseDate(const char* text, DayNumber& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    day = DayNumberOf(y, m, d);
    int cy = 0, cm = 0, cd = 0;
    CivilOf(day, cy, cm, cd);
    return cy == y && cm == m && cd == d;
}

void Append(std::string& line, std::string_view text) {
    line += '\t';
    line += text;
}

}  // namespace

int main(int argc, char** argv) {
    DayNumber from = 0, to = 0;
    if (argc != 3 || !ParseDate(argv[1], from) || !ParseDate(argv[2], to) || to < from) {
        std::fprintf(stderr, "usage: almanac_table FROM TO   (dates as YYYY-MM-DD)\n");
        return 2;
    }
    std::string line;
    for (DayNumber day = from; day <= to; ++day) {
        int y = 0, m = 0, d = 0;
        CivilOf(day, y, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
        line = cal::AlmanacLine(day);
        if (line.empty()) {
            line = date;
            Append(line, "-");
        } else {
            const Almanac a = AlmanacOf(day);
            std::string spirits;
            for (int h = 0; h < 12; ++h) {
                if (h > 0) spirits += ' ';
                spirits += SpiritName(HourSpiritOf(a.dayCycle, h));
            }
            Append(line, CycleName(a.lunarYearCycle));
            Append(line, PengZuOfStem(a.dayCycle % 10));
            Append(line, PengZuOfBranch(a.dayCycle % 12));
            Append(line, spirits);
        }
        line += '\n';
        std::fputs(line.c_str(), stdout);
    }
    return 0;
}
