// Shows the splash window as start-up does and compares what the display
// shows where the splash lies with what the splash draws: right after
// start-up's ShowSplash, before its pause, the splash must be on the screen,
// painted and above every other window. Exit status 0 when it is.
//   kelvarin_splash_probe   (on an X display, under a window manager)
#include "application.h"
#include "startup_sequence.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

// The mean difference of the colour channels, 0 to 255; 255 when the
// images differ in size.
double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// Far above what rounding and font smoothing make, far below a blank or
// covered splash.
constexpr double kMostDifference = 12;

}  // namespace

int main(int argc, char** argv)
{
    kelvarin::platform::Application application(argc, argv);
    const auto splash = kelvarin::ShowSplash(application);
    const QRect area = splash->geometry();
    const QImage shown = splash->screen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double difference = MeanDifference(shown, drawn);
    std::printf("splash on screen differs from its drawing by %.1f (at most %.0f)\n", difference,
                kMostDifference);
    return difference <= kMostDifference ? EXIT_SUCCESS : EXIT_FAILURE;
}
