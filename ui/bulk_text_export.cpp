/*
 * Writes lookup results as log text. AppendLogText formats a range of rows, and ExportLogText
 * passes it to WriteRowBlocks, which fills blocks for an AtomicStreamOutput. Each row with a
 * number goes through SearchLocations with the export's autoAdjust setting. An invalid row gets a
 * heading with its trimmed cell text and the input-error line.
 */
#include "bulk_text_export.h"

#include "bulk_atomic_output.h"
#include "gbk_text.h"
#include "number_search.h"
#include "number_text.h"
#include "system_texts.h"

namespace kelvarin::bulk {
namespace {

void AppendLine(std::string& out, std::string_view gbkLine)
{
    out.append(gbkLine).append("\r\n");
}

}  // namespace

void AppendLogText(std::string& out, const RowsToExport& rows, std::size_t first, std::size_t end)
{
    // The first callback appends each line to out with CR LF; the second drops the lines it is
    // given.
    const LookupOutput output{[&](std::string_view line) { AppendLine(out, line); },
                              [](std::string_view) {}};
    // Converted to GBK once, on first use.
    static const std::string kInputError = GbkFromUtf8(kInputErrorText);
    for (std::size_t i = first; i < end; ++i) {
        // RowAt maps a position to a table row, so the log follows the order of the rows being
        // exported.
        const std::size_t row = rows.RowAt(i);
        const RowAnswer& answer = rows.answers[row];
        if (answer.status != RowStatus::Invalid) {
            SearchLocations(rows.book.Table(), answer.NumberText(), rows.autoAdjust, output);
            continue;
        }
        AppendLine(out, "");
        AppendLine(out,
                   std::string(HeadingBeforeNumber())
                       .append(GbkFromUtf8Substituting(TrimmedNumber(rows.cells.TextOf(row)))));
        AppendLine(out, "");
        AppendLine(out, kInputError);
    }
}

bool ExportLogText(const QString& path, const RowsToExport& rows, const ExportProgress& progress)
{
    AtomicStreamOutput output(path);
    return WriteRowBlocks(output, rows, progress,
                          [&](std::string& block, std::size_t first, std::size_t end) {
                              AppendLogText(block, rows, first, end);
                          });
}

}  // namespace kelvarin::bulk
