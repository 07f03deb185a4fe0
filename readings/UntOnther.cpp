#include "readings/UntOnther.h"

#include "engine/Almanac.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "platform/Placement.h"
#include "ui_UntOnther.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace UntOnther {

namespace {

// The readings, one table of lines per page, in page order.
const std::vector<std::vector<const char8_t*>>& PageLines() {
    static const std::vector<std::vector<const char8_t*>> pages = {
        {
            u8"凌晨1 点-凌晨3点 有人思念你、有客人前来相求事情。",
            u8"凌晨3 点-凌晨5点 有人前来相约食饭。",
            u8"早上5 点-早上7点 有财运到来或有人找你询问事情。",
            u8"早上 7点-早上9点 有人请食饭、大喜之事将发生。",
            u8"早上9点-中午11点 有朋友将前来求财。",
            u8"中午11点-下午1点 有贵客到来，你会为远方来宾举行宴会。",
            u8"下午 1点-下午3点 有人请食饭，吉利之事将会降临你身。",
            u8"下午 3点-下午5点 小心饮食。",
            u8"下午 5点-晚上7点 有异性前来相求、询问事情。",
            u8"晚上 7点-晚上9点 你会思念一位异性、希望和好如初。",
            u8"晚上9点-晚上11点 有惊无险，虚惊一场。",
            u8"晚上11点-凌晨1点 有人欢朋宴客。",
        },
        {
            u8"子时：主有喜事，右主得财。  午时：主有亲来，想见大吉。",
            u8"丑时；主有烦恼，忧悉子事。  未时：主有镅讼，口舌是非。",
            u8"寅时：主有远客，来聚会吉。  申时：主有贵人，会道想见。",
            u8"卯时：主有饮食，及友人来。  酉时：主有远人，相会大吉。",
            u8"辰时：主有远客，喜事相逢。  戌时：主有酒食，自送来事。",
            u8"巳时：主有要事，人相大吉。  亥时：主有官非，口舌之事。",
        },
        {
            u8"子时：主有女子，右喜事至。 午时：主有饮食，及喜事至。",
            u8"丑时；主有恶事，临门大凶。 未时：主有女人，思念大吉。",
            u8"寅时：主有远客，饮食大吉。 申时：主有贵人，会道想见。",
            u8"卯时：主有饮食，及友人来。 酉时：主有大喜，之信至吉。",
            u8"辰时：主有成客，喜事大吉。 戌时：主有贵人，即至大吉。",
            u8"巳时：主有女思，及喜事至。 亥时：主有丧服，及恶梦凶。",
        },
        {
            u8"子时：主夫之人，时争闹画。 午时：主有酒食，宴会事吉。",
            u8"丑时；主心中有，忧疑之事。 未时：主妻外心，有破财喜。",
            u8"寅时：主失得财，帛大吉利。 申时：主家宅内，小口事凶。",
            u8"卯时：主失雄心，得财利来。 酉时：主加官禄，有得财吉。",
            u8"辰时：主有财喜，大事通吉。 戌时：主有口舌，招灾事凶。",
            u8"巳时：主亲人来，及有信至。 亥时：主有官司，词讼随后。",
        },
        {
            u8"子时：左有贵人，右有饮食。午时：左主饮食，右有凶事。",
            u8"丑时：左有忧人，右有人恩。未时：左主吉昌，右有中喜。",
            u8"寅时：左远人来，右若事至。申时：左有损财，右有女思。",
            u8"卯时：左贵客来，右平安进。酉时：左有客来，右远客至。",
            u8"辰时：左远客来，右主损害。戌时：左有客至，右主聚会。",
            u8"巳时：左有饮食，右有凶恶。亥时：左主客至，右主官非。",
        },
        {
            u8"子时：主有僧道来商量事 。午时：主有饮食，喜事来吉。",
            u8"丑时：主有喜事，临身夺吉。未时：主有客至，相求之事。",
            u8"寅时：主有饮食，相会大吉。申时：主有喜享，酒食宴乐。",
            u8"卯时：主有远人，来相见吉。酉时：主有人来，言婚姻事。",
            u8"辰时：主有财喜，大通达吉，戌时：主有镅讼，口舌之事。",
            u8"已时：主有财物，之事不利。亥时：主有官非，词讼之事。",
        },
        {
            u8"子时：左主女思，右主失财。丑时：左主口舌，右主争讼。",
            u8"寅时：左主失财，右主心急。未时：左主饮食，右主人来。",
            u8"卯时：左主饮食，右主室至。申时：左主行人，右主喜事。",
            u8"辰时：左主远行，右主室至。酉时：左主失财，右主大吉。",
            u8"巳时：左主凶事，右主大吉。戌时：左主饮食，右主客至。",
            u8"午时：左主远信，右主亲来。亥时：左主大吉，右主饮食。",
        },
    };
    return pages;
}

const char8_t* const kLegendLines[] = {
    u8"说明：",
    u8"   子时为23点-1点 丑时为1点-3点 寅时为3点-5点 卯时为5点-7点",
    u8"   辰时为7点-9点 巳时为9点-11点 午时11点-13点 未时13点-15点",
    u8"   申时15点-17点 酉时17点-19点 戌时19点-21点 亥时为21点-23点",
};

// One empty line between two readings, none after the last.
QString PageText(int page) {
    QStringList lines;
    for (const char8_t* line : PageLines()[page]) {
        lines.append(QString::fromUtf8(line));
    }
    return lines.join(QStringLiteral("\n\n"));
}

// Every legend line ends in a line break, the last one too.
QString LegendText() {
    QString text;
    for (const char8_t* line : kLegendLines) {
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    }
    return text;
}

// Where a period is read: a line of the page or legend and a part of it, in
// QString positions; line -1 for nowhere.
struct Span {
    int line = -1;
    int start = 0;
    int length = 0;
};

QString PeriodName(int branch) {
    const std::string_view name = DateCn::BranchName(branch);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral("时");
}

// Pages 1 to 6 read two periods a line, the left half and the right.
constexpr int kHalves[2][6][2] = {
    {{0, 6}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}},  // pages 1 to 5: 子 beside 午 …
    {{0, 1}, {2, 7}, {3, 8}, {4, 9}, {5, 10}, {6, 11}},  // page 6: 子 beside 丑, 寅 beside 未 …
};

