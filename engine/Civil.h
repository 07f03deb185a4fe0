// Howard Hinnant's civil calendar conversions, shifted to the engine's epoch
// 1899-12-30 (day 0). Internal to engine/.
#pragma once

#include <cstdint>

namespace DateCn::civil {

// The Julian date of day 0, 1899-12-30 00:00.
inline constexpr double kJdOfDayZero = 2415018.5;

struct Ymd {
    int year;
    int month;
    int day;
};

// Valid for every day of the years 1 to 9999 (days -693593 .. 2958465).
constexpr std::int32_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;                                      // [0, 399]
    const int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;    // [0, 365]
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;              // [0, 146096]
    return era * 146097 + doe - 719468 + 25569;
}

constexpr Ymd CivilFromDays(std::int32_t dn) {
    const int z = dn - 25569 + 719468;  // days since 0000-03-01, never negative here
    const int era = z / 146097;
    const int doe = z - era * 146097;                                            // [0, 146096]
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;       // [0, 399]
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                     // [0, 365]
    const int mp = (5 * doy + 2) / 153;                                          // [0, 11]
    const int d = doy - (153 * mp + 2) / 5 + 1;                                  // [1, 31]
    const int m = mp < 10 ? mp + 3 : mp - 9;                                     // [1, 12]
    return {yoe + era * 400 + (m <= 2), m, d};
}

static_assert(CivilFromDays(0).year == 1899 && CivilFromDays(0).month == 12 &&
              CivilFromDays(0).day == 30);
static_assert(DaysFromCivil(1600, 1, 1) == -109571);

}  // namespace DateCn::civil
