#include "table_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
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

[[noreturn]] void RefuseFile(const std::string& path, const std::string& reason)
{
    throw TableFileError("cannot read table " + path + ": " + reason);
}

File OpenFile(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        RefuseFile(path, std::strerror(errno));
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

// Hands every line of `file` to `parser`; returns at the end of the file.
void ParseLines(std::FILE* file, const std::string& path, TableTextParser& parser)
{
    std::vector<char> buffer(kReadBufferBytes);
    std::size_t filled = 0;
    for (;;) {
        const std::size_t count =
            std::fread(buffer.data() + filled, 1, buffer.size() - filled, file);
        // A read that fails part-way must not pass for the end of the table.
        if (std::ferror(file))
            RefuseFile(path, std::strerror(errno));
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

TableLines ReadLines(const std::string& path)
{
    const File file = OpenFile(path);
    TableTextParser parser(path);
    // Code page 936 never takes more bytes than UTF-8, so the lines fit in
    // the file's size and are never copied as they grow.
    parser.Reserve(RegularFileBytes(file.get()) + 1);
    ParseLines(file.get(), path, parser);
    return parser.TakeLines();
}

}  // namespace

LocationTable ReadLocationTableFile(const std::string& path)
{
    try {
        TableLines lines = ReadLines(path);
        // An empty file is a table that went wrong, not one that knows no
        // number: answering "not found" for every number would hide that.
        if (lines.Count() == 0)
            throw TableFileError("table " + path + " holds no entries");
        return LocationTable::FromLines(std::move(lines));
    } catch (const std::bad_alloc&) {
        RefuseFile(path, "not enough memory");
    } catch (const std::length_error& error) {
        RefuseFile(path, error.what());
    }
}

}  // namespace kelvarin
