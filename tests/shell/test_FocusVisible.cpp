// Every control the keyboard reaches shows that it has the focus, clearly
// enough to be found at a glance: its picture with the focus differs from
// the one without it in many pixels, each by a large step of colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

#include "anniversaries/AnniversaryStore.h"
#include "calendar/AlmanacWin.h"
#include "calendar/AnniversaryEditor.h"
#include "calendar/AnniversaryList.h"
#include "calendar/Controls.h"
#include "calendar/DateWin.h"
#include "platform/Clock.h"
#include "readings/UntOnther.h"
#include "shell/EndMsg.h"
#include "shell/Uabout.h"
#include "shell/Unt_Main.h"
#include "tests/support/Fakes.h"
#include "tests/support/Pixels.h"

namespace {

// A step of colour anyone sees: black to mid-grey, navy to white.
constexpr int kClearStep = 150;

// The window's picture around `control`, with room for a ring drawn just
// outside it.
QImage Around(QWidget* window, QWidget* control) {
    const QImage image = window->grab().toImage();
    const double scale = double(image.width()) / window->width();
    const QRect place(control->mapTo(window, QPoint(-3, -3)), control->size() + QSize(6, 6));
    return image.copy(
        QRectF(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale).toRect());
}

int PixelsThatStepClearly(const QImage& a, const QImage& b) {
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            changed += testing_support::ColourDistance(a.pixelColor(x, y), b.pixelColor(x, y)) >=
                       kClearStep;
    return changed;
}

// What shows the focus: the grid's current day, a check box's caption, or
// the whole of any other control.
QSize FocusedPart(QWidget* control) {
    if (auto* grid = qobject_cast<calendar::DayGrid*>(control))
        return grid->dayRect(grid->current()).size();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->fontMetrics().size(Qt::TextShowMnemonic, box->text());
    return control->size();
}

TEST(FocusVisible, EveryControlTheKeyboardReachesShowsItsFocus) {
    testing_support::FakeBrowserLauncher browser;
    platform::FixedClock clock(DateCn::EncodeDate(2026, 12, 11));
    testing_support::NoRegistry registry;
    QTemporaryDir data;
    anniversaries::AnniversaryStore store(data.filePath(QStringLiteral("anniversaries.ics")));
    shell::Services services;
    services.browser = &browser;
    services.clock = &clock;
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        std::vector<const char*> controls;
    } windows[] = {
        {"main",
         [&] { return new Unt_Main::TFrmmain(services); },
         {"RzButton1", "RzButton5", "Label2", "Label17"}},
        {"calendar",
         [&] { return new DateWin::TFRM_Date(clock); },
         {"DayGrid", "Label17", "UpDown2", "Label1", "UpDown1", "StaticText1"}},
        {"About", [&] { return new Uabout::TAbout(&browser); }, {"RzURLLabel1"}},
        {"exit",
         [&] { return new EndMsg::TFrmMsG(registry); },
         {"Button1", "Button2", "CheckBox1"}},
        {"reading",
         [] { return UntOnther::ShowOmenReading(QStringLiteral("打喷嚏占卜吉凶"), 0); },
         {"RzMemo1"}},
        {"almanac", [&] { return new AlmanacWin::TFRM_Almanac(clock); }, {"AlmanacPage"}},
        // Without anniversaries, editing and deleting are out of reach.
        {"anniversaries",
         [&] { return new calendar::AnniversaryList(store, clock); },
         {"List", "Add", "Export", "Close"}},
        {"anniversary form",
         [&] {
             // A 三十 and a year it began: every field of the form takes the keys.
             anniversaries::Anniversary start = calendar::AnniversaryOnDay(clock.today());
             start.day = 30;
             start.originYear = 1990;
             return new calendar::AnniversaryEditor(
                 start, clock.today(), [](anniversaries::Anniversary&, QString&) { return false; });
         },
         {"Name", "Kind", "Calendar", "Leap", "Month", "Day", "HasOrigin", "OriginYear",
          "Missing", "Save", "Cancel"}},
    };
    for (const auto& w : windows) {
        std::unique_ptr<QWidget> window(w.open());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 5000)) << w.window;
        for (const char* name : w.controls) {
            SCOPED_TRACE(testing::Message() << w.window << " " << name);
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr);
            // By Tab, at least once: the way a keyboard user gets there.
            int tabs = 0;
            do {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            } while (QApplication::focusWidget() != control && ++tabs < 60);
            ASSERT_EQ(QApplication::focusWidget(), control);
            const QImage focused = Around(window.get(), control);
            QTest::keyClick(control, Qt::Key_Tab);
            if (control->hasFocus()) control->clearFocus();
            const QImage unfocused = Around(window.get(), control);
            // At least as many as a line of one pixel all round what has the focus.
            const QSize target = FocusedPart(control);
            const int needed = 2 * (target.width() + target.height()) - 4;
            EXPECT_GE(PixelsThatStepClearly(focused, unfocused), needed);
        }
    }
}

}  // namespace
