#include "cli/OmenwiseCal.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "anniversaries/AnniversaryStore.h"
#include "anniversaries/Export.h"
#include "engine/Almanac.h"
#include "engine/DateCn.h"

#ifndef OMENWISE_VERSION
#define OMENWISE_VERSION "unknown"
#endif

namespace cal {

namespace {

using DateCn::ChineseDay;
using DateCn::DayNumber;
using DateCn::TDateTime;

constexpr int kFirstYear = DateCn::CalendarFirstYear;
constexpr int kLastYear = DateCn::CalendarLastYear;
const std::string kRange = std::to_string(kFirstYear) + "-" + std::to_string(kLastYear);

// Misuse of the command: exit status 2 and this message.
struct Misuse {
    std::string message;
};
// A question inside the range that the engine cannot answer: exit status 1.
struct NoAnswer {
    std::string message;
};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string TwoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string DateText(DayNumber day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(day, year, month, dayOfMonth);
    return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(dayOfMonth);
}

// ---- Arguments -------------------------------------------------------------

// Digits only, between `min` and `max` of them; -1 for anything else.
int Number(std::string_view text, std::size_t min, std::size_t max) {
    if (text.size() < min || text.size() > max) return -1;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

void RequireYearInRange(int year, std::string_view text) {
    if (year < kFirstYear || year > kLastYear) {
        throw Misuse{std::string(text) + ": year outside " + kRange};
    }
}

// YYYY, YYYY-MM or YYYY-MM-DD (month and day in one digit or two), split at
// its dashes; false when the text has another form.
bool SplitDate(std::string_view text, int parts, int* out) {
    for (int i = 0; i < parts; ++i) {
        const std::size_t dash = i + 1 < parts ? text.find('-') : std::string_view::npos;
        const std::string_view part = text.substr(0, dash);
        out[i] = i == 0 ? Number(part, 4, 4) : Number(part, 1, 2);
        if (out[i] < 0 || (i + 1 < parts && dash == std::string_view::npos)) return false;
        text = dash == std::string_view::npos ? std::string_view{} : text.substr(dash + 1);
    }
    return true;
}

int ParseYear(std::string_view text) {
    int year = 0;
    if (!SplitDate(text, 1, &year)) throw Misuse{Quoted(text) + " is not a year (YYYY)"};
    RequireYearInRange(year, text);
    return year;
}

struct YearMonth {
    int year;
    int month;
};

YearMonth ParseMonth(std::string_view text) {
    int ym[2];
    if (!SplitDate(text, 2, ym)) throw Misuse{Quoted(text) + " is not a month (YYYY-MM)"};
    RequireYearInRange(ym[0], text);
    if (ym[1] < 1 || ym[1] > 12) throw Misuse{std::string(text) + ": no such month"};
    return {ym[0], ym[1]};
}

DayNumber ParseDate(std::string_view text) {
    int ymd[3];
    if (!SplitDate(text, 3, ymd)) throw Misuse{Quoted(text) + " is not a date (YYYY-MM-DD)"};
    RequireYearInRange(ymd[0], text);
    if (ymd[1] < 1 || ymd[1] > 12 || ymd[2] < 1 || ymd[2] > DateCn::DaysInMonth(ymd[0], ymd[1])) {
        throw Misuse{std::string(text) + ": no such date"};
    }
    return DateCn::DayNumberOf(ymd[0], ymd[1], ymd[2]);
}

DayNumber Today(const Context& context) {
    const DayNumber today = static_cast<DayNumber>(context.today);
    const int year = DateCn::YearOfDate(today);
    if (year < kFirstYear || year > kLastYear) {
        throw NoAnswer{"today (" + DateText(today) + ") lies outside " + kRange};
    }
    return today;
}

// ---- What the engine says ----------------------------------------------------

ChineseDay LunarDay(DayNumber day) {
    const ChineseDay lunar = DateCn::ChineseDayOf(day);
    if (lunar.code == 0) throw NoAnswer{"no lunar date for " + DateText(day) + " in this build"};
    return lunar;
}

bool IsFirstOfMonth(const ChineseDay& day) {
    return (day.code < 0 ? -day.code : day.code) % 100 == 1;
}

// "冬月初四", "闰二月初一".
std::string LunarDateText(const ChineseDay& day) {
    return std::string(DateCn::FullMonthNameOf(day)) + std::string(DateCn::DayNameOf(day));
}

// "?农历日期、大雪的日期可能相差一日": the mark and which facts rest on an
// instant too near midnight to be sure of; `term` names the term, or "节气".
std::string DoubtText(bool monthStart, std::string_view term) {
    std::string what = "?";
    if (monthStart) what += "农历日期";
    if (!term.empty()) {
        if (monthStart) what += "、";
        what += std::string(term) + "的日期";
    }
    return what + "可能相差一日";
}

std::string DoubtText(const ChineseDay& day) {
    if (day.doubt == DateCn::DoubtNone) return {};
    const std::string_view term = day.solarTerm != 0 ? DateCn::SolarTermNameOf(day) : "节气";
    return DoubtText((day.doubt & DateCn::DoubtMonthStart) != 0,
                     (day.doubt & DateCn::DoubtSolarTerm) != 0 ? term : "");
}

NoAnswer NoAlmanac(DayNumber day) {
    return {"no almanac for " + DateText(day) + " in this build"};
}

// What the day's line (`day`) and the almanac's columns (`almanac`) say of a
// day's almanac: the pillars (the year's by 立春, the month's by 节), 纳音,
// officer, spirit and whether it is 黄道, 冲, 煞 and the mansion.
struct AlmanacFields {
    std::string_view year, month, day, naYin, officer, spirit;
    bool yellowPath;
    std::string_view clash, sha;
    int mansion;
};

std::optional<AlmanacFields> AlmanacFieldsOf(const DateCn::Almanac& a) {
    using namespace DateCn;
    if (!a.known) return std::nullopt;
    const int branch = a.dayCycle % 12;
    return AlmanacFields{CycleName(a.yearCycle),    CycleName(a.monthCycle),
                         CycleName(a.dayCycle),     NaYinName(a.dayCycle),
                         OfficerName(a.officer),    SpiritName(a.daySpirit),
                         IsYellowPath(a.daySpirit), BranchAnimal(ClashBranch(branch)),
                         ShaDirection(branch),      a.mansion};
}

// "丙午年 庚子月 庚申日 石榴木 成日 青龙（黄道） 冲虎 煞南 角木蛟", as an
// almanac prints it.
std::string AlmanacText(DayNumber day) {
    const std::optional<AlmanacFields> f = AlmanacFieldsOf(DateCn::AlmanacOf(day));
    if (!f) throw NoAlmanac(day);
    return std::string(f->year) + "年 " + std::string(f->month) + "月 " + std::string(f->day) +
           "日 " + std::string(f->naYin) + " " + std::string(f->officer) + "日 " +
           std::string(f->spirit) + (f->yellowPath ? "（黄道）" : "（黑道）") + " 冲" +
           std::string(f->clash) + " 煞" + std::string(f->sha) + " " +
           std::string(DateCn::MansionFullName(f->mansion));
}

// The text under a date in a month grid, by the calendar window's precedence:
// festival, term, holiday, the month's name on its first day, the day's name.
std::string_view CellText(DayNumber date, const ChineseDay& day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(date, year, month, dayOfMonth);
    if (const auto festival = DateCn::FestivalOf(day, date); !festival.empty()) return festival;
    if (const auto term = DateCn::SolarTermNameOf(day); !term.empty()) return term;
    if (const auto holiday = DateCn::HolidayOf(dayOfMonth, date); !holiday.empty()) return holiday;
    return IsFirstOfMonth(day) ? DateCn::MonthNameOf(day) : DateCn::DayNameOf(day);
}

// ---- A month as a grid ---------------------------------------------------------

// Columns a text takes in a terminal: our texts are ASCII and CJK characters,
// which take two columns each.
int Columns(std::string_view text) {
    int columns = 0;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            ++columns;
        } else if (c >= 0xE0) {
            columns += 2;  // the lead byte of a three- or four-byte character
        } else if (c >= 0xC0) {
            ++columns;
        }
    }
    return columns;
}

// A line of text laid out by terminal columns.
class Line {
public:
    // Pads with spaces to `column` (at least one space after earlier text), then appends.
    void Put(int column, std::string_view text) {
        if (!text_.empty() && column <= column_) column = column_ + 1;
        text_.append(static_cast<std::size_t>(column - column_), ' ');
        column_ = column;
        Append(text);
    }
    void Append(std::string_view text) {
        text_ += text;
        column_ += Columns(text);
    }
    // Text the terminal does not show, such as an escape sequence.
    void Invisible(std::string_view text) { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    int column_ = 0;
};

// A cell is four columns for a date and a two-character name, two more for a
// third character, and one between cells; dates end where two-character
// names end, as the weekday names do.
constexpr int kNameColumns = 4;
constexpr int kStride = 7;
constexpr int kGridColumns = 6 * kStride + kNameColumns;

std::string MonthGrid(int year, int month, const Context& context) {
    const DayNumber first = DateCn::DayNumberOf(year, month, 1);
    const int length = DateCn::DaysInMonth(year, month);
    const DayNumber today = static_cast<DayNumber>(context.today);
    std::vector<ChineseDay> days;
    for (int d = 0; d < length; ++d) days.push_back(LunarDay(first + d));

    std::string title = std::to_string(year) + "年" + std::to_string(month) + "月 ";
    const std::string_view firstAnimal = DateCn::LunarYearAnimalOf(days.front());
    const std::string_view lastAnimal = DateCn::LunarYearAnimalOf(days.back());
    title += std::string(firstAnimal) + "年";
    if (lastAnimal != firstAnimal) title += "/" + std::string(lastAnimal) + "年";
    Line heading;
    heading.Put(std::max(0, (kGridColumns - Columns(title)) / 2), title);
    std::string out = heading.Text() + "\n";

    static constexpr std::string_view kWeekdays[7] = {"日", "一", "二", "三", "四", "五", "六"};
    Line weekdays;
    for (int c = 0; c < 7; ++c) weekdays.Put(c * kStride + kNameColumns - 2, kWeekdays[c]);
    out += weekdays.Text() + "\n";

    bool doubtMonthStart = false, doubtTerm = false;
    const int lead = DateCn::DayOfWeek(first) - 1;  // Sunday first
    for (int weekStart = -lead; weekStart < length; weekStart += 7) {
        Line numbers, names;
        for (int c = 0; c < 7; ++c) {
            const int d = weekStart + c;
            if (d < 0 || d >= length) continue;
            const ChineseDay& day = days[static_cast<std::size_t>(d)];
            const std::string number = std::to_string(d + 1);
            const bool highlight = context.highlightToday && first + d == today;
            numbers.Put(c * kStride + kNameColumns - Columns(number), "");
            if (highlight) numbers.Invisible("\x1b[7m");
            numbers.Append(number);
            if (highlight) numbers.Invisible("\x1b[27m");
            if (day.doubt != DateCn::DoubtNone) numbers.Append("?");
            doubtMonthStart |= (day.doubt & DateCn::DoubtMonthStart) != 0;
            doubtTerm |= (day.doubt & DateCn::DoubtSolarTerm) != 0;
            names.Put(c * kStride, CellText(first + d, day));
        }
        out += numbers.Text() + "\n" + names.Text() + "\n";
    }
    if (doubtMonthStart || doubtTerm)
        out += DoubtText(doubtMonthStart, doubtTerm ? "节气" : "") + "\n";
    return out;
}

// ---- The words -------------------------------------------------------------------

using Args = std::span<const std::string_view>;

std::string MonthWord(const Context& context, std::string_view text) {
    if (text.find('-') == std::string_view::npos) {
        const int year = ParseYear(text);
        std::string out;
        for (int month = 1; month <= 12; ++month) {
            if (month > 1) out += "\n";
            out += MonthGrid(year, month, context);
        }
        return out;
    }
    const YearMonth ym = ParseMonth(text);
    return MonthGrid(ym.year, ym.month, context);
}

std::string DayWord(Args args, const Context& context) {
    const DayNumber date = args.empty() ? Today(context) : ParseDate(args[0]);
    const ChineseDay day = LunarDay(date);
    int year = 0, month = 0, dayOfMonth = 0;
    DateCn::CivilOf(date, year, month, dayOfMonth);
    // Fields in a fixed order; those that do not apply are left out.
    const std::string fields[] = {
        DateText(date),
        std::string(DateCn::WeekdayName(date)),
        "农历" + LunarDateText(day),
        std::string(DateCn::LunarYearAnimalOf(day)) + "年",
        std::string(DateCn::SolarTermNameOf(day)),
        std::string(DateCn::FestivalOf(day, date)),
        std::string(DateCn::HolidayOf(dayOfMonth, date)),
        std::string(DateCn::StarSignOf(date)),
        AlmanacText(date),
        DoubtText(day),
    };
    std::string line;
    for (const std::string& field : fields) {
        if (field.empty()) continue;
        if (!line.empty()) line += ' ';
        line += field;
    }
    return line + "\n";
}

// FROM and TO, in order.
struct Span {
    DayNumber from;
    DayNumber to;
};
Span ParseSpan(Args args) {
    const DayNumber from = ParseDate(args[0]);
    const DayNumber to = ParseDate(args[1]);
    if (from > to) throw Misuse{std::string(args[0]) + " is after " + std::string(args[1])};
    return {from, to};
}

std::string DaysWord(Args args, const Context&) {
    const auto [from, to] = ParseSpan(args);
    std::string out;
    out.reserve(static_cast<std::size_t>(to - from + 1) * 40);
    for (DayNumber date = from; date <= to; ++date) {
        const ChineseDay day = LunarDay(date);
        out += DateText(date);
        out += '\t';
        out += std::to_string(day.code);
        out += '\t';
        out += DateCn::MonthNameOf(day);
        out += '\t';
        out += DateCn::DayNameOf(day);
        out += '\t';
        out += DateCn::SolarTermNameOf(day);
        out += '\t';
        if (day.doubt != DateCn::DoubtNone) out += '?';
        out += '\n';
    }
    return out;
}

std::string AlmanacWord(Args args, const Context&) {
    const auto [from, to] = ParseSpan(args);
    std::string out;
    out.reserve(static_cast<std::size_t>(to - from + 1) * 240);
    for (DayNumber date = from; date <= to; ++date) {
        const std::string line = AlmanacLine(date);
        if (line.empty()) throw NoAlmanac(date);
        out += line;
        out += '\n';
    }
    return out;
}

std::string TermsWord(Args args, const Context& context) {
    const int year = args.empty() ? DateCn::YearOfDate(Today(context)) : ParseYear(args[0]);
    std::string out;
    for (int term = 1; term <= 24; ++term) {
        const DateCn::JulianDayUT instant = DateCn::SolarTermInstant(year, term);
        if (!std::isfinite(instant)) {
            throw NoAnswer{"no solar-term instants for " + std::to_string(year) + " in this build"};
        }
        out += BeijingTimeText(instant);
        out += '\t';
        out += DateCn::SolarTermName(term);
        out += '\n';
    }
    return out;
}

std::string NewMoonsWord(Args args, const Context& context) {
    const int year = args.empty() ? DateCn::YearOfDate(Today(context)) : ParseYear(args[0]);
    std::array<DateCn::JulianDayUT, 16> instants{};
    const int count = DateCn::NewMoonsOf(year, instants.data(), static_cast<int>(instants.size()));
    if (count <= 0) {
        throw NoAnswer{"no new-moon instants for " + std::to_string(year) + " in this build"};
    }
    std::string out;
    for (int i = 0; i < std::min<int>(count, instants.size()); ++i) {
        if (!std::isfinite(instants[static_cast<std::size_t>(i)])) {
            throw NoAnswer{"no new-moon instants for " + std::to_string(year) + " in this build"};
        }
        out += BeijingTimeText(instants[static_cast<std::size_t>(i)]) + "\n";
    }
    return out;
}

// ---- export-ics ----------------------------------------------------------------

// The options of export-ics, as --help lists them. An option with an
// argument takes it as the next word or after '='.
struct ExportOption {
    std::string_view name;
    std::string_view argument;  // "" for a switch
    std::string_view summary;
};

constexpr ExportOption kExportOptions[] = {
    {"--from", "YEAR", "the first year (this year)"},
    {"--to", "YEAR", "the last year (the first + 30, 2400 at most)"},
    {"--anniversaries", "FILE", "the anniversaries (the user's file)"},
    {"--festivals", "", "also the festivals"},
    {"--terms", "", "also the 24 solar terms"},
    {"--holidays", "", "also the Gregorian holidays"},
    {"--rscale", "", "the RFC 7529 rules instead of dated events"},
    {"--reminder", "", "a reminder at 09:00 the day before"},
};

// The options as given: the argument of each, or "" for a switch; absent
// when not given.
struct ExportArgs {
    std::optional<std::string_view> given[std::size(kExportOptions)];

