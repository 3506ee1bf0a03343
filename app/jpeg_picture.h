#pragma once

#include <QByteArray>
#include <QImage>

namespace kelvarin {

// Decodes a JPEG picture with libjpeg; a null image when the data is not a
// picture libjpeg can decode.
QImage DecodeJpeg(const QByteArray& jpegData);

}  // namespace kelvarin
