/*
 * Builds the list of table files that the server options name and loads it over the built-in table
 * image. ChosenTables keeps the main table and the added files in their given order, then appends
 * the .txt and .dat regular files found in the added directory. LoadTables passes that choice,
 * with ShippedTableImage, to LoadServedTable.
 */
#include "table_source.h"

#include "shipped_table.h"
#include "table_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvarin::serve {
namespace {

// An entry counts only when its extension is exactly .txt or .dat, with letter case as written,
// and it is a regular file; if is_regular_file fails, the answer is false rather than an
// exception.
bool IsTableFile(const std::filesystem::directory_entry& entry)
{
    const std::string extension = entry.path().extension().string();
    std::error_code error;
    return (extension == ".txt" || extension == ".dat") && entry.is_regular_file(error);
}

std::vector<std::string> TableFilesIn(const std::string& directory)
{
    std::error_code error;
    // A directory that does not exist, or whose existence cannot be checked, gives no files
    // instead of an error.
    if (!std::filesystem::exists(directory, error))
        return {};
    std::vector<std::string> files;
    std::filesystem::directory_iterator entries(directory, error);
    // The error_code overloads end the loop at the first failed step without throwing; the check
    // after the loop turns that failure into a TableFileError.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (IsTableFile(*entries))
            files.push_back(entries->path().string());
    }
    if (error)
        throw TableFileError("cannot list " + directory + ": " + error.message(),
                             {TableFileError::Problem::Unreadable, directory, 0, 0, error.value()});
    // Sorting the full path strings gives the same load order whatever order the directory lists
    // its entries in.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TableChoice ChosenTables(const ServerOptions& options)
{
    TableChoice choice{options.tablePath, options.addedTables};
    if (options.addedTableDir) {
        const std::vector<std::string> files = TableFilesIn(*options.addedTableDir);
        choice.added.insert(choice.added.end(), files.begin(), files.end());
    }
    return choice;
}

std::shared_ptr<const ServedTable> LoadTables(const ServerOptions& options)
{
    return LoadServedTable(ChosenTables(options), ShippedTableImage());
}

}  // namespace kelvarin::serve
