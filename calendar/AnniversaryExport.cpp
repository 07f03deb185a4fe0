#include "calendar/AnniversaryExport.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "anniversaries/Texts.h"
#include "platform/Fonts.h"

namespace calendar {

AnniversaryExport::AnniversaryExport(std::vector<anniversaries::Anniversary> list, int thisYear,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      list_(std::move(list)) {
    setObjectName(QStringLiteral("AnniversaryExport"));
    setWindowTitle(QStringLiteral("导出纪念日"));
    setFont(platform::PixelFont(QStringLiteral("宋体"), 12));
    chooseFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出到"), suggested,
                                            QStringLiteral("iCalendar 日历 (*.ics)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };

    const anniversaries::ExportOptions defaults = anniversaries::DefaultExportOptions(thisYear);
    const auto named = [](QWidget* widget, const char* objectName, const QString& accessible) {
        widget->setObjectName(QString::fromLatin1(objectName));
        widget->setAccessibleName(accessible);
    };
    from_ = new QSpinBox(this);
    to_ = new QSpinBox(this);
    named(from_, "FromYear", QStringLiteral("起始年"));
    named(to_, "ToYear", QStringLiteral("结束年"));
    for (QSpinBox* year : {from_, to_})
        year->setRange(DateCn::CalendarFirstYear, DateCn::CalendarLastYear);
    from_->setValue(defaults.fromYear);
    to_->setValue(defaults.toYear);

    anniversaries_ = new QCheckBox(QStringLiteral("纪念日(&A)"), this);
    named(anniversaries_, "Anniversaries", QStringLiteral("纪念日"));
    anniversaries_->setChecked(true);
    reminder_ = new QCheckBox(QStringLiteral("前一天上午 9 点提醒(&R)"), this);
    named(reminder_, "Reminder", QStringLiteral("前一天上午 9 点提醒"));
    rscale_ = new QCheckBox(QStringLiteral("写成农历规则（RSCALE），不写逐年日期(&L)"), this);
    named(rscale_, "Rscale", QStringLiteral("写成农历规则，不写逐年日期"));
    rscale_->setToolTip(QStringLiteral("只适合能正确展开 RFC 7529 农历规则的日历程序；"
                                       "其他程序会把日期放错或丢掉。"));
    festivals_ = new QCheckBox(QStringLiteral("传统节日(&F)"), this);
    terms_ = new QCheckBox(QStringLiteral("二十四节气(&T)"), this);
    holidays_ = new QCheckBox(QStringLiteral("公历节日(&H)"), this);
    named(festivals_, "Festivals", QStringLiteral("传统节日"));
    named(terms_, "Terms", QStringLiteral("二十四节气"));
    named(holidays_, "Holidays", QStringLiteral("公历节日"));

    path_ = new QLineEdit(this);
    named(path_, "Path", QStringLiteral("导出到文件"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    path_->setText(QDir(folder).filePath(QStringLiteral("纪念日.ics")));
    auto* browse = new QPushButton(QStringLiteral("浏览(&B)…"), this);
    named(browse, "Browse", QStringLiteral("选择导出的文件"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = chooseFile(path_->text());
        if (!chosen.isEmpty()) path_->setText(chosen);
    });

    message_ = new QLabel(this);
    named(message_, "Message", QStringLiteral("说明"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    // The year boxes stop at the calendar's ends without a word; say why.
    message_->setText(QStringLiteral("日历的范围：") + anniversaries::CalendarRangeText() +
                      QStringLiteral("。"));

    auto* years = new QHBoxLayout;
    years->addWidget(from_);
    years->addWidget(new QLabel(QStringLiteral("到"), this));
    years->addWidget(to_);
    auto* file = new QHBoxLayout;
    file->addWidget(path_, 1);
    file->addWidget(browse);
    auto* form = new QFormLayout;
    auto* yearsLabel = new QLabel(QStringLiteral("年份(&Y)："), this);
    yearsLabel->setBuddy(from_);
    form->addRow(yearsLabel, years);
    form->addRow(QString(), anniversaries_);
    form->addRow(QString(), reminder_);
    form->addRow(QString(), rscale_);
    form->addRow(QString(), festivals_);
    form->addRow(QString(), terms_);
    form->addRow(QString(), holidays_);
    auto* fileLabel = new QLabel(QStringLiteral("文件(&P)："), this);
    fileLabel->setBuddy(path_);
    form->addRow(fileLabel, file);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("导出"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Export"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AnniversaryExport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnniversaryExport::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    const auto follow = [this] {
        reminder_->setEnabled(anniversaries_->isChecked());
        rscale_->setEnabled(anniversaries_->isChecked());
    };
    connect(anniversaries_, &QCheckBox::toggled, this, follow);
    setMinimumWidth(420);
}

anniversaries::ExportOptions AnniversaryExport::options() const {
    anniversaries::ExportOptions o;
    o.fromYear = from_->value();
    o.toYear = to_->value();
    o.anniversaries = anniversaries_->isChecked();
    o.rscale = rscale_->isChecked();
    o.reminder = reminder_->isChecked();
    o.festivals = festivals_->isChecked();
    o.terms = terms_->isChecked();
    o.holidays = holidays_->isChecked();
    return o;
}

QString AnniversaryExport::path() const {
    return path_->text().trimmed();
}

void AnniversaryExport::accept() {
    const anniversaries::ExportOptions o = options();
    const auto fail = [this](const QString& why) {
        message_->setText(why);
        QPalette palette = message_->palette();
        palette.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
        message_->setPalette(palette);
    };
    if (const QString problem = anniversaries::ExportProblem(o); !problem.isEmpty())
        return fail(problem);
    const QString target = path();
    if (target.isEmpty()) return fail(QStringLiteral("请填写导出到哪个文件。"));
    const QFileInfo info(target);
    if (info.isDir()) return fail(QStringLiteral("%1 是一个文件夹，请写上文件名。").arg(target));
    if (info.exists() && !confirm(QStringLiteral("%1 已经存在，要替换它吗？").arg(target))) return;

    const QByteArray bytes = anniversaries::ExportIcs(list_, o, QDateTime::currentDateTimeUtc());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("无法写入 %1（%2）。").arg(target, out.errorString()));
    const int events = int(bytes.count("BEGIN:VEVENT"));
    result_ = QStringLiteral("已导出 %1 个日历事件到 %2。").arg(events).arg(target);
    QDialog::accept();
}

}  // namespace calendar
