#include "calendar/DateWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QStringList>

#include "anniversaries/AnniversaryStore.h"
#include "anniversaries/Texts.h"
#include "calendar/AnniversaryEditor.h"
#include "calendar/AnniversaryList.h"

#include <algorithm>
#include <iterator>

#include "calendar/Controls.h"
#include "calendar/UpDown.h"
#include "engine/ChineseCalendar.h"
#include "platform/Accessible.h"
#include "platform/ClickLabel.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/Placement.h"

namespace DateWin {

std::uint16_t ShownYear = 0;
std::uint16_t ShownMonth = 0;
std::uint16_t ShownDay = 0;
CellLabels DayLabels{};
CellLabels LunarLabels{};
TFRM_Date* FRM_Date = nullptr;

namespace {

constexpr int kClientWidth = 331;
constexpr int kClientHeight = 285;
constexpr int kFirstYear = DateCn::CalendarFirstYear;
constexpr int kLastYear = DateCn::CalendarLastYear;
// The first and last day the keys can reach.
TDateTime firstDate() {
    return DateCn::EncodeDate(kFirstYear, 1, 1);
}
TDateTime lastDate() {
    return DateCn::EncodeDate(kLastYear, 12, 31);
}
// 11 points at 96 dpi.
constexpr int kDayNumberPixels = 15;

const QColor kLunarDayColour(0x00, 0x40, 0x00);
const QColor kLunarMonthColour(0xFF, 0x00, 0x00);
const QColor kHolidayColour(0xFF, 0x80, 0x00);
const QColor kSolarTermColour(0x53, 0x53, 0xFF);
const QColor kFestivalColour(0xFF, 0x80, 0x00);

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont songti(int pixels, bool bold = false) {
    return platform::PixelFont(QStringLiteral("宋体"), pixels, bold);
}

// "Arial Black" is a face of its own; where a substitute stands in, the
// heaviest weight keeps its look.
QFont arialBlack(int pixels) {
    QFont font = platform::PixelFont(QStringLiteral("Arial Black"), pixels);
    font.setWeight(QFont::Black);
    return font;
}

void setTextColour(QLabel* label, const QColor& colour) {
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void setTag(QLabel* label, int tag) {
    const QVariant current = label->property("tag");
    if (current.isValid() && current.toInt() == tag) return;
    label->setProperty("tag", tag);
}

template <class Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text,
                 const QFont& font, const QColor& colour, Qt::Alignment alignment = {}) {
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment ? alignment : Qt::AlignLeft | Qt::AlignTop);
    setTextColour(label, colour);
    return label;
}

// A day's lunar texts, "" where they do not apply. The years of the tables
// read them from the tables, so that those years look as they always have;
// the computed calendar gives the years around them. Out of the calendar's
// range (only today can be) the tables' empty answers stand.
struct LunarTexts {
    std::string_view day;    // "初一" .. "三十"
    std::string_view month;  // "正月" .. "腊月", "闰四"
    std::string_view term;
    std::string_view festival;
    std::string_view animal;  // of the lunar year: "卯兔"
    DateCn::ChineseDay computed;
};

LunarTexts lunarTextsOf(TDateTime date) {
    LunarTexts texts;
    texts.computed = DateCn::ChineseDayOf(date);
    if (DateCn::LunarCodeOf(date) != 0 || texts.computed.code == 0) {
        texts.day = DateCn::LunarDayName(date);
        texts.month = DateCn::LunarMonthName(date);
        texts.term = DateCn::SolarTermOf(date);
        texts.festival = DateCn::LunarFestivalOf(date);
        texts.animal = DateCn::YearAnimalOf(date);
    } else {
        texts.day = DateCn::DayNameOf(texts.computed);
        texts.month = DateCn::MonthNameOf(texts.computed);
        texts.term = DateCn::SolarTermNameOf(texts.computed);
        texts.festival = DateCn::FestivalOf(texts.computed, date);
        texts.animal = DateCn::LunarYearAnimalOf(texts.computed);
    }
    return texts;
}

// Why a day may be a day off, for its tooltip and its spoken name: its month
// begins, or its term falls, at an instant too near midnight to be sure of.
// Empty for a certain day.
QString doubtNote(const DateCn::ChineseDay& day) {
    QStringList notes;
    if (day.doubt & DateCn::DoubtMonthStart) {
        notes << QStringLiteral("农历日期可能相差一日（合朔时刻临近子夜）");
    }
    if (day.doubt & DateCn::DoubtSolarTerm) {
        const std::string_view term = DateCn::SolarTermNameOf(day);
        notes << (term.empty() ? QStringLiteral("节气") : fromEngine(term)) +
                     QStringLiteral("的日期可能相差一日（交节时刻临近子夜）");
    }
    return notes.join(QStringLiteral("；"));
}

void makeWeekdayRow(QWidget* parent, int firstNumber, int top, int firstLeft) {
    constexpr TDateTime kSunday = 1;  // 1899-12-31
    for (int i = 0; i < 7; ++i) {
        const bool weekend = i == 0 || i == 6;
        const QByteArray name = "Label" + QByteArray::number(firstNumber + i);
        makeLabel(parent, name.constData(), QRect(firstLeft + 40 * i, top, 36, 12),
                  fromEngine(DateCn::WeekdayName(kSunday + i)), songti(12),
                  weekend ? Qt::red : Qt::black);
    }
}

}  // namespace