    bool Has(std::string_view name) const { return Value(name).has_value(); }
    std::optional<std::string_view> Value(std::string_view name) const {
        for (std::size_t i = 0; i < std::size(kExportOptions); ++i)
            if (kExportOptions[i].name == name) return given[i];
        return std::nullopt;
    }
};

ExportArgs ParseExportArgs(Args args) {
    ExportArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> value;
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (!name.starts_with("-")) {
            throw Misuse{"export-ics takes options only, not " + Quoted(name) + " (see --help)"};
        }
        std::size_t k = 0;
        while (k < std::size(kExportOptions) && kExportOptions[k].name != name) ++k;
        if (k == std::size(kExportOptions)) {
            throw Misuse{"unknown option " + Quoted(name) + " (see --help)"};
        }
        const ExportOption& option = kExportOptions[k];
        if (parsed.given[k]) throw Misuse{std::string(name) + " given twice"};
        if (option.argument.empty()) {
            if (value) throw Misuse{std::string(name) + " takes no value"};
            parsed.given[k] = "";
            continue;
        }
        if (!value && i + 1 < args.size()) value = args[++i];
        if (!value || value->empty()) {
            throw Misuse{std::string(name) + " needs a " +
                         (option.argument == "YEAR" ? "year" : "file") + " (" + std::string(name) +
                         " " + std::string(option.argument) + ")"};
        }
        parsed.given[k] = value;
    }
    return parsed;
}

// The anniversaries in `path`; a file that cannot be used is misuse and
// stays exactly as it is (the program moves such a file aside, we do not).
std::vector<anniversaries::Anniversary> ReadAnniversaries(const std::string& path, bool given) {
    anniversaries::FileReading r =
        anniversaries::ReadAnniversaryFile(QFile::decodeName(path.c_str()));
    const std::string file = path + ": ";
    switch (r.status) {
        case anniversaries::FileReading::Missing:
            // The user's own file before the first anniversary is added.
            if (!given) return {};
            throw Misuse{file + "no such file"};
        case anniversaries::FileReading::Ok:
            return r.document.anniversaries();
        case anniversaries::FileReading::Folder:
            throw Misuse{file + "a directory, not an anniversaries file"};
        case anniversaries::FileReading::NotAFile:
            throw Misuse{file + "not a regular file"};
        case anniversaries::FileReading::TooLarge:
            throw Misuse{
                file + "over " +
                std::to_string(anniversaries::AnniversaryStore::MaxFileSize / (1024 * 1024)) +
                " MB, too large for an anniversaries file"};
        case anniversaries::FileReading::Unreadable:
            throw Misuse{file + "cannot be read (" + r.error.toStdString() + ")"};
        case anniversaries::FileReading::NotCalendar:
            break;
    }
    throw Misuse{file + "not an iCalendar file, or damaged"};
}

std::string ExportIcsWord(Args args, const Context& context) {
    const ExportArgs parsed = ParseExportArgs(args);
    anniversaries::ExportOptions options;
    const std::optional<std::string_view> from = parsed.Value("--from");
    const std::optional<std::string_view> to = parsed.Value("--to");
    options.fromYear = from ? ParseYear(*from) : DateCn::YearOfDate(Today(context));
    options.toYear =
        to ? ParseYear(*to) : anniversaries::DefaultExportOptions(options.fromYear).toYear;
    if (options.fromYear > options.toYear) {
        const std::string start = from ? "--from " + std::to_string(options.fromYear)
                                       : "this year (" + std::to_string(options.fromYear) + ")";
        throw Misuse{start + " is after --to " + std::to_string(options.toYear)};
    }
    options.festivals = parsed.Has("--festivals");
    options.terms = parsed.Has("--terms");
    options.holidays = parsed.Has("--holidays");
    options.rscale = parsed.Has("--rscale");
    options.reminder = parsed.Has("--reminder");
    if (const QString problem = anniversaries::ExportProblem(options); !problem.isEmpty()) {
        throw Misuse{problem.toStdString()};
    }

    const std::optional<std::string_view> file = parsed.Value("--anniversaries");
    const std::vector<anniversaries::Anniversary> list = ReadAnniversaries(
        file ? std::string(*file)
             : QFile::encodeName(anniversaries::AnniversaryStore::defaultPath()).toStdString(),
        file.has_value());
    return anniversaries::ExportIcs(list, options, QDateTime::currentDateTimeUtc()).toStdString();
}

// The words the command knows. A new word is a function of the form above
// and a row here; --help lists the rows in this order. A word checks all its
// arguments before it works and reports trouble by throwing Misuse or
// NoAnswer; Run prints what it returns only when it returns.
struct Word {
    std::string_view name;
    std::string_view arguments;  // as --help shows them
    std::string_view summary;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string (*run)(Args args, const Context& context);
};

constexpr Word kWords[] = {
    {"day", "[DATE]", "the day in one line, with its almanac",
     0, 1, DayWord},
    {"days", "FROM TO", "a line a day: lunar code, month, day, term, ?", 2,
     2, DaysWord},
    {"almanac", "FROM TO",
     "the almanac, a line a day, tab-separated", 2, 2,
     AlmanacWord},
    {"terms", "[YEAR]", "the 24 solar terms of the year, to the second", 0, 1, TermsWord},
    {"new-moons", "[YEAR]", "the new moons of the year, to the second", 0, 1, NewMoonsWord},
    {"export-ics", "[OPTIONS]", "anniversaries as iCalendar, on standard output", 0,
     std::numeric_limits<std::size_t>::max(), ExportIcsWord},
};

std::string Help() {
    struct Row {
        std::string usage;
        std::string_view summary;
    };
    std::vector<Row> rows = {
        {"omenwise-cal", "this month, the lunar day under each date"},
        {"omenwise-cal YYYY-MM", "that month"},
        {"omenwise-cal YYYY", "the twelve months of that year"},
    };
    for (const Word& word : kWords) {
        rows.push_back(
            {"omenwise-cal " + std::string(word.name) + " " + std::string(word.arguments),
             word.summary});
    }
    std::vector<Row> options;
    for (const ExportOption& option : kExportOptions) {
        options.push_back({std::string(option.name) +
                               (option.argument.empty() ? "" : " " + std::string(option.argument)),
                           option.summary});
    }
    // A usage wider than this has its summary on a line of its own, so that
    // the others keep room for theirs in 80 columns.
    constexpr std::size_t kWidest = 30;
    std::size_t width = 0;
    for (const Row& row : rows)
        if (row.usage.size() <= kWidest) width = std::max(width, row.usage.size());
    for (const Row& row : options) width = std::max(width, row.usage.size() + 2);
    const auto lines = [&width](const std::vector<Row>& table, std::string_view indent) {
        std::string out;
        for (const Row& row : table) {
            out += std::string(indent) + row.usage;
            const std::size_t used = indent.size() + row.usage.size();
            out += used + 2 <= width + 4 ? std::string(width + 4 - used, ' ')
                                         : "\n" + std::string(width + 4, ' ');
            out += std::string(row.summary) + "\n";
        }
        return out;
    };
    std::string out =
        "Usage: omenwise-cal [YYYY-MM | YYYY]\n"
        "       omenwise-cal WORD [ARGUMENTS]\n"
        "The Gregorian and Chinese lunar calendar of " +
        kRange + ", in Beijing time.\n\n";
    out += lines(rows, "  ");
    out += "  omenwise-cal --help | --version\n\nexport-ics OPTIONS:\n";
    out += lines(options, "    ");
    out +=
        "\nDATE, FROM and TO are YYYY-MM-DD; YEAR is this year when left out.\n"
        "export-ics writes each anniversary once a year, on the day this calendar\n"
        "gives; the user's file is $XDG_DATA_HOME/omenwise/anniversaries.ics.\n"
        "? marks a day whose lunar date or solar term rests on an instant so near\n"
        "midnight that it may be a day off. Years before 1901 are today's rules\n"
        "applied backwards, not the calendars printed at the time.\n"
        "Exit status: 0 done, 1 no answer or output failed, 2 misuse.\n";
    return out;
}

std::string Dispatch(Args args, const Context& context) {
    if (args.empty()) {
        int year = 0, month = 0, day = 0;
        DateCn::CivilOf(Today(context), year, month, day);
        return MonthGrid(year, month, context);
    }
    const std::string_view first = args[0];
    if (first.empty()) throw Misuse{"an empty argument (see --help)"};
    if (first == "--help" || first == "-h" || first == "--version" || first == "-V") {
        if (args.size() > 1) throw Misuse{std::string(first) + " takes no arguments"};
        return first == "--help" || first == "-h" ? Help() : "omenwise-cal " OMENWISE_VERSION "\n";
    }
    if (first.front() >= '0' && first.front() <= '9') {
        if (args.size() > 1) throw Misuse{"a month takes no further arguments"};
        return MonthWord(context, first);
    }
    if (first.front() == '-') throw Misuse{"unknown option " + Quoted(first) + " (see --help)"};
    for (const Word& word : kWords) {
        if (word.name != first) continue;
        const Args rest = args.subspan(1);
        if (rest.size() < word.minArgs || rest.size() > word.maxArgs) {
            throw Misuse{std::string(word.name) + " takes " +
                         (word.minArgs == word.maxArgs ? "" : "at most ") +
                         std::to_string(word.maxArgs) + " argument" +
                         (word.maxArgs == 1 ? "" : "s") + " (" + std::string(word.arguments) + ")"};
        }
        return word.run(rest, context);
    }
    throw Misuse{"unknown word " + Quoted(first) + " (see --help)"};
}

}  // namespace

