#pragma once
// The loader's last step: builds the objects of a parsed file, into a scene or into a detached
// copy that no scene knows of, where the file's references are resolved and its limits run.
#include "platform/DataModel.h"
#include "platform/TypeRegistry.h"

namespace Platform::DataLoading {

/// Builds the roots of `parsed` (checked, without faults) into `scene`.
void BuildFile(const ParsedFile& parsed, Scene& scene);

/// Checks a parsed file whole: numbers its tree, builds a detached copy owned by `shadowOwner`'s
/// objects (no hook runs on them), resolves the references and overrides, builds its fixed lists
/// and records once (Prebuild) and runs the limits of the file's own values. Faults go to `ctx`.
void CheckFile(ParsedFile& parsed, Scene& shadowOwner, const TypeRegistry& registry, const FileContext& ctx);

}  // namespace Platform::DataLoading
