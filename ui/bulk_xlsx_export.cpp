/*
 * Writes the exported rows to an .xlsx file through libxlsxwriter. ExportXlsx opens a Workbook on
 * the temporary path of an AtomicNamedOutput and starts a sheet. It writes each row in export
 * order with WriteRow and starts another sheet every kRowsASheet rows. The output is committed
 * only after the workbook has closed without error. Any libxlsxwriter error becomes a
 * PlatformError naming the target path, and the progress callback can stop the export between
 * batches.
 */
#include "bulk_xlsx_export.h"

#include "bulk_atomic_output.h"
#include "field_text.h"
#include "number_text.h"
#include "platform_error.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <string>

namespace kelvarin::bulk {
namespace {

constexpr std::size_t kRowsBetweenProgress = 16 * 1024;

// These are the header row's words, in the order of the Column values below, which index them.
constexpr std::array<const char*, 11> kColumns = {"number",    "valid",    "level",    "entries",
                                                  "location",  "province", "city",     "carrier",
                                                  "area_code", "postcode", "looked_up"};

enum Column : lxw_col_t {
    kNumber,
    kValid,
    kLevel,
    kEntries,
    kLocation,
    kProvince,
    kCity,
    kCarrier,
    kAreaCode,
    kPostcode,
    kLookedUp
};

// The message gives the target's absolute path in native separators, followed by libxlsxwriter's
// text for the error.
[[noreturn]] void FailWriting(const QString& path, lxw_error error)
{
    throw platform::PlatformError(
        QStringLiteral("无法写入文件“%1”：%2")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                 QString::fromUtf8(lxw_strerror(error))));
}

// A workbook being written, freed however the export ends.
class Workbook final {
public:
    Workbook(const QString& path, const AtomicNamedOutput& output) : path_(path)
    {
        const QByteArray file = QFile::encodeName(output.TemporaryPath());
        folder_ = QFile::encodeName(output.Folder());
        lxw_workbook_options options = {};
        // In this mode libxlsxwriter flushes a row once a later row is started, so rows must be
        // written in ascending order; NextRow only ever counts up.
        options.constant_memory = LXW_TRUE;
        // Beside the target, where the finished file goes anyway, rather
        // than a /tmp that may be memory.
        options.tmpdir = folder_.data();
        workbook_ = workbook_new_opt(file.constData(), &options);
        if (workbook_ == nullptr)
            FailWriting(path_, LXW_ERROR_CREATING_XLSX_FILE);
    }
    ~Workbook()
    {
        if (workbook_ != nullptr)
            lxw_workbook_free(workbook_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet with the header row.
    void AddSheet()
    {
        // Example: the first sheet is named 结果, the second 结果 (2) and the third 结果 (3).
        const std::string name = std::string("结果").append(
            sheets_ == 0 ? "" : std::string(" (").append(std::to_string(sheets_ + 1)).append(")"));
        sheet_ = workbook_add_worksheet(workbook_, name.c_str());
        ++sheets_;
        // Data rows start at 1 on each sheet, because row 0 holds that sheet's header.
        row_ = 0;
        for (lxw_col_t column = 0; column < kColumns.size(); ++column)
            Check(worksheet_write_string(sheet_, 0, column, kColumns[column], nullptr));
    }

    lxw_row_t NextRow() { return ++row_; }

    void Text(lxw_row_t row, lxw_col_t column, std::string_view text)
    {
        // Empty text leaves the cell blank rather than writing an empty string.
        if (text.empty())
            return;
        safe_.clear();
        // Text goes through the CSV export's safeguard and is written as a string, so numbers stay
        // text and keep their leading zeros.
        cli::AppendCsvSafeText(safe_, text, cli::Encoding::Utf8);
        Check(worksheet_write_string(sheet_, row, column, safe_.c_str(), nullptr));
    }

    void Number(lxw_row_t row, lxw_col_t column, double value)
    {
        Check(worksheet_write_number(sheet_, row, column, value, nullptr));
    }

    void Close()
    {
        // workbook_close frees the workbook whether or not it succeeds. The member is therefore
        // cleared first, so the destructor never frees it a second time, even when Check throws.
        lxw_workbook* const workbook = workbook_;
        workbook_ = nullptr;
        Check(workbook_close(workbook));
    }

private:
    void Check(lxw_error error) const
    {
        if (error != LXW_NO_ERROR)
            FailWriting(path_, error);
    }

    QString path_;
    QByteArray folder_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::size_t sheets_ = 0;
    lxw_row_t row_ = 0;
    std::string safe_;
};

void WriteRow(Workbook& workbook, const RowsToExport& rows, std::size_t index)
{
    const lxw_row_t row = workbook.NextRow();
    const RowAnswer& answer = rows.answers[index];
    workbook.Text(row, kNumber, TrimmedNumber(rows.cells.TextOf(index)));
    // Only Invalid rows are "false"; a valid number that was not found is "true".
    workbook.Text(row, kValid, answer.status == RowStatus::Invalid ? "false" : "true");
    workbook.Text(row, kLookedUp, answer.NumberText());
    // Rows other than Found get 0 entries and leave the level and place columns blank.
    if (answer.status != RowStatus::Found) {
        workbook.Number(row, kEntries, 0);
        return;
    }
    const Answer& found = rows.book.At(answer.answer);
    const EntryFields fields = rows.book.Table().FieldSet(found.fieldSet);
    workbook.Number(row, kLevel, answer.level);
    workbook.Number(row, kEntries, found.entries);
    workbook.Text(row, kLocation, found.location);
    workbook.Text(row, kProvince, fields.province);
    workbook.Text(row, kCity, fields.city);
    workbook.Text(row, kCarrier, fields.carrier);
    workbook.Text(row, kAreaCode, fields.areaCode);
    workbook.Text(row, kPostcode, fields.postcode);
}

}  // namespace

bool ExportXlsx(const QString& path, const RowsToExport& rows, const ExportProgress& progress)
{
    AtomicNamedOutput output(path);
    {
        Workbook workbook(path, output);
        workbook.AddSheet();
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            // Example: rows 0 to 1,048,574 fill the first sheet, and row 1,048,575 starts the
            // second. Each sheet begins with its own header.
            if (i > 0 && i % kRowsASheet == 0)
                workbook.AddSheet();
            WriteRow(workbook, rows, rows.RowAt(i));
            // Progress is reported after every 16,384th row, with the count written so far. A
            // false return leaves before Commit, and the Workbook destructor frees the unfinished
            // workbook.
            if (progress && (i + 1) % kRowsBetweenProgress == 0 && !progress(i + 1))
                return false;
        }
        workbook.Close();
    }
    // This is reached only after Close has succeeded; any throw or cancellation skips it.
    output.Commit();
    return true;
}

}  // namespace kelvarin::bulk
