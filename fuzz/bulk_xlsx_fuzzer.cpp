// The .xlsx reader of bulk lookup. Input that begins as a zip archive is
// read as it is; any other is split at the first NUL into a sheet's XML
// and the shared strings' and zipped into a workbook, so that the fuzzer
// reaches the XML readers rather than libzip's refusals. Either a refusal
// that says why, or cells that are not blank and no longer than a number.
#include "bulk_input_check.h"
#include "bulk_input_error.h"
#include "bulk_xlsx_reader.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const kRootRelationships =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="r" Type="x/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* const kWorkbook =
    R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="s"/></sheets></workbook>)";
const char* const kWorkbookRelationships =
    R"(<Relationships><Relationship Id="s" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="t" Type="x/sharedStrings" Target="/xl/sharedStrings.xml"/></Relationships>)";

// The parts stored, not deflated: the fuzzer's time goes to the reader.
std::string Workbook(std::string_view sheet, std::string_view strings)
{
    zip_source_t* const buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t* const archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    zip_source_keep(buffer);
    const std::vector<std::pair<const char*, std::string_view>> parts = {
        {"_rels/.rels", kRootRelationships},
        {"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kWorkbookRelationships},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", strings}};
    for (const auto& [name, bytes] : parts) {
        const zip_int64_t index = zip_file_add(
            archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_stat_t status;
    zip_source_stat(buffer, &status);
    zip_source_open(buffer);
    std::string zipped(status.size, '\0');
    zip_source_read(buffer, zipped.data(), zipped.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return zipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kelvarin::bulk;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    XlsxReadOptions options;
    options.limits.mostCells = 1000;
    options.limits.mostInflatedBytes = 1 << 20;
    options.limits.mostSharedStringBytes = 1 << 16;
    std::string bytes(input);
    if (input.substr(0, 2) != "PK") {
        const std::size_t split = std::min(input.find('\0'), input.size());
        bytes = Workbook(input.substr(0, split), input.substr(std::min(split + 1, input.size())));
    }
    try {
        kelvarin::fuzz::RequireSoundInput(ReadXlsx(bytes, options), options.limits, false);
    } catch (const BulkInputError& error) {
        kelvarin::fuzz::Require(!error.Message().empty(), "a refusal says why");
    }
    return 0;
}
