/*
 * Writes the rows as CSV through the command-line tool's RowWriter. ExportCsv puts the header into
 * an AtomicStreamOutput, then WriteRowBlocks asks CsvRows::Append for each block of rows and
 * commits at the end. CsvRows caches each field set's formatted part, since many rows share one.
 */
#include "bulk_csv_export.h"

#include "bulk_atomic_output.h"
#include "field_text.h"
#include "number_text.h"
#include "row_writer.h"

namespace kelvarin::bulk {
namespace {

using cli::Encoding;
using cli::RowFormat;

}  // namespace

CsvRows::CsvRows(const RowsToExport& rows)
    : rows_(rows), fieldsParts_(rows.book.Table().FieldSetCount())
{
}

std::string CsvRows::Header()
{
    return cli::CsvHeader(Encoding::Utf8, true);
}

const std::string& CsvRows::FieldsPart(uint32_t fieldSet)
{
    // An empty string marks a part not yet made; at() throws for a field-set index beyond the
    // table's count.
    std::string& part = fieldsParts_.at(fieldSet);
    if (part.empty())
        cli::AppendFieldsPart(part, rows_.book.Table().FieldSet(fieldSet), Encoding::Utf8,
                              RowFormat::Csv);
    return part;
}

void CsvRows::Append(std::string& out, std::size_t first, std::size_t end)
{
    cli::RowWriter writer(Encoding::Utf8, RowFormat::Csv, out, true);
    for (std::size_t i = first; i < end; ++i) {
        const std::size_t row = rows_.RowAt(i);
        // The written column holds the cell trimmed of the blanks around it.
        const std::string_view written = TrimmedNumber(rows_.cells.TextOf(row));
        const RowAnswer& answer = rows_.answers[row];
        switch (answer.status) {
            case RowStatus::Invalid: writer.WriteInvalid(written); break;
            case RowStatus::NotFound: writer.WriteNotFound(written, answer.NumberText()); break;
            case RowStatus::Found: {
                const Answer& found = rows_.book.At(answer.answer);
                // One buffer is reused for every found row and cleared, so each row gets only its
                // own location.
                location_.clear();
                cli::AppendCsvSafeText(location_, found.location, Encoding::Utf8);
                writer.WriteFound(written, answer.NumberText(), answer.level, found.entries,
                                  location_, FieldsPart(found.fieldSet));
                break;
            }
        }
    }
}

bool ExportCsv(const QString& path, const RowsToExport& rows, const ExportProgress& progress)
{
    // Until WriteRowBlocks commits, the header and rows sit in the temporary file, which is
    // dropped on a cancel or an exception.
    AtomicStreamOutput output(path);
    output.Write(CsvRows::Header());
    CsvRows csv(rows);
    return WriteRowBlocks(output, rows, progress,
                          [&](std::string& block, std::size_t first, std::size_t end) {
                              csv.Append(block, first, end);
                          });
}

}  // namespace kelvarin::bulk
