#include "jpeg_picture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kelvarin {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf recovery;
};

[[noreturn]] void JumpToRecovery(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recovery, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Reads the scanlines into `image`; returns false when libjpeg gave up.
// Kept free of objects with destructors, since a longjmp may leave it.
bool Decompress(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& data,
                QImage& image)
{
    if (setjmp(errors.recovery))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull())  // too large to allocate
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& jpegData)
{
    if (jpegData.isEmpty())
        return {};
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpToRecovery;
    errors.base.output_message = IgnoreMessage;
    QImage image;
    const bool decoded = Decompress(info, errors, jpegData, image);
    jpeg_destroy_decompress(&info);
    return decoded ? image : QImage();
}

}  // namespace kelvarin
