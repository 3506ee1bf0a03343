/*
 * Reads one column of numbers from an .xlsx workbook held in memory. ReadXlsx first turns away
 * OLE2 compound files and then opens the zip. ReadArchive finds the sheets through the workbook
 * layout, picks one with ChosenSheet, loads the shared strings and streams the sheet's XML through
 * SheetReader. SheetReader gathers each row's cells and hands them to a ColumnCollector when the
 * row ends. The collector's result also carries every sheet's name and the index of the sheet
 * read.
 */
#include "bulk_xlsx_reader.h"

#include "bulk_column_choice.h"
#include "bulk_input_error.h"
#include "bulk_part_xml.h"
#include "bulk_shared_strings.h"
#include "bulk_xlsx_workbook.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace kelvarin::bulk {
namespace {

constexpr std::string_view kCompoundFileMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::size_t kMostColumns = 16384;  // Excel's, to column XFD

[[noreturn]] void ThrowDamaged(const std::string& detail)
{
    throw BulkInputError("文件已损坏，无法读取。", "damaged workbook: " + detail);
}

// The column of a cell reference ("B12" is 1), counted from 0.
std::size_t ColumnOf(QStringView reference)
{
    std::size_t column = 0;
    qsizetype letters = 0;
    for (; letters < reference.size() && reference[letters] >= u'A' && reference[letters] <= u'Z';
         ++letters) {
        // Letters are read as base 26 with A as 1: "B12" gives 2 and "AA1" gives 27, and each is
        // returned less one. The check inside the loop stops a long run of letters before the sum
        // can overflow.
        column = column * 26 + static_cast<std::size_t>(reference[letters].unicode() - u'A' + 1);
        if (column > kMostColumns)
            ThrowDamaged("a cell reference beyond column XFD");
    }
    // A reference that starts with a digit or a lowercase letter has no column.
    if (letters == 0)
        ThrowDamaged("a cell reference without a column");
    return column - 1;
}

uint64_t RowNumberOf(QStringView text)
{
    bool ok = false;
    const qulonglong row = text.toULongLong(&ok);
    // toULongLong fails on anything but digits, and row numbers count from 1, so 0 is refused too.
    if (!ok || row == 0)
        ThrowDamaged("a row number that is none");
    return row;
}

// A number cell as Excel's General format shows it: an integer of up to 15
// digits in digits, whatever exponent the file wrote it with; anything else
// as stored.
std::string NumberCellText(const std::string& stored)
{
    double value = 0;
    const char* const end = stored.data() + stored.size();
    // Example: a stored "1.3800138E10" parses to 13800138000, an integer below 10^15, and comes
    // back as "13800138000". "1.5", "1e15" and text that does not parse in full are returned
    // unchanged.
    const auto [stop, error] = std::from_chars(stored.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || std::fabs(value) >= 1e15 ||
        std::trunc(value) != value)
        return stored;
    // Below 10^15 an integer has at most 15 digits plus a sign, which fits easily in 24
    // characters.
    std::array<char, 24> digits;
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long long>(value));
    return std::string(digits.data(), written.ptr);
}

// Reads the rows of one sheet into a collector.
class SheetReader final {
public:
    SheetReader(const SharedStrings& strings, ColumnCollector& collector)
        : strings_(strings), collector_(collector)
    {
    }

    // Elements are handled as the stream reaches them, so only the current row's cells are held.
    void Read(ZipArchive& archive, const std::string& part)
    {
        PartXml xml(archive, part);
        for (auto token = xml.Next(); token != QXmlStreamReader::EndDocument; token = xml.Next()) {
            if (token == QXmlStreamReader::StartElement)
                Start(xml);
            else if (token == QXmlStreamReader::EndElement)
                End(xml);
        }
    }

private:
    struct Cell {
        std::size_t column = 0;
        std::string text;
        bool storedAsNumber = false;
    };

    void Start(PartXml& xml)
    {
        if (xml.Is(QLatin1String("row"))) {
            const QStringView r = xml.Attribute(QLatin1String("r"));
            // A row without r follows the previous row's number. The cell count and the column
            // counter start afresh for each row.
            row_ = r.isEmpty() ? row_ + 1 : RowNumberOf(r);
            count_ = 0;
            nextColumn_ = 0;
        } else if (xml.Is(QLatin1String("c"))) {
            const QStringView r = xml.Attribute(QLatin1String("r"));
            // A cell without r takes the column after the previous cell in its row.
            column_ = r.isEmpty() ? nextColumn_ : ColumnOf(r);
            if (column_ >= kMostColumns)
                ThrowDamaged("a cell beyond column XFD");
            nextColumn_ = column_ + 1;
            type_ = xml.Attribute(QLatin1String("t")).toString();
            // Cleared so that a cell with neither v nor is yields empty text rather than the
            // previous cell's value.
            value_.clear();
        } else if (xml.Is(QLatin1String("v")) || xml.Is(QLatin1String("is"))) {
            value_ = xml.ElementText().toStdString();
        } else if (xml.Is(QLatin1String("f"))) {
            // ElementText reads past the formula's text, so only v supplies the cell's value.
            xml.ElementText();  // the formula; its value follows in <v>
        }
    }

    void End(PartXml& xml)
    {
        if (xml.Is(QLatin1String("c")))
            EndCell();
        else if (xml.Is(QLatin1String("row")))
            EndRow();
    }

