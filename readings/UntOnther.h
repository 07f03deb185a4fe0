// The omen reading window: what a sign means in each two-hour period of the
// day, one page per omen, with a legend of the periods' clock hours. The
// period it is now, by the clock, stands out in both.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

#include "platform/Clock.h"

class QPlainTextEdit;
class QTimer;

namespace Ui {
class FormOnther;
}

namespace UntOnther {

// Number of omen pages; valid page numbers are 0 to kPageCount - 1.
inline constexpr int kPageCount = 7;

// The highlight behind the period it is now; the readings' text colours stay
// readable on it.
inline const QColor kNowHighlight{0xFF, 0xE0, 0x80};

class TFormOnther : public QWidget {
    Q_OBJECT
public:
    // `clock` tells the time whose period stands out (the system's when
    // null); it must outlive the window.
    explicit TFormOnther(QWidget* parent = nullptr, const platform::Clock* clock = nullptr);
    ~TFormOnther() override;

    // Shows page `page`; any other number leaves the page area empty.
    void SelectPage(int page);

    // The branch of the period shown as now: 0 子 (from 23:00) … 11 亥.
    int CurrentPeriod() const { return period_; }

    // PeriodTimer's tick, public so that tests can drive it: reads the clock
    // and, when the period has changed (forwards or back), moves the
    // highlight; then waits for the next period's start, a minute at most,
    // so a clock set or woken from sleep is followed soon.
    void PeriodTimerTimer();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window; Ctrl+Home and Ctrl+End scroll the reading to
    // its start and end, as Home and End do in the text itself.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    QPlainTextEdit* memo(int page) const;
    void showPeriod(int branch);
    void scrollPeriodIntoView();

    std::unique_ptr<Ui::FormOnther> ui;
    const platform::Clock& clock_;
    QTimer* PeriodTimer = nullptr;
    int period_ = -1;
};

// Opens a new modeless reading window centred on the screen, with `caption`
// as its title and page `page` showing, in front of the others and active.
// Every call makes a new window; closing it frees it. The window is returned
// for callers that want to look at it, and needs no looking after. `clock`
// as for TFormOnther.
TFormOnther* ShowOmenReading(const QString& caption, int page,
                             const platform::Clock* clock = nullptr);

}  // namespace UntOnther