std::uint16_t DaysInMonthOf(std::uint16_t year, std::uint16_t month) {
    return static_cast<std::uint16_t>(DateCn::DaysInMonth(year, month));
}

std::uint16_t DaysInMonthOfDate(TDateTime date) {
    std::uint16_t year = 0, month = 0, day = 0;
    DateCn::DecodeDate(date, year, month, day);
    return DaysInMonthOf(year, month);
}

TDateTime ClampedDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    const std::uint16_t last = DaysInMonthOf(year, month);
    return DateCn::EncodeDate(year, month, day > last ? last : day);
}

QString DayName(TDateTime date, const QStringList& anniversaries) {
    std::uint16_t year = 0, month = 0, day = 0;
    DateCn::DecodeDate(date, year, month, day);
    QString name = QStringLiteral("%1年%2月%3日 ").arg(year).arg(month).arg(day) +
                   fromEngine(DateCn::WeekdayName(date));
    const LunarTexts lunar = lunarTextsOf(date);
    if (!lunar.day.empty()) {
        name += QStringLiteral(" 农历") + fromEngine(DateCn::FullMonthNameOf(lunar.computed)) +
                fromEngine(lunar.day);
    }
    const std::string_view holiday = DateCn::HolidayOf(day, date);
    if (holiday.size() > 3) name += QLatin1Char(' ') + fromEngine(holiday);
    for (const std::string_view note : {lunar.term, lunar.festival})
        if (!note.empty()) name += QLatin1Char(' ') + fromEngine(note);
    if (const QString doubt = doubtNote(lunar.computed); !doubt.isEmpty()) {
        name += QLatin1Char(' ') + doubt;
    }
    if (!anniversaries.isEmpty())
        name += QStringLiteral(" 纪念日：") + anniversaries.join(QStringLiteral("、"));
    return name;
}

