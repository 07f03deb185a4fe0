// The main window, the About, Customer Service and exit windows by keyboard
// and through a screen reader.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <iterator>
#include <vector>

#include "platform/ClickLabel.h"
#include "platform/Picture.h"
#include "shell/Addresses.h"
#include "shell/EndMsg.h"
#include "shell/Uabout.h"
#include "shell/Unt_servers.h"
#include "tests/shell/Links.h"
#include "tests/shell/ShellFixture.h"

using shell_testing::MainWindowTest;

namespace {

using shell_testing::kLinks;
using shell_testing::PressOnFocus;

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr) << object->objectName().toStdString();
    return iface;
}

// Screen-reader tests turn the accessibility layer on for their own run only.
struct AccessibilityOn {
    AccessibilityOn() { QAccessible::setActive(true); }
    ~AccessibilityOn() { QAccessible::setActive(false); }
};

}  // namespace

TEST_F(MainWindowTest, TabRunsThroughTheButtonsThenDownTheLinksAndRoundAgain) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frmmain.get(), 5000));
    EXPECT_EQ(QApplication::focusWidget(), Child("RzButton1"));
    QStringList expected;
    for (int i = 1; i <= 12; ++i) expected << QStringLiteral("RzButton%1").arg(i);
    for (const auto& link : kLinks) expected << QString::fromLatin1(link.name);

    QStringList order;
    for (int i = 0; i < expected.size(); ++i) {
        order << QApplication::focusWidget()->objectName();
        PressOnFocus(Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(QApplication::focusWidget(), Child("RzButton1")) << "the last link leads back";
    PressOnFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Child("Label17"));
}

TEST_F(MainWindowTest, EnterAndSpaceOpenALinkOrPressAButton) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frmmain.get(), 5000));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_Space, Qt::NoModifier}};

    // "联系主页", the button whose press shows only in the browser it asks for.
    Child("RzButton7")->setFocus(Qt::TabFocusReason);
    PressOnFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Child("RzButton8"));
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        browser.opened.clear();
        PressOnFocus(k.key, k.modifiers);
        EXPECT_EQ(browser.opened, QStringList{QString::fromUtf8(Addresses::HomePage)});
    }

    Child("RzButton12")->setFocus(Qt::TabFocusReason);
    for (const auto& link : kLinks) {
        SCOPED_TRACE(link.name);
        auto* label = Child<platform::ClickLabel>(link.name);
        const QRect place = label->geometry();
        PressOnFocus(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), label);
        for (const auto& k : keys) {
            browser.opened.clear();
            PressOnFocus(k.key, k.modifiers);
            EXPECT_EQ(browser.opened, QStringList{QString::fromUtf8(link.address)}) << k.key;
        }
        EXPECT_EQ(label->geometry(), place) << "showing the focus moves and resizes nothing";
    }
    // Other keys, and Enter with a modifier, open nothing.
    browser.opened.clear();
    PressOnFocus(Qt::Key_A);
    PressOnFocus(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(MainWindowTest, AScreenReaderFindsAFrameLinksTheBannerLinkAndDecorativePictures) {
    AccessibilityOn on;
    EXPECT_EQ(Accessible(Frmmain.get())->role(), QAccessible::Window) << "a frame, not a filler";
    int marked = 0;
    for (const auto& link : kLinks) {
        SCOPED_TRACE(link.name);
        auto* label = Child<QLabel>(link.name);
        QAccessibleInterface* iface = Accessible(label);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Link);
        EXPECT_FALSE(label->text().isEmpty());
        const QString name = iface->text(QAccessible::Name);
        EXPECT_EQ(name, QString::fromUtf8(link.spoken));
        EXPECT_FALSE(name.contains(u'[') || name.contains(u'(')) << name.toStdString();
        marked += name != label->text();
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(link.address));
        EXPECT_TRUE(iface->state().focusable);
        browser.opened.clear();
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(browser.opened, QStringList{QString::fromUtf8(link.address)});
    }
    EXPECT_EQ(marked, 6) << "two links end in [荐] and four in (推荐)";

    QAccessibleInterface* banner = Accessible(Child("Image1"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->role(), QAccessible::Link);
    // Read as Label3 is, which leads to the same page.
    ASSERT_STREQ(kLinks[1].name, "Label3");
    EXPECT_EQ(banner->text(QAccessible::Name), QString::fromUtf8(kLinks[1].spoken));
    EXPECT_EQ(banner->text(QAccessible::Description), QString::fromUtf8(Addresses::TargetB));
    EXPECT_FALSE(banner->state().focusable) << "Label3 is the keyboard's way there";
    browser.opened.clear();
    banner->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(browser.opened, QStringList{QString::fromUtf8(Addresses::TargetB)});

    for (const char* picture : {"Image2", "Image15", "Image16", "Image21"}) {
        SCOPED_TRACE(picture);
        QAccessibleInterface* iface = Accessible(Child(picture));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Graphic);
        EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(iface->actionInterface() == nullptr ||
                    !iface->actionInterface()->actionNames().contains(
                        QAccessibleActionInterface::pressAction()));
    }
}

