#include "shell/Uabout.h"

#include <QShowEvent>

#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/Placement.h"
#include "shell/Addresses.h"
#include "shell/Assets.h"
#include "ui_Uabout.h"

namespace Uabout {
namespace {

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

}  // namespace

TAbout::TAbout(platform::BrowserLauncher* launcher, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      ui(std::make_unique<Ui::TAbout>()),
      launcher_(launcher) {
    const QFont song = platform::PixelFont(QStringLiteral("宋体"), 12);
    setFont(song);
    shell::InitAssets();
    ui->setupUi(this);
    setFixedSize(size());

    ui->Image1->setSource(QStringLiteral(":/shell/about.svg"), platform::Picture::Mode::Natural);

    ui->RzLabel1->setFont(platform::PixelFont(QStringLiteral("楷体_GB2312"), 12, true));
    setTextColor(ui->RzLabel1, Qt::red);
    ui->RzLabel1->setText(QStringLiteral("%1 版权所有").arg(QString::fromUtf8(Addresses::Maker)));

    ui->RzLabel4->setText(
        QStringLiteral("联系人：%1").arg(QString::fromUtf8(Addresses::ContactPerson)));
    ui->RzLabel3->setText(QStringLiteral("QQ：%1").arg(QString::fromUtf8(Addresses::Messenger)));
    ui->RzLabel6->setText(QStringLiteral("TEL：%1").arg(QString::fromUtf8(Addresses::Telephone)));
    setTextColor(ui->RzLabel6, QColor(0x00, 0x00, 0x80));

    QFont link = song;
    link.setUnderline(true);
    ui->RzURLLabel1->setFont(link);
    // The Ming face's underline lies two rows below its baseline, and its
    // ascent fills the 13-pixel box but for one empty top row: raised by that
    // row, the text keeps its underline inside the box instead of below it.
    ui->RzURLLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->RzURLLabel1->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    ui->RzURLLabel1->setContentsMargins(0, -1, 0, 0);
    ui->RzURLLabel1->setTextColor(palette().color(QPalette::Highlight));
    ui->RzURLLabel1->setText(
        QStringLiteral("邮件：%1").arg(QString::fromUtf8(Addresses::ContactEmail)));
    ui->RzURLLabel1->setKind(platform::ClickLabel::Kind::Link);
    ui->RzURLLabel1->setAddress(QStringLiteral("mailto:") +
                                QString::fromUtf8(Addresses::ContactEmail));
    connect(ui->RzURLLabel1, &platform::ClickLabel::clicked, this,
            platform::Guard([this] { RzURLLabel1Click(); }));
}

TAbout::~TAbout() = default;

void TAbout::showEvent(QShowEvent* event) {
    // On the screen, not over the main window as a dialog would be.
    if (!event->spontaneous()) platform::CentreOnScreen(this);
    QDialog::showEvent(event);
    // The link is the window's one control: a screen reader announces it
    // at once, and Enter opens it. It shows the focus only once the
    // keyboard is in use, so the window opens looking as designed.
    if (!event->spontaneous()) ui->RzURLLabel1->setFocus(Qt::OtherFocusReason);
}

void TAbout::RzURLLabel1Click() {
    if (!launcher_) return;
    const QString address = QStringLiteral("mailto:") + QString::fromUtf8(Addresses::ContactEmail);
    if (launcher_->open(address)) ui->RzURLLabel1->setTextColor(QColor(0x80, 0x00, 0x80));
}

}  // namespace Uabout
