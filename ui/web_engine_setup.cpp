#include "web_engine_setup.h"

#include <QCoreApplication>

#include <unistd.h>

namespace kelvarin {

void PrepareWebEngine()
{
    // The web view shares OpenGL contexts with the widgets it lives among.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start its sandbox as root; servers and CI run the
    // program as root, so there, and only there, it runs without one.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace kelvarin
