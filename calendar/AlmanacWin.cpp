#include "calendar/AlmanacWin.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/Accessible.h"
#include "platform/Focus.h"
#include "platform/Fonts.h"

namespace AlmanacWin {

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 640;

const QColor kTitleColour(0x8B, 0x00, 0x00);
const QColor kLabelColour(0x8B, 0x00, 0x00);
const QColor kNoteColour(0x55, 0x55, 0x55);
const QColor kSuitColour(0x1A, 0x7F, 0x37);
const QColor kAvoidColour(0xC0, 0x00, 0x00);
const QColor kLuckyColour(0xC0, 0x00, 0x00);
// The hour it is now; dark text stays readable on it.
const QColor kNowColour(0xFF, 0xE0, 0x80);

// Where the second column of a label's line starts, and the hours' columns.
constexpr double kLabelColumn = 80;
constexpr double kHourColumns[] = {56, 136, 196, 260};

QString fromEngine(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Holds an affair's characters together: CJK text may otherwise wrap
// between any two of them. Taken out again of what is copied.
constexpr QChar kWordJoiner(0x2060);

QString joined(std::span<const std::string_view> words) {
    QStringList list;
    for (std::string_view word : words) {
        const QString affair = fromEngine(word);
        QString held;
        for (qsizetype i = 0; i < affair.size(); ++i) {
            if (i > 0) held += kWordJoiner;
            held += affair[i];
        }
        list.append(held);
    }
    return list.join(QLatin1Char(' '));
}

QString withoutJoiners(QString text) {
    return text.remove(kWordJoiner);
}

// The ring round the page while it shows the focus, in the window's margin.
constexpr int kRingWidth = 2;

// Copies what it shows, without the joiners. The window it fills draws its
// focus ring, so it tells the window when that may have changed.
class Page final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(withoutJoiners(textCursor().selection().toPlainText()));
        return data;
    }
    void keyPressEvent(QKeyEvent* event) override {
        QTextBrowser::keyPressEvent(event);
        if (event->isAccepted()) keysUsed();
    }
    // The page is the window's only stop, so Tab leaves the focus where it
    // is; it is the keyboard in use all the same.
    bool focusNextPrevChild(bool next) override {
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        keysUsed();
        return moved;
    }
    void focusInEvent(QFocusEvent* event) override {
        QTextBrowser::focusInEvent(event);
        window()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTextBrowser::focusOutEvent(event);
        window()->update();
    }

private:
    void keysUsed() {
        platform::NoteKeyboardUse(this);
        window()->update();
    }
};

QTextCharFormat textFormat(int pixels, const QColor& colour = Qt::black, bool bold = false) {
    QTextCharFormat format;
    format.setFont(platform::PixelFont(QStringLiteral("宋体"), pixels, bold));
    format.setForeground(colour);
    return format;
}

// Writes a page block by block; the empty document already holds the first.
class PageWriter {
public:
    explicit PageWriter(QTextDocument* document) : cursor_(document) {}

    // Starts a block; text wrapped past a tab's column lines up under it.
    void block(Qt::Alignment alignment, double topMargin = 0, std::span<const double> tabs = {},
               const QColor& background = QColor()) {
        QTextBlockFormat format;
        format.setAlignment(alignment);
        format.setTopMargin(topMargin);
        QList<QTextOption::Tab> stops;
        for (double tab : tabs) stops.append(QTextOption::Tab(tab, QTextOption::LeftTab));
        format.setTabPositions(stops);
        if (tabs.size() == 1) {
            format.setLeftMargin(tabs[0]);
            format.setTextIndent(-tabs[0]);
        }
        if (background.isValid()) format.setBackground(background);
        if (first_) {
            cursor_.setBlockFormat(format);
            first_ = false;
        } else {
            cursor_.insertBlock(format);
        }
    }
    void text(const QString& text, const QTextCharFormat& format) { cursor_.insertText(text, format); }

private:
    QTextCursor cursor_;
    bool first_ = true;
};

QString gregorianTitle(int year, int month, int day, std::string_view weekday) {
    return QStringLiteral("%1年%2月%3日　%4").arg(year).arg(month).arg(day).arg(fromEngine(weekday));
}

// "23—1点": a 时辰's clock hours.
QString hoursOf(int branch) {
    return QStringLiteral("%1—%2点")
        .arg(DateCn::ShichenStartHour(branch))
        .arg(DateCn::ShichenEndHour(branch));
}

}  // namespace

