#include "program_table.h"

#include "table_file.h"
#include "table_merge.h"

#include <memory>
#include <new>
#include <stdexcept>

namespace kelvarin {
namespace {

std::unique_ptr<LocationTable>& ProgramTableSlot()
{
    static std::unique_ptr<LocationTable> table;
    return table;
}

std::optional<LocationTable>& ChosenTableSlot()
{
    static std::optional<LocationTable> table;
    return table;
}

}  // namespace

LocationTable ReadChosenTable(const TableChoice& choice)
{
    std::vector<LocationTable> tables;
    tables.push_back(choice.table ? ReadLocationTableFile(*choice.table)
                                  : LocationTable::FromImage(ShippedTableImage()));
    for (const std::string& path : choice.added)
        tables.push_back(ReadLocationTableFile(path));
    try {
        return MergedTables(tables);
    } catch (const std::bad_alloc&) {
        throw TableFileError("cannot add the tables: not enough memory");
    } catch (const std::length_error& error) {
        throw TableFileError(std::string("cannot add the tables: ") + error.what());
    }
}

void ChooseLocationTable(const TableChoice& choice)
{
    ChosenTableSlot().reset();
    if (choice.table || !choice.added.empty())
        ChosenTableSlot() = ReadChosenTable(choice);
}

void LoadLocationTable()
{
    const std::optional<LocationTable>& chosen = ChosenTableSlot();
    ProgramTableSlot() = std::make_unique<LocationTable>(
        chosen ? *chosen : LocationTable::FromImage(ShippedTableImage()));
}

void ReleaseLocationTable()
{
    ProgramTableSlot().reset();
}

const LocationTable* ProgramLocationTable()
{
    return ProgramTableSlot().get();
}

}  // namespace kelvarin
