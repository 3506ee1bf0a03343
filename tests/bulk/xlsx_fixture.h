#pragma once

#include <string>
#include <vector>

// Small .xlsx workbooks made in memory for the readers' tests: the parts a
// workbook needs, zipped with libzip.
namespace kelvarin::testing {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The entries zipped, deflated; with `password`, each encrypted with AES-256.
std::string ZipOf(const std::vector<ZipEntry>& entries, const std::string& password = {});

struct SheetFixture {
    std::string name;
    std::string rows;  // the inside of <sheetData>
};

// The parts of a workbook of these sheets and shared strings (each string
// the inside of an <si>).
std::vector<ZipEntry> WorkbookParts(const std::vector<SheetFixture>& sheets,
                                    const std::vector<std::string>& sharedStrings = {});

}  // namespace kelvarin::testing
