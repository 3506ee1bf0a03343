/*
 * Gives a run its table: with nothing added, it reads the one chosen file or uses the built-in
 * image in place. Otherwise every file is read as lines only, the built-in image goes first unless
 * a file replaces it, and the added files follow in command-line order. All of them are merged and
 * indexed once, and a memory or size failure during the merge becomes a TableFileError.
 */
#include "program_table.h"

#include "table_file.h"
#include "table_merge.h"

#include <new>
#include <stdexcept>

namespace kelvarin {

LocationTable ReadChosenTable(const TableChoice& choice, const TableImage& builtIn)
{
    if (choice.added.empty())
        return choice.table ? ReadLocationTableFile(*choice.table)
                            : LocationTable::FromImage(builtIn);
    // Files are read as lines alone: the index is built once, for the whole.
    std::vector<TableLines> read;
    if (choice.table)
        read.push_back(ReadTableFileLines(*choice.table));
    for (const std::string& path : choice.added)
        read.push_back(ReadTableFileLines(path));
    std::vector<TableImage> tables;
    // The built-in table takes part only when no file stands in for it.
    if (!choice.table)
        tables.push_back(builtIn);
    for (const TableLines& lines : read)
        tables.push_back(ImageOf(lines));
    // These failures belong to no single file, so the error names no path.
    try {
        return LocationTable::FromOrderedLines(MergedLines(tables));
    } catch (const std::bad_alloc&) {
        throw TableFileError("cannot add the tables: not enough memory",
                             {TableFileError::Problem::OutOfMemory, {}});
    } catch (const std::length_error& error) {
        throw TableFileError(std::string("cannot add the tables: ") + error.what(),
                             {TableFileError::Problem::TooLarge, {}});
    }
}

}  // namespace kelvarin
