// Where the main window opens, the fixed heights of its bands, the status
// bar's panels and grip, and how all of them follow an enlarged window.
#include "main_window_fixture.h"

#include "offscreen_screen.h"
#include "qt_printing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>

namespace kelvarin::testing {
namespace {

using WindowLayout = MainWindowTest;

const QSize kDesignedClientSize(809, 552);

// The client area is the window below its menu bar.
int ClientTop(const QMainWindow& window)
{
    return window.menuWidget()->geometry().bottom() + 1;
}

QSize ClientSize(const QMainWindow& window)
{
    return window.size() - QSize(0, ClientTop(window));
}

QRect InClientArea(const QMainWindow& window, const QWidget* widget)
{
    return QRect(widget->mapTo(&window, QPoint(0, -ClientTop(window))), widget->size());
}

TEST_F(WindowLayout, OpensAtItsPlaceWithTheDesignedClientArea)
{
    CreateMainWindow();
    EXPECT_EQ(window_->pos(), QPoint(380, 188));  // the outer frame's corner, not centred
    EXPECT_EQ(ClientSize(*window_), kDesignedClientSize);
}

// Screens too low for the designed position, and 1280x1024 at a scale
// factor of 2, which leaves 640x512 device-independent pixels. (On 1366x768
// the window fits here: the offscreen frame has no title bar.)
class OnAScreen : public WindowLayout {
protected:
    ~OnAScreen() override { SetOffscreenScreenSize(kTestScreenSize); }
};

TEST_F(OnAScreen, TheWindowLiesWhollyOnItsScreenMovedOrShrunkOnlyWhereItMustBe)
{
    const struct {
        QSize screen;
        QPoint position;  // the outer frame's corner
        bool designedSize;
    } cases[] = {
        {kTestScreenSize, QPoint(380, 188), true},
        {QSize(1366, 700), QPoint(380, -1), true},  // -1: moved up as far as needed
        {QSize(640, 512), QPoint(0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.screen));
        if (!SetOffscreenScreenSize(c.screen))
            GTEST_SKIP() << "screens can be set on the offscreen platform only";
        CreateMainWindow();
        const QRect available = window_->screen()->availableGeometry();
        const QRect frame = window_->frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << ::testing::PrintToString(frame);
        EXPECT_EQ(frame.x(), c.position.x());
        if (c.position.y() >= 0)
            EXPECT_EQ(frame.y(), c.position.y());
        else
            EXPECT_EQ(frame.bottom(), available.bottom());
        if (c.designedSize)
            EXPECT_EQ(ClientSize(*window_), kDesignedClientSize);
        else
            EXPECT_EQ(frame.size(), available.size());
        window_.reset();
    }
}

TEST_F(WindowLayout, BandsKeepTheirHeightsAndTheViewsFillTheRest)
{
    const struct {
        const char* name;
        QSize client;
    } cases[] = {
        {"designed size", kDesignedClientSize},
        {"enlarged", QSize(1130, 771)},
    };
    CreateMainWindow();
    const auto* bar = window_->findChild<QStatusBar*>(QStringLiteral("statusBar"));
    const auto* grip = bar->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    const auto at = [this](const char* name) {
        return InClientArea(*window_, window_->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_->resize(c.client + QSize(0, ClientTop(*window_)));
        QCoreApplication::processEvents();
        ASSERT_EQ(ClientSize(*window_), c.client);
        const int width = c.client.width();
        const int height = c.client.height();
        EXPECT_EQ(at("headerPanel"), QRect(0, 0, width, 65));
        EXPECT_EQ(at("toolBand"), QRect(0, 65, width, 38));
        EXPECT_EQ(at("resultsView"), QRect(0, 103, width, height - 103 - 19));
        EXPECT_EQ(at("webView"), at("resultsView"));
        EXPECT_TRUE(IsInFront(ResultsView()));
        EXPECT_EQ(at("statusBar"), QRect(0, height - 19, width, 19));

        // Panel 0 keeps its width; panel 1, the last, runs on to the grip
        // at the bar's right end (Qt keeps a few pixels' gap before it).
        const QRect hints = at("hintPanel");
        const QRect precision = at("precisionPanel");
        const QRect gripArea = InClientArea(*window_, grip);
        EXPECT_EQ(hints.width(), 200);
        EXPECT_GT(precision.left(), hints.right());
        EXPECT_GE(precision.width(), 120);
        EXPECT_TRUE(grip->isVisible());
        EXPECT_EQ(gripArea.right(), width - 1);
        EXPECT_EQ(gripArea.bottom(), height - 1);
        EXPECT_LT(precision.right(), gripArea.left());
        EXPECT_LE(gripArea.left() - precision.right(), 8);
    }
}

}  // namespace
}  // namespace kelvarin::testing
