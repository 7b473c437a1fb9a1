#pragma once
// The work of build/bin/check-data, callable from tests: checks authored files without starting
// a game and prints one line per fault.
#include <ostream>
#include <string>
#include <vector>

#include "platform/TypeRegistry.h"

namespace Platform {

/// Checks every file and folder in `named` (none: "data", relative to the working folder), each
/// folder's .json files recursively, and every template they reach. Prints
/// "file: /json/path: message" per fault to `out`, or one summary line when there is none.
/// Returns the exit code: 0 clean, 1 faults.
int RunDataCheck(const std::vector<std::string>& named, const TypeRegistry& registry, std::ostream& out);

}  // namespace Platform
