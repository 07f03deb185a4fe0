// Anniversaries (and optionally festivals, solar terms and holidays) as an
// iCalendar file for other calendar programs.
//
// By default every anniversary is written as one all-day event per
// occurrence, its date computed by our engine, so that no reader has to
// expand a lunar rule: the UID of an occurrence is the anniversary's UID and
// the year, the same from one export to the next, so importing again
// updates instead of duplicating. With `rscale` each anniversary is its
// RFC 7529 rule instead, for programs that expand such rules right; never
// both in one file. Festivals, terms and holidays are always dated events.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

#include "anniversaries/Anniversary.h"
#include "anniversaries/Occurrences.h"

namespace anniversaries {

struct ExportOptions {
    int fromYear = 0;  // Gregorian years, both included
    int toYear = 0;
    bool anniversaries = true;
    bool festivals = false;
    bool terms = false;
    bool holidays = false;
    bool rscale = false;
    // A reminder at 09:00 the day before each anniversary.
    bool reminder = false;
};

// This year and the next 30, as far as the engine's years reach.
ExportOptions DefaultExportOptions(int thisYear);

// What is wrong with the options, one sentence; "" when they can be exported.
QString ExportProblem(const ExportOptions& options);

// "奶奶生日（农历三月初八）· 80 周岁 · 虚岁 81" for an occurrence of `a`; in a
// year without the day, "爷爷忌日（农历腊月三十，今年是腊月廿九）".
QString OccurrenceSummary(const Anniversary& a, const Occurrence& occurrence);

// The whole file. Call only with options ExportProblem accepts.
QByteArray ExportIcs(const std::vector<Anniversary>& list, const ExportOptions& options,
                     const QDateTime& now);

}  // namespace anniversaries