Span ReadingSpan(int page, int branch) {
    const std::vector<const char8_t*>& lines = PageLines()[page];
    if (page == 0) {
        // One period a line, by its clock hours, from 1 to 3 o'clock (丑) on.
        const int line = (branch + 11) % 12;
        return {line, 0, static_cast<int>(QString::fromUtf8(lines[line]).size())};
    }
    const auto& halves = kHalves[page == 6 ? 1 : 0];
    for (int line = 0; line < 6; ++line) {
        const QString text = QString::fromUtf8(lines[line]);
        const int right = static_cast<int>(text.indexOf(PeriodName(halves[line][1]), 1));
        if (right < 0) continue;
        if (halves[line][1] == branch) return {line, right, static_cast<int>(text.size()) - right};
        if (halves[line][0] == branch) {
            int end = right;
            while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
            return {line, 0, end};
        }
    }
    return {};
}

// "子时为23点-1点": from the period's name to the next space.
Span LegendSpan(int branch) {
    for (int line = 1; line < static_cast<int>(std::size(kLegendLines)); ++line) {
        const QString text = QString::fromUtf8(kLegendLines[line]);
        const int start = static_cast<int>(text.indexOf(PeriodName(branch)));
        if (start < 0) continue;
        qsizetype end = text.indexOf(QLatin1Char(' '), start);
        if (end < 0) end = text.size();
        return {line, start, static_cast<int>(end) - start};
    }
    return {};
}

