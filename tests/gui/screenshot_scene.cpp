// Sets up the desktop program as a person would see it, for a screenshot
// taken from outside (screenshots.sh):
//   web    the main window with the web view in front, showing a page
//          served on the loopback interface; no other request leaves
//   about  the main window with the about box open over it
//   lookup the main window after looking up 01058800001
// Prints "ready" once the scene is drawn, then runs until it is ended.
#include "application.h"
#include "local_page_server.h"
#include "outside_request_blocker.h"
#include "startup_sequence.h"
#include "system_services.h"
#include "table_source.h"
#include "web_engine_setup.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>

namespace {

const QByteArray kPage = R"(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>Kelvarin WEB版</title>
<style>
body { margin: 0; font: 14px sans-serif; color: #223; background: #f4f7fb; }
header { background: #1f5f99; color: #fff; padding: 14px 24px; font-size: 20px; }
main { padding: 20px 24px; }
input { font-size: 18px; width: 220px; padding: 4px; }
button { font-size: 16px; padding: 4px 14px; }
</style></head>
<body><header>Kelvarin WEB版 · 全国电话归属地查询</header>
<main><p>输入区号和号码（11 或 12 位）：</p>
<p><input value="01058800001"> <button>查询</button></p>
<p>本页由测试用的本机服务器提供。</p></main></body></html>)";

void AnnounceReadyAfter(int milliseconds)
{
    QTimer::singleShot(milliseconds, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const char* const scene = argc > 1 ? argv[1] : "web";
    kelvarin::PrepareWebEngine();
    kelvarin::platform::Application application(argc, argv);
    kelvarin::NameApplication(application);
    // The settings file goes to a temporary folder, not the build tree.
    const QTemporaryDir executableDirectory;
    kelvarin::platform::OverrideExecutableDirectory(executableDirectory.path());
    const kelvarin::testing::OutsideRequestBlocker outside;
    const kelvarin::testing::LocalPageServer server(kPage);

    const kelvarin::TableSource tables;
    const kelvarin::MainWindows windows = kelvarin::CreateMainWindows(application, tables);
    kelvarin::MainWindow& window = *windows.mainWindow;
    window.show();

    if (std::strcmp(scene, "lookup") == 0) {
        QTimer::singleShot(500, [&window] {
            window.findChild<QLineEdit*>(QStringLiteral("numberEdit"))
                ->setText(QStringLiteral("01058800001"));
            window.findChild<QAction*>(QStringLiteral("runAction"))->trigger();
            AnnounceReadyAfter(500);
        });
    } else if (std::strcmp(scene, "about") == 0) {
        QTimer::singleShot(500, [&window] {
            AnnounceReadyAfter(1000);
            window.findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
        });
    } else {
        auto* view = window.findChild<QWebEngineView*>(QStringLiteral("webView"));
        // The refused start page finishes too: wait for the local page.
        QObject::connect(view, &QWebEngineView::loadFinished, &window,
                         [&window, view, &server](bool ok) {
                             if (!ok || view->url() != server.PageUrl())
                                 return;
                             window.findChild<QAction*>(QStringLiteral("webViewAction"))->trigger();
                             AnnounceReadyAfter(1500);
                         });
        view->load(server.PageUrl());
    }
    return application.Run();
}
