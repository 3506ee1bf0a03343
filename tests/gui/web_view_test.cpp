// The web view behind the results view, and the web view button bringing either to
// the front, with a page served on the loopback interface.
#include "main_window_fixture.h"

#include "local_page_server.h"
#include "outside_addresses.h"

#include <QAction>
#include <QApplication>
#include <QHostAddress>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <functional>
#include <sys/types.h>

namespace kelvarin::testing {
namespace {

const QByteArray kPage = "<html><body><h1>Kelvarin web edition</h1></body></html>";

class WebEdition : public MainWindowTest {
protected:
    QWebEngineView* Browser() const { return static_cast<QWebEngineView*>(WebView()); }

    // Builds the window and shows the local page in its web view.
    void CreateMainWindowWithLocalPage()
    {
        CreateMainWindow();
        // The start page's refused load may finish in between: wait for ours.
        bool pageShown = false;
        const QObject listening;  // ends the connection with this function
        QObject::connect(Browser(), &QWebEngineView::loadFinished, &listening, [&](bool ok) {
            pageShown = pageShown || (ok && Browser()->url() == server_.PageUrl());
        });
        Browser()->load(server_.PageUrl());
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageShown; }, 30000));
    }

    void ClickWebEdition() { QTest::mouseClick(Button("webViewAction"), Qt::LeftButton); }

    LocalPageServer server_{kPage};
};

TEST_F(WebEdition, TheWebViewButtonSwapsTheViewsAndNothingElse)
{
    CreateMainWindowWithLocalPage();
    RunLookup(QStringLiteral("01058800001"));
    ResultsView()->setFocus();
    const QString log = ResultsView()->toPlainText();
    ASSERT_FALSE(log.isEmpty());
    QSignalSpy navigations(Browser(), &QWebEngineView::loadStarted);
    EXPECT_TRUE(IsInFront(ResultsView()));

    ClickWebEdition();
    EXPECT_TRUE(Action("webViewAction")->isChecked());
    EXPECT_TRUE(IsInFront(WebView()));
    EXPECT_FALSE(IsInFront(ResultsView()));
    EXPECT_EQ(QApplication::focusWidget(), ResultsView());

    ClickWebEdition();
    EXPECT_FALSE(Action("webViewAction")->isChecked());
    EXPECT_TRUE(IsInFront(ResultsView()));
    EXPECT_EQ(ResultsView()->toPlainText(), log);
    EXPECT_EQ(QApplication::focusWidget(), ResultsView());

    // A reload would show up as a navigation and a second request.
    QTest::qWait(500);
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(server_.PageRequests(), 1);
    EXPECT_EQ(Browser()->url(), server_.PageUrl());
}

TEST_F(WebEdition, ALookupWithTheWebViewInFrontGoesToTheHiddenLog)
{
    CreateMainWindowWithLocalPage();
    ClickWebEdition();
    RunLookup(QStringLiteral("01058800001"));
    EXPECT_TRUE(ResultsView()->toPlainText().contains(QStringLiteral("北京师范大学")));
    EXPECT_TRUE(IsInFront(WebView()));
    EXPECT_TRUE(Action("webViewAction")->isChecked());
}

TEST_F(WebEdition, BothViewsFillTheSameAreaWhenTheWindowIsResized)
{
    CreateMainWindow();
    ClickWebEdition();
    window_->resize(window_->size() + QSize(150, 90));
    QTest::qWait(50);
    EXPECT_EQ(WebView()->geometry(), ResultsView()->geometry());
    EXPECT_EQ(WebView()->width(), window_->width());
    EXPECT_TRUE(IsInFront(WebView()));
}

// The start page as the view names it: a host name alone leads to the
// host's root, "/".
QUrl StartPageUrl()
{
    QUrl url = QUrl::fromUserInput(QString::fromLatin1(kStartPageAddress));
    url.setPath(QStringLiteral("/"));
    return url;
}

