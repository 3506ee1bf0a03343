// The user.ini writer over arbitrary existing files: afterwards "ver" under
// "softinfo" reads "220", every other line is byte for byte as it was, and
// writing the same value again changes nothing.
#include "fuzz_check.h"
#include "profile_text.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using kelvarin::fuzz::Require;

const QByteArray kByteOrderMark("\xEF\xBB\xBF");
const QString kSection = QStringLiteral("softinfo");
const QString kKey = QStringLiteral("ver");
const QByteArray kValue("220");

// Lines with their line breaks, so that joined they give the text back.
std::vector<QByteArray> LinesOf(const QByteArray& text)
{
    std::vector<QByteArray> lines;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lineFeed = text.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed + 1;
        lines.push_back(text.mid(start, end - start));
        start = end;
    }
    return lines;
}

// A line without its break (LF, CR LF, or a CR closing the text).
QByteArray ContentOf(const QByteArray& line)
{
    QByteArray content = line;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    return content;
}

bool SameName(const QByteArray& name, const QString& wanted)
{
    return QString::fromUtf8(name.trimmed()).compare(wanted, Qt::CaseInsensitive) == 0;
}

// How the platform reads a value: in the first section of that name, the
// first "key=value" line of that key, the value without surrounding blanks.
std::optional<QByteArray> ReadValue(QByteArray text, const QString& section, const QString& key)
{
    if (text.startsWith(kByteOrderMark))
        text.remove(0, kByteOrderMark.size());
    bool inSection = false;
    for (const QByteArray& line : LinesOf(text)) {
        const QByteArray content = ContentOf(line).trimmed();
        if (content.startsWith('[')) {
            if (inSection)
                return std::nullopt;
            const qsizetype close = content.indexOf(']');
            inSection = SameName(content.mid(1, close < 0 ? -1 : close - 1), section);
            continue;
        }
        const qsizetype equals = content.indexOf('=');
        if (inSection && equals >= 0 && SameName(content.left(equals), key))
            return content.mid(equals + 1).trimmed();
    }
    return std::nullopt;
}

// The line break that new lines take: the file's first, else CR LF.
QByteArray LineBreakOf(const QByteArray& text)
{
    const qsizetype lineFeed = text.indexOf('\n');
    return lineFeed >= 0 && (lineFeed == 0 || text.at(lineFeed - 1) != '\r') ? "\n" : "\r\n";
}

QByteArray BreakOf(const QByteArray& line)
{
    return line.mid(ContentOf(line).size());
}

// Between the texts without their byte-order mark, the lines that differ
// once the common first and last lines are set aside: one "ver" line
// rewritten in place, or the new lines added (the line before them gaining a
// break if it closed the file without one).
void CheckOnlyTheValueChanged(const QByteArray& before, const QByteArray& after)
{
    const std::vector<QByteArray> old = LinesOf(before);
    const std::vector<QByteArray> now = LinesOf(after);
    std::size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head])
        ++head;
    std::size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    std::vector<QByteArray> removed(old.begin() + head, old.end() - tail);
    std::vector<QByteArray> added(now.begin() + head, now.end() - tail);
    Require(removed.size() <= 1, "at most one line is rewritten");
    if (removed.empty() && added.empty())
        return;  // the value's line was already exactly "ver=220"
    const QByteArray entry = kKey.toUtf8() + '=' + kValue;
    if (removed.size() == 1 && added.size() == 1) {
        Require(added[0] == entry + BreakOf(removed[0]), "the value is rewritten in place");
        return;
    }
    const QByteArray lineBreak = LineBreakOf(before);
    if (removed.size() == 1) {
        Require(
            !removed[0].endsWith('\n') && !added.empty() && added.front() == removed[0] + lineBreak,
            "only the last line gains a line break");
        added.erase(added.begin());
    }
    const std::vector<QByteArray> newKey{entry + lineBreak};
    const std::vector<QByteArray> newSection{'[' + kSection.toUtf8() + ']' + lineBreak,
                                             entry + lineBreak};
    Require(added == newKey || added == newSection, "only the value's lines are added");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray before(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray after =
        kelvarin::platform::WithProfileString(before, kSection, kKey, QString::fromUtf8(kValue));
    Require(ReadValue(after, kSection, kKey) == kValue, "the value reads back");
    const bool byteOrderMark = before.startsWith(kByteOrderMark);
    Require(after.startsWith(kByteOrderMark) == byteOrderMark, "a byte-order mark stays in front");
    const qsizetype skipped = byteOrderMark ? kByteOrderMark.size() : 0;
    CheckOnlyTheValueChanged(before.mid(skipped), after.mid(skipped));
    Require(kelvarin::platform::WithProfileString(after, kSection, kKey,
                                                  QString::fromUtf8(kValue)) == after,
            "writing the value again changes nothing");
    return 0;
}
