#pragma once
// Wording shared by the loader's steps: quoting, JSON Pointer paths, suggestions for slips of
// the keyboard, how a JSON value and a C++ type are named in a message, how a file is named.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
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
/// A limit as written in a message: "1000", "0.5".
std::string FormatNumber(double value);
/// "a, b, c".
std::string Join(const std::vector<std::string>& items);
/// What a JSON value is, for "expected ..., got <Kind>".
std::string Kind(const Json& j);
/// The names of a path "a/b/c"; empty names stay (a fault for the caller).
std::vector<std::string> Split(std::string_view path);
/// The class name of a C++ type without its namespaces, for messages about unregistered types.
std::string CodeName(std::type_index type);

/// What went wrong, as the system says it, starting lower case ("permission denied", "too many
/// levels of symbolic links"); a missing file is "no such file".
std::string ErrorText(int error);
std::string ErrorText(const std::error_code& error);
/// What a non-regular file is: "a folder", "a pipe", "a device", "a socket", "a link", "missing".
std::string FileKind(unsigned mode);
std::string FileKind(const std::filesystem::file_status& status);
/// `text` with control characters (and C1 controls) written as \xNN, so that a message can
/// never steer the terminal it is printed on.
std::string Printable(std::string_view text);

/// True when `path` lies strictly below `root` (both canonical).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root);
/// How a file is named in messages: relative to the working folder when it lies inside it.
std::string Display(const std::filesystem::path& canonical);

}  // namespace Platform::DataLoading
