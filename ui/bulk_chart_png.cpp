/*
 * Extracts the PNG file's bytes from the chart page's data URL, or gives nothing.
 */
#include "bulk_chart_png.h"

namespace kelvarin::bulk {

std::optional<QByteArray> PngFromDataUrl(const QString& url)
{
    static const QString prefix = QStringLiteral("data:image/png;base64,");
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!url.startsWith(prefix))
        return std::nullopt;
    // Any character outside base64 aborts the decoding, so damaged input yields nothing rather
    // than partial bytes.
    auto result = QByteArray::fromBase64Encoding(url.mid(prefix.size()).toLatin1(),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!result || !result.decoded.startsWith(signature))
        return std::nullopt;
    return std::move(result.decoded);
}

}  // namespace kelvarin::bulk