// The view's own words, on its context menu, are Chinese as well.
TEST_F(WebEdition, TheViewsOwnMenuWordsAreChinese)
{
    CreateMainWindow();
    const struct {
        QWebEnginePage::WebAction action;
        QString text;
    } cases[] = {
        {QWebEnginePage::Back, QStringLiteral("后退")},
        {QWebEnginePage::Reload, QStringLiteral("重新加载")},
        {QWebEnginePage::Copy, QStringLiteral("复制")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Browser()->pageAction(c.action)->text(), c.text);
}

// Ends the page's render process as a crash or the system's memory killer
// would, and waits until the page has seen it go.
void KillRenderProcess(QWebEnginePage* page)
{
    const qint64 pid = page->renderProcessPid();
    ASSERT_GT(pid, 0);
    QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
    ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(ended.wait(30000));
}

// Ends the view's render process and waits until the view has loaded the
// start page again in a new one; false if it has not after 30 s.
bool KillAndAwaitTheStartPage(const QWebEngineView* view)
{
    QWebEnginePage* page = view->page();
    const qint64 killed = page->renderProcessPid();
    QSignalSpy loads(page, &QWebEnginePage::loadFinished);
    KillRenderProcess(page);
    return QTest::qWaitFor(
        [&] {
            const qint64 pid = page->renderProcessPid();
            return !loads.isEmpty() && view->url() == StartPageUrl() && pid > 0 && pid != killed;
        },
        30000);
}

TEST_F(WebEdition, AKilledRenderProcessBringsTheStartPageBack)
{
    CreateMainWindowWithLocalPage();  // browsed away from the start page
    EXPECT_TRUE(KillAndAwaitTheStartPage(Browser()));
}

// A page that ends its own render process must not reload for ever.
TEST_F(WebEdition, ARenderProcessEndingAgainAndAgainIsReplacedThreeTimesOnly)
{
    CreateMainWindowWithLocalPage();
    for (int restart = 1; restart <= 3; ++restart)
        ASSERT_TRUE(KillAndAwaitTheStartPage(Browser())) << restart;
    QWebEnginePage* page = Browser()->page();
    const qint64 killed = page->renderProcessPid();
    QSignalSpy navigations(Browser(), &QWebEngineView::loadStarted);
    KillRenderProcess(page);
    // A reload would show up as a navigation and a new render process; the
    // page may go on naming the dead one.
    QTest::qWait(1000);
    EXPECT_EQ(navigations.count(), 0);
    const qint64 now = page->renderProcessPid();
    EXPECT_TRUE(now == 0 || now == killed) << now;
}

// After the guard has left the page dead, the user brings it back: from
// the view's own menu, or by bringing the view to the front again.
TEST_F(WebEdition, APageLeftDeadComesBackWhenTheUserAsksForIt)
{
    const struct {
        const char* name;
        std::function<void()> ask;
    } cases[] = {
        {"重新加载", [this] { Browser()->pageAction(QWebEnginePage::Reload)->trigger(); }},
        {"the globe button twice",
         [this] {
             ClickWebEdition();
             ClickWebEdition();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateMainWindowWithLocalPage();
        for (int restart = 1; restart <= 3; ++restart)
            ASSERT_TRUE(KillAndAwaitTheStartPage(Browser())) << restart;
        QWebEnginePage* page = Browser()->page();
        const qint64 killed = page->renderProcessPid();
        QSignalSpy loads(page, &QWebEnginePage::loadFinished);
        KillRenderProcess(page);
        c.ask();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const qint64 pid = page->renderProcessPid();
                return !loads.isEmpty() && Browser()->url() == StartPageUrl() && pid > 0 &&
                       pid != killed;
            },
            30000));
        // And the guard counts afresh: the page comes back after the next end too.
        EXPECT_TRUE(KillAndAwaitTheStartPage(Browser()));
        window_.reset();
    }
}

// The view's context menu offers only what works.
TEST_F(WebEdition, TheViewsMenuOffersNeitherSavingNorTheSource)
{
    CreateMainWindowWithLocalPage();
    QWidget* surface = Browser()->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::mouseClick(surface, Qt::RightButton, {}, surface->rect().center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 30000));
    QStringList offered;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            offered << action->text();
    }
    menu->close();
    EXPECT_TRUE(offered.contains(QStringLiteral("重新加载"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("保存页面"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("查看页面源代码")))
        << offered.join(u',').toStdString();
}

// An address on this machine where nothing listens.
QUrl RefusingAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
}

// The page the engine shows for an unreachable site is its own, and speaks
// Chinese as the rest of the program does, whatever the user's locale.
TEST_F(WebEdition, TheEnginesPageForAnUnreachableSiteIsInChinese)
{
    CreateMainWindow();
    const QUrl refusing = RefusingAddress();
    bool failed = false;
    const QObject listening;
    QObject::connect(Browser(), &QWebEngineView::loadFinished, &listening,
                     [&](bool ok) { failed = failed || (!ok && Browser()->url() == refusing); });
    Browser()->load(refusing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, 30000));
    QString text;
    Browser()->page()->toPlainText([&](const QString& shown) { text = shown; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000));
    EXPECT_TRUE(text.contains(QStringLiteral("无法访问此网站"))) << text.toStdString();
}

}  // namespace
}  // namespace kelvarin::testing
