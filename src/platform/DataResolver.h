#pragma once
// The loader's third step: numbers the objects a parsed file builds (templates expanded) and
// points its references and overrides at them, on the table of a detached build of the file.
#include <optional>
#include <string>

#include "platform/DataModel.h"
#include "platform/TypeRegistry.h"

namespace Platform::DataLoading {

/// Numbers the tree of `parsed` in build order (pre-order, templates expanded) and sets its
/// `expandedCount` (saturating at INT_MAX rather than wrapping). Past DataLimits::MAX_OBJECTS it
/// marks the file `tooLarge` and returns the JSON path of the object that went over.
std::optional<std::string> IndexFile(ParsedFile& parsed);

/// Resolves every reference and override of `parsed` against `table`, the detached build of
/// the same file. Faults (a name not found, not unique, a missing component) go to `ctx`.
void ResolveFile(ParsedFile& parsed, const BuildTable& table, const TypeRegistry& registry, const FileContext& ctx);

}  // namespace Platform::DataLoading
