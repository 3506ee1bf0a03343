#include "builtin_table.h"

#include "shipped_table.h"

namespace kelvarin::python {

const LocationTable& BuiltinTable()
{
    static const LocationTable table = LocationTable::FromImage(ShippedTableImage());
    return table;
}

bool IsBuiltinTable(const LocationTable& table)
{
    // A copy views the same image, which lies in the program.
    return table.Image().bytes.data() == BuiltinTable().Image().bytes.data();
}

}  // namespace kelvarin::python
