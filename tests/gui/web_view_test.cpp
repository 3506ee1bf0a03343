// The web view behind the results view, and ToolButton3 bringing either to
// the front, with a page served on the loopback interface.
#include "form_fixture.h"

#include "local_page_server.h"

#include <QAction>
#include <QApplication>
#include <QHostAddress>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace kelvarin::testing {
namespace {

const QByteArray kPage = "<html><body><h1>Kelvarin web edition</h1></body></html>";

class WebEdition : public FormTest {
protected:
    QWebEngineView* Browser() const { return static_cast<QWebEngineView*>(WebView()); }

    // Builds the window and shows the local page in its web view.
    void CreateFormWithLocalPage()
    {
        CreateForm();
        // The start page's refused load may finish in between: wait for ours.
        bool pageShown = false;
        const QObject listening;  // ends the connection with this function
        QObject::connect(Browser(), &QWebEngineView::loadFinished, &listening, [&](bool ok) {
            pageShown = pageShown || (ok && Browser()->url() == server_.PageUrl());
        });
        Browser()->load(server_.PageUrl());
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageShown; }, 30000));
    }

    void ClickWebEdition() { QTest::mouseClick(Button("ToolButton3"), Qt::LeftButton); }

    LocalPageServer server_{kPage};
};

TEST_F(WebEdition, ToolButton3SwapsTheViewsAndNothingElse)
{
    CreateFormWithLocalPage();
    RunLookup(QStringLiteral("01058800001"));
    ResultsView()->setFocus();
    const QString log = ResultsView()->toPlainText();
    ASSERT_FALSE(log.isEmpty());
    QSignalSpy navigations(Browser(), &QWebEngineView::loadStarted);
    EXPECT_TRUE(IsInFront(ResultsView()));

    ClickWebEdition();
    EXPECT_TRUE(Action("ToolButton3")->isChecked());
    EXPECT_TRUE(IsInFront(WebView()));
    EXPECT_FALSE(IsInFront(ResultsView()));
    EXPECT_EQ(QApplication::focusWidget(), ResultsView());

    ClickWebEdition();
    EXPECT_FALSE(Action("ToolButton3")->isChecked());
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
    CreateFormWithLocalPage();
    ClickWebEdition();
    RunLookup(QStringLiteral("01058800001"));
    EXPECT_TRUE(ResultsView()->toPlainText().contains(QStringLiteral("北京师范大学")));
    EXPECT_TRUE(IsInFront(WebView()));
    EXPECT_TRUE(Action("ToolButton3")->isChecked());
}

TEST_F(WebEdition, BothViewsFillTheSameAreaWhenTheWindowIsResized)
{
    CreateForm();
    ClickWebEdition();
    form_->resize(form_->size() + QSize(150, 90));
    QTest::qWait(50);
    EXPECT_EQ(WebView()->geometry(), ResultsView()->geometry());
    EXPECT_EQ(WebView()->width(), form_->width());
    EXPECT_TRUE(IsInFront(WebView()));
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
    CreateForm();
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
