// DateWin: the perpetual calendar window. One Gregorian month as a grid of day
// cells, each with its lunar day or, in its place, the lunar month's name, a
// holiday, a solar term or a lunar festival; spinners move between years and
// months, a click selects a day, "今天" returns to today.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

#include "calendar/AlmanacWin.h"
#include "engine/DateCn.h"
#include "platform/Clock.h"

class QLabel;
class QMenu;

namespace anniversaries {
class AnniversaryStore;
}
namespace platform {
class ClickLabel;
}
namespace calendar {
class Bevel;
class DayGrid;
class Shape;
class UpDown;
}  // namespace calendar

namespace DateWin {

using DateCn::TDateTime;

class TFRM_Date;

inline constexpr int CellCount = 37;
// Cell i (1 to 37, row by row, Sunday first) is element i; element 0 is unused.
using CellLabels = std::array<QLabel*, CellCount + 1>;

// The month on display and the day last selected. Shared by every calendar
// window (only one exists at a time); a new window sets them when shown.
extern std::uint16_t ShownYear;
extern std::uint16_t ShownMonth;
extern std::uint16_t ShownDay;

// The cells of the calendar window built last; empty once it is destroyed.
extern CellLabels DayLabels;
extern CellLabels LunarLabels;

// The main window's calendar window. A window clears it when it is destroyed
// while held here, so the reference never outlives the window.
extern TFRM_Date* FRM_Date;

// Days of a Gregorian month; 0 for a month outside 1 to 12. Never throws.
std::uint16_t DaysInMonthOf(std::uint16_t year, std::uint16_t month);
std::uint16_t DaysInMonthOfDate(TDateTime date);
// The date of `year`-`month`-`day`, the day lowered to the month's last where
// it is larger. Throws std::invalid_argument for a month outside 1 to 12 or day 0.
TDateTime ClampedDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// What a screen reader says for a day: "2023年1月22日 星期日 农历正月初一 春节",
// the Gregorian date, the weekday, the lunar date and then every annotation of
// the day (holiday, solar term, lunar festival), also those the cell does not
// show, and what of the day is uncertain, as its tooltip says. Outside 1600 to
// 2400 there is no lunar part. The day's anniversaries ("奶奶生日 · 80 周岁")
// come last.
QString DayName(TDateTime date, const QStringList& anniversaries = {});

class TFRM_Date : public QDialog {
    Q_OBJECT
public:
    // `clock` supplies today and must outlive the window.
    explicit TFRM_Date(const platform::Clock& clock, QWidget* parent = nullptr);
    ~TFRM_Date() override;

    TDateTime selectedDate() const { return SelectedDate; }

    // The user's anniversaries: marked in the grid, named with their days,
    // and kept from the day menu. None when null; must outlive the window.
    void setAnniversaries(anniversaries::AnniversaryStore* store);

    // Fills `menu` with what can be done with the day `date`: the one place
    // the day's context menu (right button, Menu key, Shift+F10) is built.
    void BuildDayMenu(QMenu& menu, TDateTime date);

    // Creates the 74 cell labels; run once, at creation.
    void BuildDayGrid();
    // Draws the month of `date` and marks `date`'s day in it.
    void ShowMonth(TDateTime date);
    // SelectedDate := ShownYear-ShownMonth-ShownDay.
    void StoreSelectedDate();

    // Event handlers, public so that tests can drive them directly.
    void FormCreate();
    void FormShow();
    void FormDeactivate();
    void FormClose();
    void Label1Click();
    void Label17Click();
    void UpDown1Click();
    void UpDown2Click();
    void StaticText1Click();
    void CnDayClick(QLabel* sender);
    void CnDayMouseDown(QLabel* sender);
    void CHnDayClick(QLabel* sender);
    void ChnDateMouseDown(QLabel* sender);

    // The day grid's keys, while it has the focus. Left/Right move a day,
    // Up/Down a week, PageUp/PageDown a month and with Ctrl a year, Home goes
    // where "今天" goes. The day reached becomes ShownYear, ShownMonth and
    // SelectedDate, and the month is drawn as the spinners draw it: marker,
    // star sign and all. Month and year steps keep ShownDay as the spinners
    // do, so the 31st passes through a 30-day month and comes back; every
    // other move sets ShownDay to the day reached. A move that would leave
    // 1600-01-01 to 2400-12-31 does nothing; from a day outside it (only
    // today can be) every move goes to the nearer end. True when the key
    // was one of these.
    // Enter opens the almanac of the marked day.
    bool DayGridKey(int key, Qt::KeyboardModifiers modifiers);

    // Opens the almanac window on `date`, or brings it forward there. While
    // it is open it follows the marked day; it closes with the calendar.
    void OpenAlmanac(TDateTime date);
    AlmanacWin::TFRM_Almanac* almanac() const { return almanac_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDayMenu(TDateTime date, QPoint globalPos);
    QPoint markedCellCentre() const;
    void addAnniversary(TDateTime date);
    void editAnniversary(const QString& uid);
    void openAnniversaries();
    // The anniversaries that fall on `date`, each as its name and age.
    QStringList anniversariesOn(TDateTime date) const;

    void buildDesignedControls();
    // The day the marker is on: ShownDay of the month on show, lowered to
    // its last day.
    TDateTime markedDate() const;
    void moveTo(TDateTime target, bool keepShownDay);
    void moveMonths(int months);

    const platform::Clock& clock_;
    TDateTime SelectedDate = 0;
    QPointer<AlmanacWin::TFRM_Almanac> almanac_;

    calendar::Shape* Shape1 = nullptr;
    calendar::Shape* Shape2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* day1 = nullptr;
    QLabel* Cnday = nullptr;
    calendar::UpDown* UpDown1 = nullptr;
    calendar::UpDown* UpDown2 = nullptr;
    QLabel* StaticText1 = nullptr;
    calendar::DayGrid* grid_ = nullptr;
    // The month last drawn, for the names of its days.
    std::uint16_t drawnYear_ = 0;
    std::uint16_t drawnMonth_ = 0;

    anniversaries::AnniversaryStore* anniversaries_ = nullptr;

    // This window's own cells; the module-level arrays mirror them.
    CellLabels dayLabels_{};
    CellLabels lunarLabels_{};
};

}  // namespace DateWin
