#pragma once
// Wording shared by the loader's steps: quoting, JSON Pointer paths, suggestions for slips of
// the keyboard, how a JSON value and a C++ type are named in a message, how a file is named.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/DataModel.h"

namespace Platform::DataLoading {

/// `s` in double quotes.
std::string Quote(std::string_view s);
/// `path` with one more JSON Pointer step: a key (escaped) or a list index.
std::string Child(const std::string& path, std::string_view key);
std::string Child(const std::string& path, std::size_t index);
/// "; did you mean "x"?" when one candidate is close enough to be a slip of the keyboard, else "".
/// The work is bounded by the candidates times the name length (names are limited in length).
std::string Suggest(std::string_view word, const std::vector<std::string>& candidates);
/// "a, b, c".
std::string Join(const std::vector<std::string>& items);
/// What a JSON value is, for "expected ..., got <Kind>".
std::string Kind(const Json& j);
/// The names of a path "a/b/c"; empty names stay (a fault for the caller).
std::vector<std::string> Split(std::string_view path);
/// The class name of a C++ type without its namespaces, for messages about unregistered types.
std::string CodeName(std::type_index type);

/// True when `path` lies strictly below `root` (both canonical).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root);
/// How a file is named in messages: relative to the working folder when it lies inside it.
std::string Display(const std::filesystem::path& canonical);

}  // namespace Platform::DataLoading
