#pragma once

#include "bulk_zip_archive.h"

#include <string>
#include <vector>

// Where a workbook keeps its sheets and shared strings, as its
// relationships name them: the package's root relationships lead to the
// workbook part, the workbook's to its sheets and shared strings.
namespace kelvarin::bulk {

struct WorkbookSheet {
    std::string name;  // UTF-8
    std::string part;  // the part's name in the zip, "xl/worksheets/sheet1.xml"
};

struct WorkbookLayout {
    std::vector<WorkbookSheet> sheets;  // in the workbook's order
    std::string sharedStrings;          // empty when the workbook has none
};

// Throws BulkInputError when a part is missing or malformed, or the
// workbook has no sheet.
WorkbookLayout ReadWorkbookLayout(ZipArchive& archive);

// `target` of a relationship of the part `source`, as a part name: relative
// to the source's folder, or from the root when it begins with '/'.
std::string ResolvePartName(const std::string& source, const std::string& target);

}  // namespace kelvarin::bulk
