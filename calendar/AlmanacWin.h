// AlmanacWin: the almanac (黄历) of one day, as a printed almanac gives it:
// the pillars of the year, month and day, 纳音, the 建除 officer, the day's
// spirit, 冲煞, the lunar mansion, 彭祖百忌, 宜 and 忌, and the twelve hours.
// One page of text that can be read, selected and copied with the keyboard;
// the calendar window opens it for its selected day and keeps it there.
#pragma once

#include <QWidget>

#include "engine/Almanac.h"
#include "platform/Clock.h"

class QTextBrowser;
class QTimer;

namespace AlmanacWin {

using DateCn::TDateTime;

class TFRM_Almanac : public QWidget {
    Q_OBJECT
public:
    // `clock` tells which hour is now on today's page; it must outlive the
    // window.
    explicit TFRM_Almanac(const platform::Clock& clock, QWidget* parent = nullptr);
    ~TFRM_Almanac() override;

    // Shows the almanac of the day of `date` (its time of day ignored).
    void ShowDay(TDateTime date);
    TDateTime shownDay() const { return day_; }

    // The page as plain text, as it copies.
    QString pageText() const;

    // HourTimer's tick, public so that tests can drive it: marks the hour it
    // is now when that has changed, then waits for the next hour's start, a
    // minute at most, so a clock set or woken from sleep is followed soon.
    void HourTimerTimer();

protected:
    // The ring round the page while it shows the focus.
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();

    const platform::Clock& clock_;
    QTextBrowser* page_ = nullptr;
    QTimer* HourTimer = nullptr;
    TDateTime day_ = 0;
    // The hour it was when the page was built.
    DateCn::Shichen builtNow_{};
};

}  // namespace AlmanacWin