Outcome Run(std::span<const std::string_view> args, const Context& context) {
    Outcome outcome;
    try {
        outcome.out = Dispatch(args, context);
    } catch (const Misuse& misuse) {
        outcome = {2, {}, "omenwise-cal: " + misuse.message + "\n"};
    } catch (const NoAnswer& none) {
        outcome = {1, {}, "omenwise-cal: " + none.message + "\n"};
    }
    return outcome;
}

std::string AlmanacLine(DayNumber day) {
    using namespace DateCn;
    const Almanac a = AlmanacOf(day);
    const std::optional<AlmanacFields> f = AlmanacFieldsOf(a);
    if (!f) return {};
    std::string line = DateText(day);
    for (const std::string_view column :
         {f->year, f->month, f->day, f->naYin, f->officer, f->spirit,
          std::string_view(f->yellowPath ? "黄道" : "黑道"), f->clash, f->sha,
          MansionName(f->mansion)}) {
        line += '\t';
        line += column;
    }
    std::string hours, lucks;
    for (int h = 0; h < 12; ++h) {
        if (h > 0) {
            hours += ' ';
            lucks += ' ';
        }
        hours += CycleName(HourCycleOf(a.dayCycle, h));
        lucks += IsYellowPath(HourSpiritOf(a.dayCycle, h)) ? "吉" : "凶";
    }
    return line + '\t' + hours + '\t' + lucks;
}

std::string BeijingTimeText(DateCn::JulianDayUT instant) {
    const DayNumber day = DateCn::BeijingDayOf(instant);
    // The same sum BeijingDayOf floors, so that its fraction belongs to that day.
    const double fraction = instant + DateCn::BeijingOffsetDays - 2415018.5 - day;
    const int seconds = std::clamp(static_cast<int>(std::floor(fraction * 86400.0)), 0, 86399);
    return DateText(day) + "T" + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) +
           ":" + TwoDigits(seconds % 60) + "+08:00";
}

}  // namespace cal
