/*
 * Turns a TableFileError into the Chinese sentence the desktop program shows, naming the file by
 * its absolute native path. Problems about the file as a whole get their own sentence; the others
 * are line faults, reported with line, optional column and what is wrong.
 */
#include "table_error_text.h"

#include "system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvarin {
namespace {

using Problem = TableFileError::Problem;

QString FullPath(const std::string& source)
{
    // Decodes the stored bytes as a local file name, makes it absolute against the current
    // directory and uses the platform's separators.
    return QDir::toNativeSeparators(
        QFileInfo(QFile::decodeName(source.c_str())).absoluteFilePath());
}

// What is wrong with a line, where the problem is one.
QString LineFault(Problem problem)
{
    switch (problem) {
        case Problem::LineTooLong:
            // The limit comes from kLongestTableLine, so the message follows it if it changes.
            return QStringLiteral("这一行超过 %1 字节").arg(kLongestTableLine);
        case Problem::ControlCharacter: return QStringLiteral("含有控制字符");
        case Problem::NotUtf8: return QStringLiteral("不是有效的 UTF-8 文字");
        case Problem::NoCodePage936Code: return QStringLiteral("含有 GBK 编码无法表示的字符");
        case Problem::Utf16: return QStringLiteral("是 UTF-16 文字，号码表须为 UTF-8");
        // Problems that are not about a line yield no text.
        default: return {};
    }
}

QString WhereInFile(const QString& file, const TableFileError::Details& details)
{
    QString where = QStringLiteral("号码表“%1”第 %2 行").arg(file).arg(details.line);
    // A column of 0 or less is left out, giving only the line.
    if (details.column > 0)
        where += QStringLiteral("第 %1 列").arg(details.column);
    return where;
}

}  // namespace

QString TableErrorText(const TableFileError& error)
{
    const TableFileError::Details& details = error.details();
    const QString file = FullPath(details.source);
    switch (details.problem) {
        case Problem::Unreadable:
            return QStringLiteral("无法读取号码表“%1”：%2")
                .arg(file, platform::SystemReasonInChinese(details.systemError));
        case Problem::TooLarge:
            // An empty source means the failure came from merging tables, not from one file.
            return details.source.empty() ? QStringLiteral("号码表太大，无法合并")
                                          : QStringLiteral("号码表“%1”太大").arg(file);
        case Problem::NoEntries: return QStringLiteral("号码表“%1”中没有任何号码").arg(file);
        case Problem::DamagedPhoneDat:
            return QStringLiteral(
                       "号码表“%1”不是完好的 phone.dat 文件（详情可用 kelvarin-lookup 查看）")
                .arg(file);
        case Problem::OutOfMemory:
            return details.source.empty()
                       ? QStringLiteral("内存不足，无法合并号码表")
                       : QStringLiteral("内存不足，无法读取号码表“%1”").arg(file);
        default:
            return WhereInFile(file, details) + QStringLiteral("有误：") +
                   LineFault(details.problem);
    }
}

}  // namespace kelvarin