// The mail link is the window's one control: the window opens with the
// focus on it, for a screen reader to announce and Enter to open, and still
// looks as drawn until the keyboard is used.
TEST(AboutWindow, OpensWithTheFocusOnItsLinkLookingAsDrawn) {
    AccessibilityOn on;
    testing_support::FakeBrowserLauncher launcher;
    Uabout::TAbout about(&launcher);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about, 5000));
    auto* link = about.findChild<platform::ClickLabel*>(QStringLiteral("RzURLLabel1"));
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), link);
    const QImage opened = about.grab().toImage();

    const QString mail = QStringLiteral("mailto:") + QString::fromUtf8(Addresses::ContactEmail);
    QAccessibleInterface* iface = Accessible(link);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().focused);
    EXPECT_EQ(iface->text(QAccessible::Description), mail);
    EXPECT_TRUE(Accessible(about.findChild<platform::Picture*>(QStringLiteral("Image1")))
                    ->text(QAccessible::Name)
                    .isEmpty());

    link->clearFocus();
    EXPECT_EQ(about.grab().toImage(), opened) << "the focus shows before the keyboard is used";
    QTest::keyClick(&about, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    PressOnFocus(Qt::Key_Return);
    EXPECT_EQ(launcher.opened, QStringList{mail});
}

// Each section's heading is read with its paragraph, not four headings
// and then four paragraphs; the icons are decoration.
TEST(CustomerServiceWindow, EachHeadingIsReadWithItsParagraph) {
    AccessibilityOn on;
    Unt_servers::TFrm_servers window;
    QAccessibleInterface* panel =
        Accessible(window.findChild<QWidget*>(QStringLiteral("RzPanel1")));
    ASSERT_NE(panel, nullptr);
    QStringList read;
    for (int i = 0; i < panel->childCount(); ++i) {
        QAccessibleInterface* child = panel->child(i);
        if (child->role() == QAccessible::Graphic) {
            EXPECT_TRUE(child->text(QAccessible::Name).isEmpty());
            continue;
        }
        read.append(child->object()->objectName());
    }
    EXPECT_EQ(read, QStringList({"Label1", "Label2", "Label5", "Label3", "Label4", "Label6",
                                 "Label7", "Label8"}));
}

// The buttons are read as their words, with their mnemonics as shortcuts.
TEST(ExitDialog, ButtonsAreReadAsWordsWithTheirShortcuts) {
    AccessibilityOn on;
    testing_support::NoRegistry hive;
    EndMsg::TFrmMsG dialog(hive);

    QAccessibleInterface* self = Accessible(&dialog);
    EXPECT_EQ(self->role(), QAccessible::Dialog);
    EXPECT_EQ(self->text(QAccessible::Description), QStringLiteral("您是否确定要退出系统？"));

    const struct {
        const char* button;
        const char* name;
        const char* shortcut;
    } buttons[] = {{"Button1", "是", "Alt+Y"}, {"Button2", "否", "Alt+N"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* iface = Accessible(button);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(b.name));
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_EQ(iface->actionInterface()->keyBindingsForAction(
                      QAccessibleActionInterface::pressAction()),
                  QStringList{QString::fromLatin1(b.shortcut)});
    }
}