// Where the legend's plain, top-aligned text draws a span: the lines are laid
// out as QPainter lays out wrapped text, each after the font's leading.
QRect LegendRect(const QLabel* legend, int branch) {
    const Span span = LegendSpan(branch);
    if (span.line < 0) return {};
    const QFontMetrics metrics(legend->font());
    const QString line = QString::fromUtf8(kLegendLines[span.line]);
    const QRect area = legend->contentsRect();
    const int x = area.left() + metrics.horizontalAdvance(line.left(span.start));
    const int y =
        area.top() + (span.line + 1) * metrics.leading() + span.line * metrics.height();
    const int width = metrics.horizontalAdvance(line.mid(span.start, span.length));
    return QRect(x - 1, y, width + 2, metrics.height());
}

// "现在是未时，13点至15点"
QString NowText(int branch) {
    return QStringLiteral("现在是%1，%2点至%3点")
        .arg(PeriodName(branch))
        .arg(DateCn::ShichenStartHour(branch))
        .arg(DateCn::ShichenEndHour(branch));
}

const platform::Clock& ClockOrSystem(const platform::Clock* clock) {
    static const platform::SystemClock system;
    return clock ? *clock : system;
}

}  // namespace

TFormOnther::TFormOnther(QWidget* parent, const platform::Clock* clock)
    : QWidget(parent), ui(std::make_unique<Ui::FormOnther>()), clock_(ClockOrSystem(clock)) {
    platform::InstallAccessibleInterface<TFormOnther, platform::FrameAccessible>();
    ui->setupUi(this);
    // Only the close button: no system menu, no minimize or maximize. The
    // frame stays resizable, and only the background panel follows it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::PixelFont(QStringLiteral("宋体"), 12));

    // Top to bottom, so the page area sits on the lighter blue and the legend
    // on the greener end.
    ui->RzPanel1->setGradient(QColor(0xCD, 0xEC, 0xFB), QColor(0xD5, 0xEC, 0xE6), Qt::Vertical);

    // The page control reaches 19 pixels above the panel, where a tab row would
    // be, so only its page area shows. It is a stack, not a tab widget: there
    // is no tab row at all and no Ctrl+Tab or Ctrl+PageDown, so the page the
    // window was opened with is the only one the user ever sees.
    ui->RzPageControl1->setContentsMargins(2, 20, 2, 2);

    // What a screen reader calls each page's text: the reading it holds.
    static const char* const readingNames[kPageCount] = {
        "打喷嚏占卜吉凶", "面热测吉凶", "心惊测吉凶", "犬吠测吉凶",
        "眼跳测吉凶",     "耳热测吉凶", "耳鸣测吉凶",
    };
    QPlainTextEdit* const memos[kPageCount] = {ui->RzMemo1, ui->RzMemo2, ui->RzMemo3, ui->RzMemo4,
                                               ui->RzMemo5, ui->RzMemo8, ui->RzMemo7};
    for (int page = 0; page < kPageCount; ++page) {
        QPlainTextEdit* memo = memos[page];
        memo->setAccessibleName(QString::fromUtf8(readingNames[page]));
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Light));
        memo->setPalette(palette);
        memo->setPlainText(PageText(page));
    }

    ui->RzLabel1->setFont(platform::PixelFont(QStringLiteral("宋体"), 12));
    QPalette legend = ui->RzLabel1->palette();
    legend.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    ui->RzLabel1->setPalette(legend);
    ui->RzLabel1->setText(LegendText());
    ui->RzLabel1->installEventFilter(this);

    // Parentless windows outlive the event loop unless something frees them:
    // the ones still open when the program ends go with it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);

    PeriodTimer = new QTimer(this);
    PeriodTimer->setObjectName(QStringLiteral("PeriodTimer"));
    PeriodTimer->setSingleShot(true);
    connect(PeriodTimer, &QTimer::timeout, this, &TFormOnther::PeriodTimerTimer);
    PeriodTimerTimer();
}

TFormOnther::~TFormOnther() = default;

QPlainTextEdit* TFormOnther::memo(int page) const {
    QPlainTextEdit* const memos[kPageCount] = {ui->RzMemo1, ui->RzMemo2, ui->RzMemo3, ui->RzMemo4,
                                               ui->RzMemo5, ui->RzMemo8, ui->RzMemo7};
    return page >= 0 && page < kPageCount ? memos[page] : nullptr;
}