TFRM_Date::TFRM_Date(const platform::Clock& clock, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      clock_(clock) {
    setObjectName(QStringLiteral("FRM_Date"));
    setWindowTitle(QStringLiteral("Zantir日历"));
    setFont(songti(12));
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    resize(kClientWidth, kClientHeight);

    buildDesignedControls();
    platform::guarded([this] { FormCreate(); });
    // The grid's marks and its focus ring go over the day marker, under the
    // cells' text, which leaves them uncovered where it has no ink.
    if (dayLabels_[1]) grid_->stackUnder(dayLabels_[1]);
    // The spinners and "今天" stay above everything, the cells included.
    UpDown1->raise();
    UpDown2->raise();
    StaticText1->raise();
    // A screen reader reads the day list, the controls, the animal and the
    // star sign. The cells say again what the list's days say, the
    // watermarks, the weekday rows, "月" and "年" what the month and year
    // say; the rest is decoration.
    platform::InstallAccessibleInterface<TFRM_Date, platform::DialogAccessible>();
    const QWidget* const read[] = {grid_,   Label17,     UpDown2, Label1,
                                   UpDown1, StaticText1, Label21, Label22};
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (std::find(std::begin(read), std::end(read), child) == std::end(read))
            platform::LeaveUnread(child);
}

TFRM_Date::~TFRM_Date() {
    if (FRM_Date == this) FRM_Date = nullptr;
    if (DayLabels == dayLabels_) {
        DayLabels = {};
        LunarLabels = {};
    }
}

// Back to front: every control is drawn over the ones created before it.
void TFRM_Date::buildDesignedControls() {
    Shape1 = new calendar::Shape(Qt::white, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, kClientWidth, kClientHeight);

    auto* image1 = new QWidget(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(9, 56, 297, 191);

    // Over the cells' area, drawing nothing: the keyboard's and the screen
    // reader's way into the cells.
    grid_ = new calendar::DayGrid(this);
    grid_->setObjectName(QStringLiteral("DayGrid"));
    grid_->setGeometry(9, 56, 297, 191);
    grid_->nameOf = [this](int index) {
        const TDateTime date =
            DateCn::EncodeDate(drawnYear_, drawnMonth_, static_cast<std::uint16_t>(index + 1));
        return DayName(date, anniversariesOn(date));
    };
    grid_->keyHandler = [this](const QKeyEvent& event) {
        bool used = false;
        platform::guarded([&] { used = DayGridKey(event.key(), event.modifiers()); });
        return used;
    };

    Label20 = makeLabel(this, "Label20", QRect(0, 56, 313, 72), QStringLiteral("1901"),
                        arialBlack(64), QColor(0xFF, 0xE8, 0xDD), Qt::AlignCenter);
    Label16 = makeLabel(this, "Label16", QRect(16, 146, 313, 134), QStringLiteral("1"),
                        arialBlack(120), QColor(0xEB, 0xEB, 0xEB), Qt::AlignCenter);

    auto* bevel2 = new calendar::Bevel(this);
    bevel2->setObjectName(QStringLiteral("Bevel2"));
    bevel2->setGeometry(9, 46, 297, 10);

    Shape2 = new calendar::Shape(QColor(0x7E, 0xE2, 0x81), this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(12, 56, 38, 30);

    auto* label1 = makeLabel<platform::ClickLabel>(this, "Label1", QRect(120, 0, 76, 41),
                                                   QStringLiteral("1901"), arialBlack(29),
                                                   QColor(0x00, 0x00, 0xFF), Qt::AlignCenter);
    label1->setCursor(Qt::PointingHandCursor);
    label1->setToolTip(QStringLiteral("单击改变年份"));
    label1->adjustSize();
    label1->setKind(platform::ClickLabel::Kind::Button);
    connect(label1, &platform::ClickLabel::clicked, this,
            platform::Guard([this] { Label1Click(); }));
    Label1 = label1;

    makeWeekdayRow(this, 2, 40, 19);

    day1 = makeLabel(this, "day1", QRect(14, 56, 36, 16), QStringLiteral("1"), arialBlack(14),
                     Qt::black, Qt::AlignCenter);
    day1->hide();
    Cnday = makeLabel(this, "Cnday", QRect(13, 73, 36, 12), QStringLiteral("初一"), songti(12),
                      kLunarDayColour, Qt::AlignCenter);
    Cnday->hide();

    makeWeekdayRow(this, 9, 253, 20);

    auto* bevel1 = new calendar::Bevel(this);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setGeometry(9, 240, 297, 10);

    auto* label17 = makeLabel<platform::ClickLabel>(
        this, "Label17", QRect(10, 3, 36, 37), QStringLiteral("1"),
        platform::PixelFont(QStringLiteral("Arial"), 32, true), QColor(0x80, 0x80, 0xC0));
    label17->setCursor(Qt::PointingHandCursor);
    label17->setToolTip(QStringLiteral("单击改变月份"));
    label17->adjustSize();
    label17->setKind(platform::ClickLabel::Kind::Button);
    connect(label17, &platform::ClickLabel::clicked, this,
            platform::Guard([this] { Label17Click(); }));
    Label17 = label17;

    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    makeLabel(this, "Label18", QRect(45, 17, 15, 14), QStringLiteral("月"), songti(14, true),
              windowText);
    makeLabel(this, "Label19", QRect(205, 17, 15, 14), QStringLiteral("年"), songti(14, true),
              windowText);

    Label21 = makeLabel(this, "Label21", QRect(230, 212, 78, 35), QString(),
                        platform::PixelFont(QStringLiteral("隶书"), 35, true),
                        QColor(0xDD, 0xDD, 0xFF), Qt::AlignCenter);
    Label22 = makeLabel(this, "Label22", QRect(152, 223, 69, 23), QString(),
                        platform::PixelFont(QStringLiteral("黑体"), 19, true),
                        QColor(0xFF, 0x80, 0xFF), Qt::AlignCenter);

    UpDown1 = new calendar::UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(221, 10, 16, 24);
    UpDown1->setRange(kFirstYear, kLastYear);
    UpDown1->setAccessibleName(QStringLiteral("年份"));
    connect(UpDown1, &calendar::UpDown::clicked, this, platform::Guard([this] { UpDown1Click(); }));

    UpDown2 = new calendar::UpDown(this);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(61, 10, 16, 24);
    UpDown2->setRange(1, 12);
    UpDown2->setAccessibleName(QStringLiteral("月份"));
    connect(UpDown2, &calendar::UpDown::clicked, this, platform::Guard([this] { UpDown2Click(); }));

    auto* today = makeLabel<platform::ClickLabel>(this, "StaticText1", QRect(272, 17, 28, 16),
                                                  QStringLiteral("今天"), songti(12), Qt::black,
                                                  Qt::AlignCenter);
    today->setFrameShape(QFrame::Box);
    today->setLineWidth(1);
    QPalette todayPalette = today->palette();
    todayPalette.setColor(QPalette::Window, QColor(0xCE, 0xF2, 0xD0));
    today->setPalette(todayPalette);
    today->setAutoFillBackground(true);
    today->setCursor(Qt::PointingHandCursor);
    today->setKind(platform::ClickLabel::Kind::Button);
    connect(today, &platform::ClickLabel::clicked, this,
            platform::Guard([this] { StaticText1Click(); }));
    StaticText1 = today;

    // The grid first, then each spinner after the number it changes.
    setTabOrder(grid_, Label17);
    setTabOrder(Label17, UpDown2);
    setTabOrder(UpDown2, Label1);
    setTabOrder(Label1, UpDown1);
    setTabOrder(UpDown1, StaticText1);
}

void TFRM_Date::BuildDayGrid() {
    for (int i = 1; i <= CellCount; ++i) {
        auto* dayLabel = new platform::ClickLabel(this);
        auto* lunarLabel = new platform::ClickLabel(this);
        // Cells select a day; they are not links, so they keep the arrow.
        dayLabel->unsetCursor();
        lunarLabel->unsetCursor();
        dayLabel->setObjectName(QStringLiteral("DayLabel%1").arg(i));
        lunarLabel->setObjectName(QStringLiteral("LunarLabel%1").arg(i));
        dayLabels_[i] = dayLabel;
        lunarLabels_[i] = lunarLabel;
        dayLabel->installEventFilter(this);  // a double-click opens the day's almanac
        lunarLabel->installEventFilter(this);

        connect(dayLabel, &platform::ClickLabel::clicked, this,
                platform::Guard([this, dayLabel] { CnDayClick(dayLabel); }));
        connect(dayLabel, &platform::ClickLabel::pressed, this,
                platform::Guard([this, dayLabel] { CnDayMouseDown(dayLabel); }));
        connect(lunarLabel, &platform::ClickLabel::clicked, this,
                platform::Guard([this, lunarLabel] { CHnDayClick(lunarLabel); }));
        connect(lunarLabel, &platform::ClickLabel::pressed, this,
                platform::Guard([this, lunarLabel] { ChnDateMouseDown(lunarLabel); }));

        for (auto [label, model] : {std::pair{dayLabel, day1}, std::pair{lunarLabel, Cnday}}) {
            label->setTextFormat(Qt::PlainText);
            label->resize(model->size());
            label->setAlignment(model->alignment());
            if (i == 1) {
                label->move(model->pos());
            } else {
                const QLabel* previous =
                    label == dayLabel ? dayLabels_[i - 1] : lunarLabels_[i - 1];
                if ((i - 1) % 7 == 0) {
                    label->move(model->x(), previous->y() + 32);
                } else {
                    label->move(previous->x() + 42, previous->y());
                }
            }
            label->setFont(model->font());
            setTextColour(label, model->palette().color(QPalette::WindowText));
            label->hide();
        }
        setTextColour(dayLabel, Qt::black);
    }
    DayLabels = dayLabels_;
    LunarLabels = lunarLabels_;
}

void TFRM_Date::ShowMonth(TDateTime date) {
    std::uint16_t year = 0, month = 0, day = 0;
    DateCn::DecodeDate(date, year, month, day);
    const QString yearText = QString::number(year);
    const QString monthText = QString::number(month);
    Label20->setText(yearText);
    Label1->setText(yearText);
    Label1->adjustSize();
    Label17->setText(monthText);
    Label17->adjustSize();
    Label16->setText(monthText);
    Label21->setText(fromEngine(lunarTextsOf(date).animal));
    // Numbers alone say little to a listener.
    Label1->setAccessibleName(yearText + QStringLiteral("年"));
    Label17->setAccessibleName(monthText + QStringLiteral("月"));
    Label21->setAccessibleName(Label21->text() + QStringLiteral("年"));
    grid_->setAccessibleName(yearText + QStringLiteral("年") + monthText + QStringLiteral("月"));
    drawnYear_ = year;
    drawnMonth_ = month;

    // Every cell starts hidden and black; the month's days are worked out
    // first and the labels touched once, only where something changes.
    struct Cell {
        int day = 0;  // 0: the cell stays hidden
        QString lunar;
        QColor colour = Qt::black;
        // What is uncertain of the day, or on a day with an anniversary the
        // day's whole name, which says both.
        QString tip;
    };
    std::array<Cell, CellCount + 1> cells{};
    std::vector<QRect> dayRects;
    std::vector<int> anniversaryDays;
    int markedIndex = -1;
    try {
        const TDateTime first = DateCn::EncodeDate(year, month, 1);
        const int firstWeekday = DateCn::DayOfWeek(first);
        const int days = DaysInMonthOfDate(first);
        for (int d = 1; d <= days; ++d) {
            const int k = firstWeekday + d - 1;
            if (k < 1 || k > CellCount) break;
            const TDateTime cellDate =
                DateCn::EncodeDate(year, month, static_cast<std::uint16_t>(d));
            Cell cell;
            cell.day = d;

            const LunarTexts lunar = lunarTextsOf(cellDate);
            if (lunar.day == "初一") {
                cell.lunar = fromEngine(lunar.month);
                cell.colour = kLunarMonthColour;
            } else {
                cell.lunar = fromEngine(lunar.day);
                cell.colour = kLunarDayColour;
            }
            // Every holiday name is three characters; nothing shorter counts.
            if (const std::string_view holiday = DateCn::HolidayOf(d, date); holiday.size() > 3) {
                cell.lunar = fromEngine(holiday);
                cell.colour = kHolidayColour;
            }
            if (!lunar.term.empty()) {
                cell.lunar = fromEngine(lunar.term);
                cell.colour = kSolarTermColour;
            }
            if (!lunar.festival.empty()) {
                cell.lunar = fromEngine(lunar.festival);
                cell.colour = kFestivalColour;
            }
            cell.tip = doubtNote(lunar.computed);
            if (d == day) {
                markedIndex = d - 1;
                Shape2->move(dayLabels_[k]->x() - 1, dayLabels_[k]->y() + 1);
                Label22->setText(fromEngine(DateCn::StarSignForDay(day, date)));
            }
            if (const QStringList names = anniversariesOn(cellDate); !names.isEmpty()) {
                cell.tip = DayName(cellDate, names);
                anniversaryDays.push_back(d - 1);
            }
            cells[k] = std::move(cell);
            dayRects.push_back(dayLabels_[k]
                                   ->geometry()
                                   .united(lunarLabels_[k]->geometry())
                                   .translated(-grid_->pos()));
        }
    } catch (...) {
        // A day that cannot be annotated ends the drawing quietly: the days
        // before it stay drawn, the rest of the grid stays empty.
    }

    for (int k = 1; k <= CellCount; ++k) {
        QLabel* dayLabel = dayLabels_[k];
        QLabel* lunarLabel = lunarLabels_[k];
        const Cell& cell = cells[k];
        setTextColour(dayLabel, Qt::black);
        if (dayLabel->font().pixelSize() != kDayNumberPixels) {
            QFont font = dayLabel->font();
            font.setPixelSize(kDayNumberPixels);
            dayLabel->setFont(font);
        }
        setTextColour(lunarLabel, cell.colour);
        const bool shown = cell.day != 0;
        if (shown) {
            dayLabel->setText(QString::number(cell.day));
            lunarLabel->setText(cell.lunar);
            setTag(dayLabel, cell.day);
            setTag(lunarLabel, cell.day);
        }
        if (dayLabel->isHidden() == shown) dayLabel->setVisible(shown);
        if (lunarLabel->isHidden() == shown) lunarLabel->setVisible(shown);
        for (QLabel* label : {dayLabel, lunarLabel})
            if (label->toolTip() != cell.tip) label->setToolTip(cell.tip);
    }
    grid_->setDays(std::move(dayRects), markedIndex);
    grid_->setMarks(std::move(anniversaryDays));
    if (almanac_) almanac_->ShowDay(date);
}

void TFRM_Date::setAnniversaries(anniversaries::AnniversaryStore* store) {
    anniversaries_ = store;
    if (isVisible()) ShowMonth(markedDate());
}

QStringList TFRM_Date::anniversariesOn(TDateTime date) const {
    QStringList names;
    if (!anniversaries_) return names;
    const auto day = static_cast<DateCn::DayNumber>(date);
    for (const anniversaries::Anniversary& a : anniversaries_->list())
        for (const anniversaries::Occurrence& o : anniversaries::OccurrencesBetween(a, day, day))
            names << anniversaries::NameWithAge(a, o.year);
    return names;
}

void TFRM_Date::BuildDayMenu(QMenu& menu, TDateTime date) {
    menu.setObjectName(QStringLiteral("DayMenu"));
    const bool kept = anniversaries_ != nullptr;
    QAction* add = menu.addAction(QStringLiteral("添加纪念日(&A)…"),
                                  platform::Guard([this, date] { addAnniversary(date); }));
    add->setObjectName(QStringLiteral("AddAnniversary"));
    add->setEnabled(kept);
    if (kept) {
        const auto day = static_cast<DateCn::DayNumber>(date);
        for (const anniversaries::Anniversary& a : anniversaries_->list()) {
            if (anniversaries::OccurrencesBetween(a, day, day).empty()) continue;
            menu.addAction(QStringLiteral("修改“%1”…").arg(anniversaries::CleanName(a.name)),
                           platform::Guard([this, uid = a.uid] { editAnniversary(uid); }));
        }
    }
    QAction* list = menu.addAction(QStringLiteral("纪念日(&J)…"),
                                   platform::Guard([this] { openAnniversaries(); }));
    list->setObjectName(QStringLiteral("Anniversaries"));
    list->setEnabled(kept);
    // Enter and a double-click open the almanac too; the menu's first entry
    // stays the one thing only the menu does.
    menu.addSeparator();
    QAction* almanac = menu.addAction(QStringLiteral("查看黄历(&H)"),
                                      platform::Guard([this, date] { OpenAlmanac(date); }));
    almanac->setObjectName(QStringLiteral("Almanac"));
}

void TFRM_Date::showDayMenu(TDateTime date, QPoint globalPos) {
    QMenu menu(this);
    BuildDayMenu(menu, date);
    menu.exec(globalPos);
}

QPoint TFRM_Date::markedCellCentre() const {
    const int current = grid_->current();
    const QRect cell = current >= 0 ? grid_->dayRect(current) : grid_->rect();
    return grid_->mapToGlobal(cell.center());
}

void TFRM_Date::contextMenuEvent(QContextMenuEvent* event) {
    // The Menu key: the marked day, its menu over its cell, wherever the
    // mouse happens to be.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (focusWidget() != grid_) return QDialog::contextMenuEvent(event);
        showDayMenu(markedDate(), markedCellCentre());
        return;
    }
    for (int k = 1; k <= CellCount; ++k) {
        for (QLabel* label : {dayLabels_[k], lunarLabels_[k]}) {
            if (label->isVisible() && label->geometry().contains(event->pos())) {
                // The day the menu is for becomes the selected one, as a click makes it.
                CnDayClick(label);
                showDayMenu(SelectedDate, event->globalPos());
                return;
            }
        }
    }
    QDialog::contextMenuEvent(event);
}

void TFRM_Date::addAnniversary(TDateTime date) {
    if (!anniversaries_) return;
    if (calendar::EditInStore(*anniversaries_, calendar::AnniversaryOnDay(date), clock_.today(), this))
        ShowMonth(markedDate());
}

void TFRM_Date::editAnniversary(const QString& uid) {
    const anniversaries::Anniversary* found = anniversaries_ ? anniversaries_->find(uid) : nullptr;
    if (!found) return;
    const anniversaries::Anniversary start = *found;
    if (calendar::EditInStore(*anniversaries_, start, clock_.today(), this)) ShowMonth(markedDate());
}

void TFRM_Date::openAnniversaries() {
    if (!anniversaries_) return;
    calendar::AnniversaryList list(*anniversaries_, clock_, this);
    list.exec();
    ShowMonth(markedDate());
}

void TFRM_Date::StoreSelectedDate() {
    SelectedDate = DateCn::EncodeDate(ShownYear, ShownMonth, ShownDay);
}

void TFRM_Date::FormCreate() {
    BuildDayGrid();
    SelectedDate = clock_.today();
}

void TFRM_Date::FormShow() {
    DateCn::DecodeDate(SelectedDate, ShownYear, ShownMonth, ShownDay);
    // Out of 1600 to 2400 the year spinner stops at the nearer limit, and its
    // arrows lead on from there.
    UpDown1->setPosition(ShownYear);
    UpDown2->setPosition(ShownMonth);
    ShowMonth(SelectedDate);
}

void TFRM_Date::FormDeactivate() {
    // A focus loss that arrives after the window closed changes nothing.
    if (isVisible()) close();
}

void TFRM_Date::FormClose() {
    // Closing only hides the window: it stays allocated until the main window
    // replaces it, or its parent goes at the end of the run.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (almanac_) almanac_->close();
}

void TFRM_Date::Label1Click() {
    UpDown1->show();
    UpDown2->hide();
}

void TFRM_Date::Label17Click() {
    UpDown2->show();
    UpDown1->hide();
}

void TFRM_Date::UpDown1Click() {
    ShownYear = static_cast<std::uint16_t>(UpDown1->position());
    ShowMonth(ClampedDate(ShownYear, ShownMonth, ShownDay));
}

void TFRM_Date::UpDown2Click() {
    ShownMonth = static_cast<std::uint16_t>(UpDown2->position());
    ShowMonth(ClampedDate(ShownYear, ShownMonth, ShownDay));
}

void TFRM_Date::StaticText1Click() {
    SelectedDate = clock_.today();
    FormShow();
}

void TFRM_Date::CnDayClick(QLabel* sender) {
    ShownDay = static_cast<std::uint16_t>(sender->property("tag").toInt());
    StoreSelectedDate();
    grid_->setCurrent(ShownDay - 1);
    if (almanac_) almanac_->ShowDay(SelectedDate);
}

TDateTime TFRM_Date::markedDate() const {
    return ClampedDate(ShownYear, ShownMonth, ShownDay);
}

bool TFRM_Date::DayGridKey(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    // The Menu key arrives as a context-menu event; Shift+F10 only as a key.
    if (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
        showDayMenu(markedDate(), markedCellCentre());
        return true;
    }
    const bool ctrl = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier &&
        !(ctrl && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)))
        return false;
    switch (key) {
        case Qt::Key_Left:
            moveTo(markedDate() - 1, false);
            return true;
        case Qt::Key_Right:
            moveTo(markedDate() + 1, false);
            return true;
        case Qt::Key_Up:
            moveTo(markedDate() - 7, false);
            return true;
        case Qt::Key_Down:
            moveTo(markedDate() + 7, false);
            return true;
        case Qt::Key_PageUp:
            moveMonths(ctrl ? -12 : -1);
            return true;
        case Qt::Key_PageDown:
            moveMonths(ctrl ? 12 : 1);
            return true;
        case Qt::Key_Home:
            StaticText1Click();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenAlmanac(markedDate());
            return true;
        default:
            return false;
    }
}

