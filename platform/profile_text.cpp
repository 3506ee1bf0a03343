/*
 * Edits INI text as bytes. A leading UTF-8 byte-order mark is set aside, the rest is split into
 * lines that record where their content and their line break end, and the first header matching
 * the section (ignoring case) is located. The new entry is spliced in by byte offsets, so every
 * other byte stays. A trimmed line starting with '[' is a header; a line holding '=' that is not a
 * header is a key.
 */
#include "profile_text.h"

#include <optional>
#include <vector>

namespace kelvarin::platform {
namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

struct Line {
    qsizetype start = 0;
    qsizetype contentEnd = 0;  // before the line break
    qsizetype end = 0;         // after the line break
};

std::vector<Line> SplitLines(const QByteArray& text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lineFeed = text.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed + 1;
        qsizetype contentEnd = lineFeed < 0 ? text.size() : lineFeed;
        if (contentEnd > start && text.at(contentEnd - 1) == '\r')
            --contentEnd;
        lines.push_back(Line{start, contentEnd, end});
        start = end;
    }
    return lines;
}

QByteArray LineBreakOf(const QByteArray& text)
{
    const qsizetype lineFeed = text.indexOf('\n');
    if (lineFeed < 0 || (lineFeed > 0 && text.at(lineFeed - 1) == '\r'))
        return "\r\n";
    return "\n";
}

QByteArray ContentOf(const QByteArray& text, const Line& line)
{
    // Trimmed, so blanks around a header or a key never stop a match.
    return text.mid(line.start, line.contentEnd - line.start).trimmed();
}

std::optional<QString> SectionNameOf(const QByteArray& content)
{
    if (!content.startsWith('['))
        return std::nullopt;
    // A header without ']' takes the rest of its line as its name, so "[abc" names abc.
    const qsizetype close = content.indexOf(']');
    const qsizetype nameEnd = close < 0 ? content.size() : close;
    return QString::fromUtf8(content.mid(1, nameEnd - 1).trimmed());
}

std::optional<QString> KeyNameOf(const QByteArray& content)
{
    const qsizetype equals = content.indexOf('=');
    // A line starting with '[' is a header even when it holds '=', so it never matches a key.
    if (equals < 0 || content.startsWith('['))
        return std::nullopt;
    return QString::fromUtf8(content.left(equals).trimmed());
}

bool SameName(const std::optional<QString>& found, const QString& wanted)
{
    return found && found->compare(wanted, Qt::CaseInsensitive) == 0;
}

// The first line of the section named `section`, or lines.size().
std::size_t FindSection(const QByteArray& text, const std::vector<Line>& lines,
                        const QString& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SameName(SectionNameOf(ContentOf(text, lines[i])), section))
            return i;
    }
    return lines.size();
}

std::size_t SectionEnd(const QByteArray& text, const std::vector<Line>& lines, std::size_t header)
{
    // The section runs up to the next header or the end of the text; blank lines and every other
    // line belong to it.
    std::size_t i = header + 1;
    while (i < lines.size() && !SectionNameOf(ContentOf(text, lines[i])))
        ++i;
    return i;
}

QByteArray WithLineBreakAtEnd(QByteArray text, const QByteArray& lineBreak)
{
    // Gives a last line without a break its break, so appended text starts on a line of its own;
    // empty text stays empty.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += lineBreak;
    return text;
}

// `text` with `entry` stored in the section whose header is lines[header].
QByteArray StoredInSection(const QByteArray& text, const std::vector<Line>& lines,
                           std::size_t header, const QString& key, const QByteArray& entry)
{
    const std::size_t end = SectionEnd(text, lines, header);
    // Starting at the header puts the entry right after the header line when the section has no
    // entry yet.
    std::size_t lastEntry = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        const QByteArray content = ContentOf(text, lines[i]);
        // The first matching key wins; its line is replaced from its start up to its content end,
        // so the line keeps its own break.
        if (SameName(KeyNameOf(content), key))
            return text.left(lines[i].start) + entry + text.mid(lines[i].contentEnd);
        // The platform knows no comments: any line that is not blank is an entry.
        if (!content.isEmpty())
            lastEntry = i;
    }
    const QByteArray lineBreak = LineBreakOf(text);
    // The entry goes after the last entry's break. For "[s]\nk=1\n\n[t]" that is offset 8, before
    // the blank line, and the result is "[s]\nk=1\nx=2\n\n[t]".
    const qsizetype insertAt = lines[lastEntry].end;
    return WithLineBreakAtEnd(text.left(insertAt), lineBreak) + entry + lineBreak +
           text.mid(insertAt);
}

}  // namespace

QByteArray WithProfileString(const QByteArray& file, const QString& section, const QString& key,
                             const QString& value)
{
    // The mark is removed before the search, so a header on the first line still compares, and it
    // is put back in front of the result.
    const bool hasByteOrderMark = file.startsWith(kByteOrderMark);
    const QByteArray text = hasByteOrderMark ? file.mid(kByteOrderMark.size()) : file;
    const QByteArray prefix = hasByteOrderMark ? kByteOrderMark : QByteArray();
    const QByteArray entry = (key + u'=' + value).toUtf8();
    const std::vector<Line> lines = SplitLines(text);
    const std::size_t header = FindSection(text, lines, section);
    if (header < lines.size())
        return prefix + StoredInSection(text, lines, header, key, entry);
    // A missing section is appended at the end; empty text, which has no LF, gives
    // "[s]\r\nk=v\r\n".
    const QByteArray lineBreak = LineBreakOf(text);
    return prefix + WithLineBreakAtEnd(text, lineBreak) + '[' + section.toUtf8() + ']' + lineBreak +
           entry + lineBreak;
}

}  // namespace kelvarin::platform
