#pragma once

#include "exit_status.h"
#include "location_table.h"
#include "options.h"

#include <string_view>

// --batch: numbers in, one row per result out, streamed.
namespace kelvarin::cli {

// The jobs of a bulk lookup when --jobs is not given: the processors this
// process may run on.
int DefaultJobs();

// Looks up every number of the input that `options` names, on `options.jobs`
// threads, and writes the rows to standard output in input order. Throws
// std::system_error when the input cannot be read or the output written.
ExitStatus RunBatch(const LocationTable& table, const Options& options);

}  // namespace kelvarin::cli
