#include "calendar/AnniversaryEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "anniversaries/AnniversaryStore.h"
#include "anniversaries/Occurrences.h"
#include "anniversaries/Texts.h"
#include "platform/Fonts.h"

namespace calendar {

using anniversaries::Anniversary;
using anniversaries::Calendar;

Anniversary AnniversaryOnDay(DateCn::TDateTime day) {
    Anniversary a;
    const DateCn::ChineseDay chinese = DateCn::ChineseDayOf(day);
    if (chinese.code != 0) {
        const int code = chinese.code < 0 ? -chinese.code : chinese.code;
        a.calendar = Calendar::Lunar;
        a.month = code / 100;
        a.leap = chinese.code < 0;
        a.day = code % 100;
        a.originYear = chinese.lunarYear;
    } else {
        int year = 0, month = 0, dayOfMonth = 0;
        DateCn::CivilOf(static_cast<DateCn::DayNumber>(day), year, month, dayOfMonth);
        a.calendar = Calendar::Gregorian;
        a.month = month;
        a.day = dayOfMonth;
        a.originYear = year;
    }
    // Offered, not taken: most days one adds from are this year's.
    a.firstYear = a.originYear;
    a.originYear = 0;
    return a;
}

AnniversaryEditor::AnniversaryEditor(const Anniversary& start, DateCn::TDateTime today, Save save,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      start_(start),
      today_(static_cast<DateCn::DayNumber>(today)),
      save_(std::move(save)) {
    setObjectName(QStringLiteral("AnniversaryEditor"));
    setWindowTitle(start.uid.isEmpty() ? QStringLiteral("添加纪念日") : QStringLiteral("修改纪念日"));
    setFont(platform::PixelFont(QStringLiteral("宋体"), 12));

    const auto named = [](QWidget* widget, const char* objectName, const QString& accessible) {
        widget->setObjectName(QString::fromLatin1(objectName));
        widget->setAccessibleName(accessible);
    };

    name_ = new QLineEdit(this);
    named(name_, "Name", QStringLiteral("名称"));
    name_->setPlaceholderText(QStringLiteral("例如：奶奶生日"));
    name_->setText(start.name);

    kind_ = new QComboBox(this);
    named(kind_, "Kind", QStringLiteral("种类"));
    kind_->addItem(QStringLiteral("生日（算岁数）"));
    kind_->addItem(QStringLiteral("其他纪念日（算周年）"));
    kind_->setCurrentIndex(start.kind == anniversaries::Kind::Birthday ? 0 : 1);

    calendar_ = new QComboBox(this);
    named(calendar_, "Calendar", QStringLiteral("历法"));
    calendar_->addItem(QStringLiteral("农历"));
    calendar_->addItem(QStringLiteral("公历"));
    calendar_->setCurrentIndex(start.calendar == Calendar::Lunar ? 0 : 1);

    month_ = new QComboBox(this);
    named(month_, "Month", QStringLiteral("月"));
    leap_ = new QCheckBox(QStringLiteral("闰月"), this);
    named(leap_, "Leap", QStringLiteral("闰月"));
    leap_->setChecked(start.leap);
    day_ = new QComboBox(this);
    named(day_, "Day", QStringLiteral("日"));

    hasOrigin_ = new QCheckBox(QStringLiteral("起始年"), this);
    named(hasOrigin_, "HasOrigin", QStringLiteral("知道起始年"));
    origin_ = new QSpinBox(this);
    named(origin_, "OriginYear", QStringLiteral("起始年"));
    origin_->setRange(anniversaries::FirstOriginYear(start.calendar), DateCn::CalendarLastYear);
    // Without an origin, the first year is the one offered.
    hasOrigin_->setChecked(start.originYear != 0);
    const int offered = start.originYear != 0 ? start.originYear : start.firstYear;
    origin_->setValue(offered != 0 ? offered : DateCn::CalendarFirstYear);
    origin_->setEnabled(hasOrigin_->isChecked());

    missing_ = new QComboBox(this);
    named(missing_, "Missing", QStringLiteral("没有这一天的年份"));

    message_ = new QLabel(this);
    named(message_, "Message", QStringLiteral("说明"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setMinimumHeight(90);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(calendar_);
    dateRow->addWidget(leap_);
    dateRow->addWidget(month_);
    dateRow->addWidget(day_);
    auto* originRow = new QHBoxLayout;
    originRow->addWidget(hasOrigin_);
    originRow->addWidget(origin_, 1);

    auto* form = new QFormLayout;
    const auto row = [&](const QString& label, QWidget* buddy, QLayout* layout) {
        auto* text = new QLabel(label, this);
        text->setBuddy(buddy);
        if (layout)
            form->addRow(text, layout);
        else
            form->addRow(text, buddy);
    };
    row(QStringLiteral("名称(&N)："), name_, nullptr);
    row(QStringLiteral("种类(&K)："), kind_, nullptr);
    row(QStringLiteral("日期(&D)："), calendar_, dateRow);
    row(QStringLiteral("出生或开始(&Y)："), hasOrigin_, originRow);
    row(QStringLiteral("缺这一天时(&M)："), missing_, nullptr);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Save"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AnniversaryEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnniversaryEditor::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // The tab order is the order the user fills the form in.
    setTabOrder(name_, kind_);
    setTabOrder(kind_, calendar_);
    setTabOrder(calendar_, leap_);
    setTabOrder(leap_, month_);
    setTabOrder(month_, day_);
    setTabOrder(day_, hasOrigin_);
    setTabOrder(hasOrigin_, origin_);
    setTabOrder(origin_, missing_);

    fillMonthsAndDays();
    month_->setCurrentIndex(std::clamp(start.month, 1, 12) - 1);
    day_->setCurrentIndex(std::clamp(start.day, 1, day_->count()) - 1);
    missing_->setCurrentIndex(start.missing == anniversaries::Missing::Forward ? 1 : 0);

    const auto changed = [this] {
        error_.clear();
        refresh();
    };
    connect(name_, &QLineEdit::textChanged, this, changed);
    connect(kind_, &QComboBox::currentIndexChanged, this, changed);
    connect(calendar_, &QComboBox::currentIndexChanged, this, [this, changed] {
        fillMonthsAndDays();
        changed();
    });
    connect(month_, &QComboBox::currentIndexChanged, this, changed);
    connect(day_, &QComboBox::currentIndexChanged, this, changed);
    connect(leap_, &QCheckBox::toggled, this, changed);
    connect(hasOrigin_, &QCheckBox::toggled, this, [this, changed](bool on) {
        origin_->setEnabled(on);
        changed();
    });
    connect(origin_, &QSpinBox::valueChanged, this, changed);
    connect(missing_, &QComboBox::currentIndexChanged, this, changed);

    setMinimumWidth(380);
    refresh();
    name_->setFocus(Qt::OtherFocusReason);
}

void AnniversaryEditor::fillMonthsAndDays() {
    const bool lunar = calendar_->currentIndex() == 0;
    const int month = std::max(month_->currentIndex(), 0);
    const int day = std::max(day_->currentIndex(), 0);
    const int missing = std::max(missing_->currentIndex(), 0);
    const QSignalBlocker blockMonth(month_), blockDay(day_), blockMissing(missing_);
    month_->clear();
    day_->clear();
    missing_->clear();
    for (int m = 1; m <= 12; ++m)
        month_->addItem(lunar ? anniversaries::LunarDateText(m, false, 1).chopped(2)
                              : QStringLiteral("%1月").arg(m));
    for (int d = 1; d <= (lunar ? 30 : 31); ++d)
        day_->addItem(lunar ? anniversaries::LunarDateText(1, false, d).mid(2)
                            : QStringLiteral("%1日").arg(d));
    if (lunar) {
        missing_->addItem(QStringLiteral("小月没有三十，记在廿九"));
        missing_->addItem(QStringLiteral("小月没有三十，记在次日（下月初一）"));
    } else {
        missing_->addItem(QStringLiteral("平年没有 2 月 29 日，记在 2 月 28 日"));
        missing_->addItem(QStringLiteral("平年没有 2 月 29 日，记在 3 月 1 日"));
    }
    month_->setCurrentIndex(month);
    day_->setCurrentIndex(std::min(day, day_->count() - 1));
    missing_->setCurrentIndex(missing);
    leap_->setEnabled(lunar);
    origin_->setRange(anniversaries::FirstOriginYear(lunar ? Calendar::Lunar : Calendar::Gregorian),
                      DateCn::CalendarLastYear);
    hasOrigin_->setText(lunar ? QStringLiteral("农历年") : QStringLiteral("公历年"));
}

Anniversary AnniversaryEditor::anniversary() const {
    Anniversary a = start_;
    a.name = name_->text();
    a.kind = kind_->currentIndex() == 0 ? anniversaries::Kind::Birthday : anniversaries::Kind::Other;
    a.calendar = calendar_->currentIndex() == 0 ? Calendar::Lunar : Calendar::Gregorian;
    a.month = month_->currentIndex() + 1;
    a.leap = a.calendar == Calendar::Lunar && leap_->isChecked();
    a.day = day_->currentIndex() + 1;
    a.originYear = hasOrigin_->isChecked() ? origin_->value() : 0;
    a.missing = missing_->currentIndex() == 1 ? anniversaries::Missing::Forward
                                              : anniversaries::Missing::Backward;
    return a;
}

QString AnniversaryEditor::message() const {
    return message_->text();
}

void AnniversaryEditor::refresh() {
    const Anniversary a = anniversary();
    missing_->setEnabled(a.calendar == Calendar::Lunar ? a.day == 30 : a.month == 2 && a.day == 29);

    const QStringList problems = anniversaries::Problems(a);
    QStringList lines = error_.isEmpty() ? problems : QStringList{error_};
    // A new form starts without a name: not yet a fault worth a red line.
    if (error_.isEmpty() && name_->text().isEmpty() && !lines.isEmpty()) lines.removeFirst();
    const bool faulty = !lines.isEmpty();
    // Where the date falls can be told before there is a name.
    Anniversary dated = a;
    if (anniversaries::CleanName(dated.name).isEmpty()) dated.name = QStringLiteral("?");
    if (anniversaries::Problems(dated).isEmpty()) {
        lines << anniversaries::Notes(dated);
        if (const std::optional<anniversaries::Occurrence> first = anniversaries::FirstOccurrence(dated);
            dated.originYear != 0 && first && first->year == dated.originYear)
            lines << QStringLiteral("第一次：") + anniversaries::DayText(first->day);
        if (const std::optional<anniversaries::Occurrence> next =
                anniversaries::NextOccurrence(dated, today_))
            lines << QStringLiteral("下一次：") + anniversaries::DayText(next->day) +
                         QStringLiteral("（") + anniversaries::CountdownText(next->day, today_) +
                         QStringLiteral("）");
        else
            lines << anniversaries::NoNextDateText() + QStringLiteral("。");
    }
    message_->setText(lines.join(QLatin1Char('\n')));
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, faulty ? QColor(0xC0, 0x00, 0x00)
                                                  : QApplication::palette().color(QPalette::WindowText));
    message_->setPalette(palette);
}

void AnniversaryEditor::accept() {
    Anniversary a = anniversary();
    a.name = anniversaries::CleanName(a.name);
    if (const QStringList problems = anniversaries::Problems(a); !problems.isEmpty()) {
        error_ = problems.join(QLatin1Char(' '));
        refresh();
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString error;
    if (save_ && !save_(a, error)) {
        // Everything typed stays in the form; the user may try again.
        error_ = error;
        refresh();
        return;
    }
    start_ = a;
    QDialog::accept();
}

bool EditInStore(anniversaries::AnniversaryStore& store, const Anniversary& start,
                 DateCn::TDateTime today, QWidget* parent, Anniversary* saved) {
    const bool adding = start.uid.isEmpty();
    AnniversaryEditor editor(start, today,
                             [&store, adding](Anniversary& a, QString& error) {
                                 if (adding ? store.add(a) : store.update(a)) return true;
                                 error = store.error();
                                 return false;
                             },
                             parent);
    if (editor.exec() != QDialog::Accepted) return false;
    if (saved) *saved = editor.anniversary();
    return true;
}

}  // namespace calendar