void TFormOnther::PeriodTimerTimer() {
    const DateCn::TDateTime now = clock_.now();
    showPeriod(DateCn::ShichenOf(now).branch);

    PeriodTimer->start(DateCn::ShichenRecheckMs(now));
}

void TFormOnther::showPeriod(int branch) {
    if (branch == period_) return;
    period_ = branch;
    for (int page = 0; page < kPageCount; ++page) {
        QPlainTextEdit* text = memo(page);
        const Span span = ReadingSpan(page, branch);
        QList<QTextEdit::ExtraSelection> selections;
        if (span.line >= 0) {
            // An empty line stands between two readings.
            const QTextBlock block = text->document()->findBlockByNumber(2 * span.line);
            QTextEdit::ExtraSelection now;
            now.cursor = QTextCursor(text->document());
            now.cursor.setPosition(block.position() + span.start);
            now.cursor.setPosition(block.position() + span.start + span.length,
                                   QTextCursor::KeepAnchor);
            now.format.setBackground(kNowHighlight);
            selections.append(now);
        }
        text->setExtraSelections(selections);
        text->setAccessibleDescription(NowText(branch));
    }
    ui->RzLabel1->update();
    scrollPeriodIntoView();
}

// Scrolls the page on show as little as brings the period's reading inside
// the box, so that a reader who has scrolled elsewhere is moved no further.
void TFormOnther::scrollPeriodIntoView() {
    QPlainTextEdit* text = memo(ui->RzPageControl1->currentIndex());
    if (!text || !text->isVisible() || text->extraSelections().isEmpty()) return;
    const QTextCursor span = text->extraSelections().constFirst().cursor;
    QTextCursor first(text->document());
    first.setPosition(span.selectionStart());
    QTextCursor last(text->document());
    last.setPosition(span.selectionEnd());
    const QRect top = text->cursorRect(first);
    const QRect bottom = text->cursorRect(last);
    const int line = std::max(1, top.height());
    const int height = text->viewport()->height();
    QScrollBar* bar = text->verticalScrollBar();  // in lines
    if (top.top() < 0) {
        bar->setValue(bar->value() - (-top.top() + line - 1) / line);
    } else if (bottom.bottom() >= height) {
        bar->setValue(bar->value() + (bottom.bottom() - height + line) / line);
    }
}

void TFormOnther::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scrollPeriodIntoView();
}

bool TFormOnther::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->RzLabel1 && event->type() == QEvent::Paint && period_ >= 0) {
        // Under the legend's own text, which paints next.
        QPainter painter(ui->RzLabel1);
        painter.fillRect(LegendRect(ui->RzLabel1, period_), kNowHighlight);
    }
    return QWidget::eventFilter(watched, event);
}

void TFormOnther::SelectPage(int page) {
    const bool valid = page >= 0 && page < kPageCount;
    if (valid) {
        ui->RzPageControl1->setCurrentIndex(page);
        // The reading is what the window is for: keys scroll it from the start.
        QWidget* text = ui->RzPageControl1->currentWidget()->findChild<QPlainTextEdit*>();
        if (text) text->setFocus(Qt::OtherFocusReason);
    }
    ui->RzPageControl1->setVisible(valid);
}

void TFormOnther::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TFormOnther::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    // The text has no caret to take these to the ends of the reading.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
        modifiers == Qt::ControlModifier) {
        if (QPlainTextEdit* text = memo(ui->RzPageControl1->currentIndex())) {
            text->verticalScrollBar()->triggerAction(event->key() == Qt::Key_Home
                                                         ? QAbstractSlider::SliderToMinimum
                                                         : QAbstractSlider::SliderToMaximum);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TFormOnther::FormClose() {
    setAttribute(Qt::WA_DeleteOnClose);
}

TFormOnther* ShowOmenReading(const QString& caption, int page, const platform::Clock* clock) {
    auto* form = new TFormOnther(nullptr, clock);
    form->setWindowTitle(caption);
    form->SelectPage(page);
    form->resize(380, 249);
    form->show();
    platform::CentreOnScreen(form);
    form->raise();
    form->activateWindow();
    return form;
}

}  // namespace UntOnther
