#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvarin::bulk {

// The PNG file in a "data:image/png;base64," URL as the chart page gives it;
// nothing when the URL is of another type, its base64 is damaged or the
// bytes are not a PNG (a canvas too large to draw gives "data:,").
std::optional<QByteArray> PngFromDataUrl(const QString& url);

}  // namespace kelvarin::bulk
