#include "program_table.h"

#include <memory>

namespace kelvarin {
namespace {

std::unique_ptr<LocationTable>& ProgramTableSlot()
{
    static std::unique_ptr<LocationTable> table;
    return table;
}

}  // namespace

void LoadLocationTable()
{
    ProgramTableSlot() = std::make_unique<LocationTable>(LocationTable::FromImage(ShippedTableImage()));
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