TFRM_Almanac::TFRM_Almanac(const platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      clock_(clock) {
    platform::InstallAccessibleInterface<TFRM_Almanac, platform::FrameAccessible>();
    setObjectName(QStringLiteral("FRM_Almanac"));
    setFont(platform::PixelFont(QStringLiteral("宋体"), 14));
    resize(kWidth, kHeight);

    page_ = new Page(this);
    page_->setObjectName(QStringLiteral("AlmanacPage"));
    // Read with the arrows, a caret and all, and selected with Shift as in
    // any text; nothing on the page is a link.
    page_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    page_->setOpenLinks(false);
    page_->setFrameShape(QFrame::NoFrame);
    page_->document()->setDocumentMargin(12);
    // The margin the focus ring takes is the page's own white, so without
    // the ring the window looks all page.
    QPalette background = palette();
    background.setColor(QPalette::Window, page_->palette().color(QPalette::Base));
    setPalette(background);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kRingWidth, kRingWidth, kRingWidth, kRingWidth);
    layout->addWidget(page_);
    setFocusProxy(page_);

    HourTimer = new QTimer(this);
    HourTimer->setObjectName(QStringLiteral("HourTimer"));
    HourTimer->setSingleShot(true);
    connect(HourTimer, &QTimer::timeout, this, &TFRM_Almanac::HourTimerTimer);
}

TFRM_Almanac::~TFRM_Almanac() = default;

void TFRM_Almanac::ShowDay(TDateTime date) {
    day_ = std::isfinite(date) ? std::trunc(date) : 0;
    build();
    page_->moveCursor(QTextCursor::Start);
    HourTimerTimer();
}

QString TFRM_Almanac::pageText() const {
    return withoutJoiners(page_->toPlainText());
}

void TFRM_Almanac::HourTimerTimer() {
    const TDateTime now = clock_.now();
    const DateCn::Shichen hour = DateCn::ShichenOf(now);
    if (hour.day != builtNow_.day || hour.branch != builtNow_.branch) {
        // Where the reader was stays where it was.
        const int scrolled = page_->verticalScrollBar()->value();
        build();
        page_->verticalScrollBar()->setValue(scrolled);
    }
    HourTimer->start(DateCn::ShichenRecheckMs(now));
}

void TFRM_Almanac::paintEvent(QPaintEvent*) {
    if (!platform::ShowsFocus(page_)) return;
    QPainter painter(this);
    platform::DrawFocusRing(painter, rect(), palette().color(QPalette::WindowText));
}

void TFRM_Almanac::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The keys go back to the calendar the almanac was opened from, as a
    // window manager would give them back; without one nothing would have them.
    if (event->isAccepted() && isActiveWindow() && parentWidget() && parentWidget()->isVisible())
        parentWidget()->activateWindow();
}

