#pragma once

#include "bulk_cells.h"
#include "bulk_file_reader.h"

#include <QString>

#include <memory>
#include <string>
#include <variant>

// Where a bulk window's numbers come from, a file or pasted text, and their
// reading, made to run on a worker thread: a failure comes back as the
// sentence for the box rather than as an exception.
namespace kelvarin::bulk {

// The window's name: its title, alone or before a file's, and its boxes' title.
QString BulkWindowName();

struct BulkSource {
    QString path;        // the file read; empty for pasted text
    std::string pasted;  // UTF-8

    bool IsFile() const { return !path.isEmpty(); }
    // "批量查询 - NAME" for a file (its name only), else "批量查询".
    QString WindowTitle() const;
};

// The cells read, or why they could not be. Shared so that the result
// crosses threads without copying millions of cells.
using ReadOutcome = std::variant<std::shared_ptr<BulkInput>, QString>;

// Reads `source` with `options` (the sheet and column chosen; pasted text
// takes every field and only the limits apply).
ReadOutcome ReadSource(const BulkSource& source, const FileReadOptions& options);

}  // namespace kelvarin::bulk
