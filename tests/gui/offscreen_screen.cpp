/*
 * Resizes the offscreen platform's single screen for tests. It looks up the platform's
 * setConfiguration hook through Qt's native interface and hands it a one-screen JSON
 * configuration. It reports success only when the primary screen then has the requested size.
 */
#include "offscreen_screen.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace kelvarin::testing {

bool SetOffscreenScreenSize(QSize size)
{
    // Only the offscreen integration provides this hook, so any other platform returns false with
    // nothing changed.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        return false;
    // The offscreen platform's own hook, as Qt's tests use it; the screen
    // keeps its name (empty), so it is changed rather than replaced.
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    const auto setConfiguration = reinterpret_cast<SetConfiguration>(
        native->nativeResourceForIntegration("setConfiguration"));
    if (!setConfiguration)
        return false;
    const QJsonObject screen{
        {QStringLiteral("name"), QString()},
        {QStringLiteral("x"), 0},
        {QStringLiteral("y"), 0},
        {QStringLiteral("width"), size.width()},
        {QStringLiteral("height"), size.height()},
        {QStringLiteral("logicalDpi"), 96},
        {QStringLiteral("logicalBaseDpi"), 96},
        {QStringLiteral("dpr"), 1.0},
    };
    setConfiguration(QJsonObject{{QStringLiteral("windowFrameMargins"), true},
                                 {QStringLiteral("screens"), QJsonArray{screen}}},
                     native);
    // Pumping events lets the new geometry reach QScreen before the size is read back and
    // compared.
    QGuiApplication::processEvents();
    return QGuiApplication::primaryScreen()->size() == size;
}

}  // namespace kelvarin::testing