    void EndCell()
    {
        // cells_ grows only when a row has more cells than any row before it. Earlier entries are
        // overwritten, so their strings' storage is reused from row to row.
        if (count_ == cells_.size())
            cells_.emplace_back();
        Cell& cell = cells_[count_++];
        cell.column = column_;
        // A cell with no t, or with t="n", holds a number. A cell with t="s" holds an index into
        // the shared strings. Any other type, including inline strings and formula results, is
        // taken as written.
        cell.storedAsNumber = type_.isEmpty() || type_ == QLatin1String("n");
        if (type_ == QLatin1String("s"))
            cell.text = SharedString();
        else if (cell.storedAsNumber)
            cell.text = NumberCellText(value_);
        else
            cell.text = value_;
    }

    std::string SharedString() const
    {
        std::size_t index = 0;
        const auto [end, error] =
            std::from_chars(value_.data(), value_.data() + value_.size(), index);
        // The whole value must be a decimal index inside the table. An empty value, as from a
        // shared-string cell without v, fails here too.
        if (error != std::errc() || end != value_.data() + value_.size() ||
            index >= strings_.Count())
            ThrowDamaged("a cell names a shared string that is not there");
        return std::string(strings_.At(index));
    }

    void EndRow()
    {
        // The row's cells go to the collector in file order, and a row with no cells passes an
        // empty list. sourceCells_ is reused from row to row.
        sourceCells_.clear();
        for (std::size_t i = 0; i < count_; ++i)
            sourceCells_.push_back({cells_[i].column, cells_[i].text, cells_[i].storedAsNumber});
        collector_.AddRecord(row_, sourceCells_);
    }

    const SharedStrings& strings_;
    ColumnCollector& collector_;
    uint64_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t nextColumn_ = 0;
    QString type_;
    std::string value_;
    std::vector<Cell> cells_;  // of the row, the first count_ of them
    std::size_t count_ = 0;
    std::vector<SourceCell> sourceCells_;
};

std::size_t ChosenSheet(const WorkbookLayout& layout, const XlsxReadOptions& options)
{
    // A name, when given, takes precedence over an index, and the first sheet with exactly that
    // name is read.
    if (options.sheetName) {
        for (std::size_t i = 0; i < layout.sheets.size(); ++i)
            if (layout.sheets[i].name == *options.sheetName)
                return i;
        throw BulkInputError(
            std::string("工作簿中没有名为“").append(*options.sheetName).append("”的工作表。"),
            "no sheet named " + *options.sheetName);
    }
    const std::size_t index = options.sheetIndex.value_or(0);
    if (index >= layout.sheets.size())
        throw BulkInputError(
            std::string("工作簿中没有第").append(std::to_string(index + 1)).append("个工作表。"),
            "no sheet " + std::to_string(index + 1));
    return index;
}

BulkInput ReadArchive(ZipArchive& archive, const XlsxReadOptions& options)
{
    const WorkbookLayout layout = ReadWorkbookLayout(archive);
    // The sheet is chosen before the shared strings are read, so a sheet that is not there is
    // reported without reading them.
    const std::size_t sheet = ChosenSheet(layout, options);
    SharedStrings strings;
    // A workbook with no shared-strings part is read with an empty table, and any cell that names
    // a shared string then fails as damaged.
    if (!layout.sharedStrings.empty() && archive.Has(layout.sharedStrings))
        strings.Read(archive, layout.sharedStrings, options.limits.mostSharedStringBytes);
    ColumnCollector collector(options.column, options.limits);
    SheetReader(strings, collector).Read(archive, layout.sheets[sheet].part);
    BulkInput input = collector.Finish();
    // Every sheet's name, and the index of the one read, are returned with the cells in their
    // choices.
    for (const WorkbookSheet& each : layout.sheets)
        input.choices.sheetNames.push_back(each.name);
    input.choices.sheet = sheet;
    return input;
}

}  // namespace

bool IsCompoundFile(std::string_view bytes)
{
    // substr clamps to the input's length, so input shorter than the magic compares unequal.
    return bytes.substr(0, kCompoundFileMagic.size()) == kCompoundFileMagic;
}

void RefuseCompoundFile(std::string_view bytes)
{
    // The stream that holds an encrypted package, named in UTF-16 in the
    // compound file's directory.
    static const std::string kEncryptedPackage = [] {
        std::string name;
        for (const char c : std::string_view("EncryptedPackage"))
            name.append({c, '\0'});
        return name;
    }();
    // The whole file is searched. Finding the name means an encrypted package; otherwise the file
    // is taken to be an old .xls workbook.
    if (bytes.find(kEncryptedPackage) != std::string_view::npos)
        throw BulkInputError("文件已加密，请先在Excel中取消密码再打开。", "an encrypted workbook");
    throw BulkInputError("这是旧的.xls格式，请在Excel中另存为.xlsx或.csv再打开。",
                         "an OLE2 compound file, not .xlsx");
}

BulkInput ReadXlsx(std::string_view bytes, const XlsxReadOptions& options)
{
    // Compound files are checked before the zip is opened, so their refusal can give its reason.
    if (IsCompoundFile(bytes))
        RefuseCompoundFile(bytes);
    const std::unique_ptr<ZipArchive> archive =
        ZipArchive::FromBytes(bytes, options.limits.mostInflatedBytes);
    return ReadArchive(*archive, options);
}

}  // namespace kelvarin::bulk
