#include "engine/LunarRules.h"

#include <iterator>

namespace DateCn::rules {

namespace {

// Whether the month of days [first, next) holds one of the principal terms
// between the two 冬至. The opening 冬至 lies in the eleventh month, which
// is never a candidate for the leap month.
bool HoldsPrincipalTerm(const SuiEvents& e, Day first, Day next) {
    for (Day term : e.principalTerms) {
        if (term >= first && term < next) return true;
    }
    return false;
}

bool WellFormed(const SuiEvents& e) {
    if (e.newMoonCount < 2 || e.newMoonCount > static_cast<int>(std::size(e.newMoons)))
        return false;
    if (e.nextWinterSolstice <= e.winterSolstice) return false;
    for (int i = 1; i < e.newMoonCount; ++i) {
        if (e.newMoons[i] <= e.newMoons[i - 1]) return false;
    }
    return e.newMoons[0] <= e.winterSolstice &&
           e.newMoons[e.newMoonCount - 1] > e.nextWinterSolstice;
}

}  // namespace

SuiMonths ArrangeMonths(const SuiEvents& e) {
    SuiMonths result;
    if (!WellFormed(e)) return result;
    // The eleventh months: the last month begun on or before each 冬至.
    int first = 0;
    while (e.newMoons[first + 1] <= e.winterSolstice) ++first;
    int next = first;
    while (e.newMoons[next + 1] <= e.nextWinterSolstice) ++next;
    const int count = next - first;
    if (count != 12 && count != 13) return result;

    // Twelve principal terms (the opening 冬至 among them) in thirteen months
    // always leave at least one month without.
    int leapAt = -1;  // index among the months, 0 = the eleventh month
    if (count == 13) {
        for (int i = 1; i < count && leapAt < 0; ++i) {
            if (!HoldsPrincipalTerm(e, e.newMoons[first + i], e.newMoons[first + i + 1]))
                leapAt = i;
        }
    }
    result.count = count;
    int number = 11;
    for (int i = 0; i <= count; ++i) result.firstDay[i] = e.newMoons[first + i];
    for (int i = 0; i < count; ++i) {
        if (i == leapAt) {
            result.number[i] = static_cast<std::int8_t>(number);
            result.leap[i] = true;
            continue;
        }
        if (i > 0) number = number % 12 + 1;
        result.number[i] = static_cast<std::int8_t>(number);
    }
    return result;
}

}  // namespace DateCn::rules
