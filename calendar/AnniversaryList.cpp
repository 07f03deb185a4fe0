#include "calendar/AnniversaryList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "anniversaries/Texts.h"
#include "calendar/AnniversaryEditor.h"
#include "calendar/AnniversaryExport.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"

namespace calendar {
namespace {

constexpr int kUidRole = Qt::UserRole;

// Insert adds and Delete removes, as in a file manager's list.
class KeyedList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> onInsert;
    std::function<void()> onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Insert && onInsert) {
            onInsert();
            return;
        }
        if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete && onDelete) {
            onDelete();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

}  // namespace

AnniversaryList::AnniversaryList(anniversaries::AnniversaryStore& store, const platform::Clock& clock,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      store_(store),
      clock_(clock) {
    setObjectName(QStringLiteral("AnniversaryList"));
    setWindowTitle(QStringLiteral("纪念日"));
    setFont(platform::PixelFont(QStringLiteral("宋体"), 12));
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };

    auto* list = new KeyedList(this);
    list->onInsert = [this] { platform::guarded([this] { addAnniversary(); }); };
    list->onDelete = [this] { platform::guarded([this] { removeCurrent(); }); };
    list_ = list;
    list_->setObjectName(QStringLiteral("List"));
    list_->setAccessibleName(QStringLiteral("纪念日，按下一次的日子排列"));
    list_->setUniformItemSizes(true);
    connect(list_, &QListWidget::itemActivated, this, platform::Guard([this] { editCurrent(); }));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setAccessibleName(QStringLiteral("状态"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);

    const auto button = [this](const QString& text, const char* name, const QString& accessible) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(accessible);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(QStringLiteral("添加(&A)…"), "Add", QStringLiteral("添加纪念日"));
    edit_ = button(QStringLiteral("修改(&E)…"), "Edit", QStringLiteral("修改纪念日"));
    remove_ = button(QStringLiteral("删除(&D)"), "Remove", QStringLiteral("删除纪念日"));
    QPushButton* exportButton = button(QStringLiteral("导出(&X)…"), "Export", QStringLiteral("导出到日历文件"));
    QPushButton* close = button(QStringLiteral("关闭"), "Close", QStringLiteral("关闭"));
    connect(add, &QPushButton::clicked, this, platform::Guard([this] { addAnniversary(); }));
    connect(edit_, &QPushButton::clicked, this, platform::Guard([this] { editCurrent(); }));
    connect(remove_, &QPushButton::clicked, this, platform::Guard([this] { removeCurrent(); }));
    connect(exportButton, &QPushButton::clicked, this, platform::Guard([this] { exportFile(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, edit_, remove_, exportButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(status_);

    resize(620, 320);
    reload();
    list_->setFocus(Qt::OtherFocusReason);
}

void AnniversaryList::reload() {
    store_.load();
    if (const QString notice = store_.takeNotice(); !notice.isEmpty()) platform::reportError(notice);
    fill(currentUid());
}

QString AnniversaryList::currentUid() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(kUidRole).toString() : QString();
}

void AnniversaryList::fill(const QString& selectUid) {
    const DateCn::DayNumber today = static_cast<DateCn::DayNumber>(clock_.today());
    struct Row {
        DateCn::DayNumber next;
        QString text;
        QString uid;
    };
    std::vector<Row> rows;
    for (const anniversaries::Anniversary& a : store_.list()) {
        const std::optional<anniversaries::Occurrence> next = anniversaries::NextOccurrence(a, today);
        if (next)
            rows.push_back({next->day, anniversaries::ListLine(a, *next, today), a.uid});
        else
            rows.push_back({std::numeric_limits<DateCn::DayNumber>::max(),
                            anniversaries::CleanName(a.name) + QStringLiteral(" · ") +
                                anniversaries::DateText(a) + QStringLiteral(" · ") +
                                anniversaries::NoNextDateText(),
                            a.uid});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& x, const Row& y) { return x.next < y.next; });

    list_->clear();
    for (const Row& r : rows) {
        auto* item = new QListWidgetItem(r.text, list_);
        item->setData(kUidRole, r.uid);
        item->setToolTip(r.text);
        if (r.uid == selectUid) list_->setCurrentItem(item);
    }
    if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
    edit_->setEnabled(list_->count() > 0);
    remove_->setEnabled(list_->count() > 0);
    status_->setText(list_->count() == 0
                         ? QStringLiteral("还没有纪念日。按 Insert 或“添加”添加一个。")
                         : QStringLiteral("共 %1 个纪念日。Enter 修改，Delete 删除，Insert 添加。")
                               .arg(list_->count()));
}

void AnniversaryList::addAnniversary() {
    anniversaries::Anniversary start = AnniversaryOnDay(clock_.today());
    anniversaries::Anniversary saved;
    if (!EditInStore(store_, start, clock_.today(), this, &saved)) return;
    fill(saved.uid);
    emit changed();
}

void AnniversaryList::editCurrent() {
    const anniversaries::Anniversary* found = store_.find(currentUid());
    if (!found) return;
    const anniversaries::Anniversary start = *found;
    if (!EditInStore(store_, start, clock_.today(), this)) return;
    fill(start.uid);
    emit changed();
}

void AnniversaryList::removeCurrent() {
    const anniversaries::Anniversary* found = store_.find(currentUid());
    if (!found) return;
    const QString uid = found->uid;
    if (!confirm(QStringLiteral("删除纪念日“%1”（%2）？")
                     .arg(anniversaries::CleanName(found->name), anniversaries::DateText(*found))))
        return;
    const int row = list_->currentRow();
    if (!store_.remove(uid)) {
        platform::reportError(store_.error());
        return;
    }
    fill(QString());
    list_->setCurrentRow(std::min(row, list_->count() - 1));
    emit changed();
}

void AnniversaryList::exportFile() {
    int year = 0, month = 0, day = 0;
    DateCn::CivilOf(static_cast<DateCn::DayNumber>(clock_.today()), year, month, day);
    AnniversaryExport form(store_.list(), year, this);
    if (form.exec() == QDialog::Accepted) status_->setText(form.result());
}

}  // namespace calendar
