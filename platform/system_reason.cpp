#include "system_reason.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace kelvarin::platform {
namespace {

// The errors saving a file or reading a table meets in practice, in the
// words of the C library's own Chinese catalogue, which a system without
// the zh_CN locale lacks.
constexpr std::pair<int, const char16_t*> kReasons[] = {
    {EACCES, u"权限不够"},          {EPERM, u"不允许的操作"},       {ENOENT, u"没有那个文件或目录"},
    {ENOTDIR, u"不是目录"},         {EISDIR, u"是一个目录"},        {EROFS, u"只读文件系统"},
    {ENOSPC, u"设备上没有空间"},    {EDQUOT, u"超出磁盘配额"},      {EFBIG, u"文件过大"},
    {EIO, u"输入/输出错误"},        {ELOOP, u"符号连接的层数过多"}, {ENAMETOOLONG, u"文件名过长"},
    {ENXIO, u"没有那个设备或地址"}, {EBUSY, u"设备或资源忙"},       {ETXTBSY, u"文本文件忙"},
    {EMFILE, u"打开的文件过多"},    {ENOMEM, u"无法分配内存"},
};

}  // namespace

QString SystemReasonInChinese(int error)
{
    for (const auto& [code, reason] : kReasons) {
        if (code == error)
            return QString::fromUtf16(reason);
    }
    char buffer[256];
    return QStringLiteral("系统错误 %1（%2）")
        .arg(error)
        .arg(QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer)));
}

}  // namespace kelvarin::platform