void TFRM_Date::moveMonths(int months) {
    const int index = ShownYear * 12 + (ShownMonth - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    if (year < kFirstYear) {
        moveTo(firstDate() - 1, true);  // refused, or the nearer end from outside
    } else if (year > kLastYear) {
        moveTo(lastDate() + 1, true);
    } else {
        moveTo(ClampedDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                           ShownDay),
               true);
    }
}

void TFRM_Date::moveTo(TDateTime target, bool keepShownDay) {
    const TDateTime from = markedDate();
    if (target < firstDate() || target > lastDate()) {
        if (from >= firstDate() && from <= lastDate()) return;
        target = target < firstDate() ? firstDate() : lastDate();
        keepShownDay = false;
    }
    if (target == from) return;
    std::uint16_t day = 0;
    DateCn::DecodeDate(target, ShownYear, ShownMonth, day);
    if (!keepShownDay) ShownDay = day;
    SelectedDate = target;
    UpDown1->setPosition(ShownYear);
    UpDown2->setPosition(ShownMonth);
    ShowMonth(target);
}

void TFRM_Date::OpenAlmanac(TDateTime date) {
    const bool opening = !almanac_;
    if (opening) {
        almanac_ = new AlmanacWin::TFRM_Almanac(clock_, this);
        almanac_->setAttribute(Qt::WA_DeleteOnClose);
        // Beside the calendar, which it follows, rather than over it.
        almanac_->move(frameGeometry().right() + 8, frameGeometry().top());
    }
    almanac_->ShowDay(date);
    almanac_->show();
    if (opening) platform::KeepOnScreen(almanac_);
    almanac_->raise();
    almanac_->activateWindow();
}

