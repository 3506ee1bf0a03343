/*
 * Builds .xlsx test workbooks in memory. WorkbookParts writes the package's XML parts as name and
 * text pairs, and ZipOf zips any list of entries through a libzip in-memory buffer and returns the
 * archive's bytes. Because the parts are plain entries, tests may edit or drop them between the
 * two calls. Any libzip failure throws std::runtime_error naming the step.
 */
#include "xlsx_fixture.h"

#include <zip.h>

#include <stdexcept>

namespace kelvarin::testing {
namespace {

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("libzip: ").append(what));
}

const char* const kRootRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

std::string SheetPart(const std::string& rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

}  // namespace

std::string ZipOf(const std::vector<ZipEntry>& entries, const std::string& password)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* const buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    Check(buffer != nullptr, "buffer");
    zip_t* const archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    Check(archive != nullptr, "open");
    // The kept reference lets the buffer outlive zip_close, which releases the archive's source.
    // The written archive is then read back from the buffer, and the last reference is freed at
    // the end.
    zip_source_keep(buffer);
    for (const ZipEntry& entry : entries) {
        // The source wraps entry.bytes without taking ownership, so the entries must outlive
        // zip_close, when libzip reads and deflates them.
        zip_source_t* const data =
            zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        Check(index >= 0, "add");
        // An empty password leaves the entries unencrypted; otherwise each one gets AES-256 with
        // the same password.
        if (!password.empty())
            Check(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                          password.c_str()) == 0,
                  "encrypt");
    }
    Check(zip_close(archive) == 0, "close");
    zip_stat_t status;
    // The size comes from the buffer's stat after the close, and the whole archive is then read in
    // one call.
    Check(zip_source_stat(buffer, &status) == 0 && zip_source_open(buffer) == 0, "reopen");
    std::string bytes(status.size, '\0');
    Check(zip_source_read(buffer, bytes.data(), bytes.size()) ==
              static_cast<zip_int64_t>(bytes.size()),
          "read");
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

std::vector<ZipEntry> WorkbookParts(const std::vector<SheetFixture>& sheets,
                                    const std::vector<std::string>& sharedStrings)
{
    std::string workbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    // The shared-strings relationship is listed even when there are no strings.
    std::string relationships =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    // Parts come in a fixed order: root relationships, sheet1 to sheetN, workbook, its
    // relationships, then shared strings. Sheet i (from 0) gets sheetId and r:id rId(i+1) and the
    // target worksheets/sheet(i+1).xml, so the first sheet is always xl/worksheets/sheet1.xml.
    std::vector<ZipEntry> parts{{"_rels/.rels", kRootRelationships}};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // Sheet names go into the attribute as given, with no escaping.
        workbook += R"(<sheet name=")" + sheets[i].name + R"(" sheetId=")" + n + R"(" r:id="rId)" +
                    n + R"("/>)";
        relationships +=
            R"(<Relationship Id="rId)" + n +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
            n + R"(.xml"/>)";
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", SheetPart(sheets[i].rows)});
    }
    std::string strings =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (const std::string& text : sharedStrings)
        strings += "<si>" + text + "</si>";
    parts.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", relationships + "</Relationships>"});
    parts.push_back({"xl/sharedStrings.xml", strings + "</sst>"});
    return parts;
}

}  // namespace kelvarin::testing
