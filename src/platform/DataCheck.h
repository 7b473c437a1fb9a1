#pragma once
// The work of build/bin/check-data, callable from tests: checks authored files without starting
// a game and prints one line per fault.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/DataLoader.h"
#include "platform/TypeRegistry.h"

namespace Platform {

/// A file of the data folder that is no scene or template (the sounds), checked by its own reader.
struct OwnFormat {
    std::string fileName;
    std::function<std::vector<DataFault>(const std::filesystem::path&)> check;
};

/// Checks every file and folder in `named` (none: "data", relative to the working folder), each
/// folder's .json files recursively, and every template they reach. Prints
/// "file: /json/path: message" per fault to `out`, or one summary line when there is none.
/// A file named as one of `others` is checked by its reader instead.
/// Returns the exit code: 0 clean, 1 faults.
int RunDataCheck(const std::vector<std::string>& named, const TypeRegistry& registry, std::ostream& out,
                 const std::vector<OwnFormat>& others = {});

}  // namespace Platform