void TFRM_Almanac::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFRM_Almanac::build() {
    using namespace DateCn;
    const TDateTime now = clock_.now();
    builtNow_ = ShichenOf(now);

    const auto day = static_cast<DayNumber>(day_);
    int year = 0, month = 0, dayOfMonth = 0;
    CivilOf(day, year, month, dayOfMonth);
    const QString title = gregorianTitle(year, month, dayOfMonth, WeekdayName(day_));
    setWindowTitle(QStringLiteral("黄历 %1年%2月%3日").arg(year).arg(month).arg(dayOfMonth));
    page_->setAccessibleName(QStringLiteral("%1年%2月%3日的黄历").arg(year).arg(month).arg(dayOfMonth));

    QTextDocument* document = page_->document();
    document->clear();
    PageWriter page(document);
    const QTextCharFormat body = textFormat(14);
    const QTextCharFormat label = textFormat(14, kLabelColour, true);
    const QTextCharFormat note = textFormat(12, kNoteColour);

    page.block(Qt::AlignHCenter);
    page.text(title, textFormat(20, kTitleColour, true));

    const Almanac almanac = AlmanacOf(day);
    const ChineseDay lunar = ChineseDayOf(day);
    if (!almanac.known) {
        page.block(Qt::AlignHCenter, 16);
        page.text(QStringLiteral("这一天在本历的年份之外，没有它的农历和节气，排不出黄历。"), body);
        return;
    }

    // 农历丙午年（马年）冬月初三, then the day's term and festival.
    QString lunarLine = QStringLiteral("农历%1年（%2年）%3%4")
                            .arg(fromEngine(CycleName(almanac.lunarYearCycle)),
                                 fromEngine(BranchAnimal(almanac.lunarYearCycle % 12)),
                                 fromEngine(FullMonthNameOf(lunar)),
                                 fromEngine(DayNameOf(lunar)));
    for (std::string_view extra : {SolarTermNameOf(lunar), FestivalOf(lunar, day)})
        if (!extra.empty()) lunarLine += QStringLiteral("　") + fromEngine(extra);
    page.block(Qt::AlignHCenter, 4);
    page.text(lunarLine, body);

    page.block(Qt::AlignHCenter, 10);
    page.text(QStringLiteral("%1年　%2月　%3日")
                  .arg(fromEngine(CycleName(almanac.yearCycle)),
                       fromEngine(CycleName(almanac.monthCycle)),
                       fromEngine(CycleName(almanac.dayCycle))),
              textFormat(18, Qt::black, true));
    page.block(Qt::AlignHCenter, 2);
    page.text(QStringLiteral("年柱以立春为界，月柱以节为界"), note);

    const int stem = almanac.dayCycle % 10;
    const int branch = almanac.dayCycle % 12;
    const bool yellow = IsYellowPath(almanac.daySpirit);
    const double labelTab[] = {kLabelColumn};
    const auto fact = [&](const QString& name, const QString& value, double topMargin = 4) {
        page.block(Qt::AlignLeft, topMargin, labelTab);
        page.text(name + QLatin1Char('\t'), label);
        page.text(value, body);
    };
    fact(QStringLiteral("纳音"), fromEngine(NaYinName(almanac.dayCycle)), 14);
    fact(QStringLiteral("建除"), fromEngine(OfficerName(almanac.officer)) + QStringLiteral("日"));
    fact(QStringLiteral("值神"), fromEngine(SpiritName(almanac.daySpirit)) + QStringLiteral("　"));
    page.text(yellow ? QStringLiteral("黄道日") : QStringLiteral("黑道日"),
              textFormat(14, yellow ? kLuckyColour : Qt::black, yellow));
    fact(QStringLiteral("冲煞"), QStringLiteral("冲%1　煞%2")
                                     .arg(fromEngine(BranchAnimal(ClashBranch(branch))),
                                          fromEngine(ShaDirection(branch))));
    fact(QStringLiteral("星宿"), fromEngine(MansionFullName(almanac.mansion)));
    fact(QStringLiteral("彭祖百忌"), fromEngine(PengZuOfStem(stem)) + QStringLiteral("　") +
                                         fromEngine(PengZuOfBranch(branch)));

    const double signTab[] = {32};
    const auto affairs = [&](const QString& sign, const QColor& colour,
                             std::span<const std::string_view> words, double topMargin) {
        page.block(Qt::AlignLeft, topMargin, signTab);
        page.text(sign + QLatin1Char('\t'), textFormat(16, colour, true));
        page.text(words.empty() ? QStringLiteral("无") : joined(words), body);
    };
    affairs(QStringLiteral("宜"), kSuitColour, OfficerSuits(almanac.officer), 14);
    affairs(QStringLiteral("忌"), kAvoidColour, OfficerAvoids(almanac.officer), 6);

    // The twelve hours; today's page marks the one it is now.
    page.block(Qt::AlignLeft, 14, kHourColumns);
    page.text(QStringLiteral("时辰\t时间\t干支\t值神\t吉凶"), label);
    const bool today = builtNow_.day == day;
    for (int h = 0; h < 12; ++h) {
        const int spirit = HourSpiritOf(almanac.dayCycle, h);
        const bool lucky = IsYellowPath(spirit);
        const bool current = today && builtNow_.branch == h;
        page.block(Qt::AlignLeft, 2, kHourColumns, current ? kNowColour : QColor());
        page.text(QStringLiteral("%1时\t%2\t%3\t%4\t")
                      .arg(fromEngine(BranchName(h)), hoursOf(h),
                           fromEngine(CycleName(HourCycleOf(almanac.dayCycle, h))),
                           fromEngine(SpiritName(spirit))),
                  body);
        page.text(lucky ? QStringLiteral("吉") : QStringLiteral("凶"),
                  textFormat(14, lucky ? kLuckyColour : Qt::black, lucky));
        if (current) page.text(QStringLiteral("　现在"), textFormat(14, Qt::black, true));
    }
    if (static_cast<DayNumber>(std::trunc(now)) == day && builtNow_.day == day + 1) {
        page.block(Qt::AlignLeft, 2);
        page.text(QStringLiteral("现在已是次日的子时"), textFormat(14, Qt::black, true));
    }

    page.block(Qt::AlignLeft, 14);
    page.text(QStringLiteral("子时自前一日23点起，用本日的干支。宜忌据《钦定协纪辨方书》卷十"
                             "“宜忌”所列建除十二神之宜忌。"),
              note);
}

}  // namespace AlmanacWin
