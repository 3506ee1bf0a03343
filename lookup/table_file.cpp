#include "table_file.h"

#include "list_order.h"
#include "phone_dat.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelvarin {
namespace {

// Lines are read through one buffer, so that memory does not follow the
// file: room for the longest line with its CR LF, and a line that does not
// fit is given in part, which the parser refuses for its length.
constexpr std::size_t kReadBufferBytes = 1 << 20;
static_assert(kReadBufferBytes > kLongestTableLine + 2);

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

[[noreturn]] void RefuseFile(const std::string& path, const std::string& reason,
                             TableFileError::Problem problem, int systemError = 0)
{
    throw TableFileError("cannot read table " + path + ": " + reason,
                         {problem, path, 0, 0, systemError});
}

[[noreturn]] void RefuseUnreadable(const std::string& path)
{
    const int error = errno;
    RefuseFile(path, std::strerror(error), TableFileError::Problem::Unreadable, error);
}

File OpenFile(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        RefuseUnreadable(path);
    return file;
}

// The size of a regular file, else 0.
std::size_t RegularFileBytes(std::FILE* file)
{
    struct stat status {};
    if (::fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

// Reads into `bytes` until it holds `size` bytes or the file ends; true
// when the file has ended.
bool ReadInto(std::FILE* file, const std::string& path, std::string& bytes, std::size_t size)
{
    const std::size_t before = bytes.size();
    bytes.resize(size);
    const std::size_t count = std::fread(bytes.data() + before, 1, size - before, file);
    bytes.resize(before + count);
    // A read that fails part-way must not pass for the end of the table.
    if (std::ferror(file))
        RefuseUnreadable(path);
    return std::feof(file) != 0;
}

// `bytes`, already read, and the rest of a phone.dat file: a regular file in
// one read (one byte more than its size, to meet its end), others block by
// block. Its offsets are 32 bits: a larger file is refused before it is read.
std::string ReadWholePhoneDat(std::FILE* file, const std::string& path, std::string bytes)
{
    constexpr std::size_t kLargest = 0xFFFFFFFF;
    for (std::size_t wanted = std::max(RegularFileBytes(file), bytes.size()) + 1;;) {
        if (wanted > kLargest + 1 || bytes.size() > kLargest)
            RefuseFile(path, "phone.dat file larger than 4 GiB", TableFileError::Problem::TooLarge);
        if (ReadInto(file, path, bytes, wanted))
            return bytes;
        wanted = std::min(bytes.size() + kReadBufferBytes, kLargest + 1);
    }
}

// Hands every line of `file`, after the bytes already read from it, to
// `parser`; returns at the end of the file.
void ParseLines(std::FILE* file, const std::string& path, std::string_view alreadyRead,
                TableTextParser& parser)
{
    std::vector<char> buffer(kReadBufferBytes);
    std::size_t filled = alreadyRead.copy(buffer.data(), buffer.size());
    for (;;) {
        const std::size_t count =
            std::fread(buffer.data() + filled, 1, buffer.size() - filled, file);
        // A read that fails part-way must not pass for the end of the table.
        if (std::ferror(file))
            RefuseUnreadable(path);
        std::string_view rest(buffer.data(), filled + count);
        for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            parser.Add(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        if (count == 0) {
            if (!rest.empty())
                parser.Add(rest);  // the last line, without a line break
            return;
        }
        // A full buffer without a line break is part of a line too long for
        // a table, which the parser refuses.
        if (rest.size() == buffer.size())
            parser.Add(rest);
        std::memmove(buffer.data(), rest.data(), rest.size());
        filled = rest.size();
    }
}

TableLines ReadTextTable(std::FILE* file, const std::string& path, std::string_view start)
{
    TableTextParser parser(path);
    // Code page 936 never takes more bytes than UTF-8, so the lines fit in
    // the file's size and are never copied as they grow.
    parser.Reserve(RegularFileBytes(file) + 1);
    ParseLines(file, path, start, parser);
    TableLines lines = parser.TakeLines();
    // An empty file is a table that went wrong, not one that knows no
    // number: answering "not found" for every number would hide that.
    if (lines.Count() == 0)
        throw TableFileError("table " + path + " holds no entries",
                             {TableFileError::Problem::NoEntries, path});
    return SortedInListOrder(std::move(lines));
}

// A phone.dat file is read whole: its entries point back into it.
TableLines ReadPhoneDatTable(std::FILE* file, const std::string& path, std::string bytes)
{
    bytes = ReadWholePhoneDat(file, path, std::move(bytes));
    PhoneDatLines read = ReadPhoneDat(bytes, path);
    bytes = std::string();
    // Segments in increasing order are list order already: every key has
    // 7 digits, so the first differing digit decides.
    if (read.inListOrder)
        return std::move(read.lines);
    return SortedInListOrder(std::move(read.lines));
}

// What `read` returns; running out of memory, or text past what a table
// can hold, is refused naming the file.
template <typename Read>
auto RefusingWhatDoesNotFit(const std::string& path, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        RefuseFile(path, "not enough memory", TableFileError::Problem::OutOfMemory);
    } catch (const std::length_error& error) {
        RefuseFile(path, error.what(), TableFileError::Problem::TooLarge);
    }
}

}  // namespace

TableLines ReadTableFileLines(const std::string& path)
{
    return RefusingWhatDoesNotFit(path, [&path] {
        const File file = OpenFile(path);
        std::string start;
        ReadInto(file.get(), path, start, kPhoneDatHeaderBytes);
        if (BeginsLikePhoneDat(start))
            return ReadPhoneDatTable(file.get(), path, std::move(start));
        return ReadTextTable(file.get(), path, start);
    });
}

LocationTable ReadLocationTableFile(const std::string& path)
{
    TableLines lines = ReadTableFileLines(path);
    return RefusingWhatDoesNotFit(
        path, [&lines] { return LocationTable::FromOrderedLines(std::move(lines)); });
}

}  // namespace kelvarin