bool TFRM_Date::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QVariant tag = watched->property("tag");
        if (tag.isValid()) {
            platform::guarded([&] {
                OpenAlmanac(DateCn::EncodeDate(drawnYear_, drawnMonth_,
                                               static_cast<std::uint16_t>(tag.toInt())));
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRM_Date::CHnDayClick(QLabel* sender) {
    CnDayClick(sender);
}

void TFRM_Date::CnDayMouseDown(QLabel* sender) {
    Shape2->move(sender->x() - 1, sender->y() + 1);
}

void TFRM_Date::ChnDateMouseDown(QLabel* sender) {
    Shape2->move(sender->x(), sender->y() - 16);
}

void TFRM_Date::showEvent(QShowEvent* event) {
    // On the screen, not over the window that opened it.
    if (!event->spontaneous()) platform::CentreOnScreen(this);
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        platform::guarded([this] { FormShow(); });
        grid_->setFocus(Qt::OtherFocusReason);
    }
}

void TFRM_Date::closeEvent(QCloseEvent* event) {
    platform::guarded([this] { FormClose(); });
    QDialog::closeEvent(event);
}

void TFRM_Date::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow()) return;
    // Another window of this program took the focus. When another
    // application takes it, no window of ours is active. The almanac window
    // belongs to the calendar and takes it without closing it.
    const QWidget* now = QApplication::activeWindow();
    if (now == nullptr || now == this) return;
    // A window the calendar opened itself (the almanac, the anniversaries,
    // their form) works on its behalf and returns to it.
    for (const QWidget* w = now; w; w = w->parentWidget())
        if (w == this) return;
    platform::guarded([this] { FormDeactivate(); });
}

void TFRM_Date::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (Shape1) Shape1->setGeometry(rect());
}

}  // namespace DateWin
