/*
 * Builds the pieces of text that fault messages are put together from, and takes apart the
 * '/'-separated paths that references use. No function keeps state between calls. Suggest leans on
 * Lower and EditDistance to find the nearest name, Child on PointerEscape to keep a key within one
 * step, and Display on Inside to choose between a relative and a full path.
 */
#include "platform/DataText.h"

#include <cxxabi.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace Platform::DataLoading {

namespace fs = std::filesystem;

namespace {

// Both characters are replaced in one pass, so the '~' of an added "~1" is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string PointerEscape(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for most negative char values, hence the step through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Levenshtein distance in a single row: before round i, row[j] is the cost of turning the first
// i-1 characters of `a` into the first j of `b`. `diagonal` saves the old value of the column to
// the left, which has just been overwritten. "cat" to "cart" gives 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

std::string Child(const std::string& path, std::string_view key) { return path + "/" + PointerEscape(key); }
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

std::string Suggest(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string lower = Lower(word);
    // A third of the length, but at least 2: a 5-letter word allows 2 edits, a 12-letter word 4.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    std::size_t best = SIZE_MAX;
    const std::string* bestName = nullptr;
    for (const std::string& c : candidates) {
        // A candidate whose length alone is further off than allowed cannot be the one.
        const std::size_t gap = c.size() > word.size() ? c.size() - word.size() : word.size() - c.size();
        if (gap > allowed) continue;
        const std::size_t d = EditDistance(lower, Lower(c));
        // Strictly less, so the earliest of equally near candidates is kept.
        if (d < best) {
            best = d;
            bestName = &c;
        }
    }
    if (!bestName || best > allowed) return "";
    return "; did you mean " + Quote(*bestName) + "?";
}

// The default stream format gives six significant digits and drops trailing zeros: 1234567 comes
// out as 1.23457e+06.
std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

std::string Kind(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    if (j.is_number()) return "a number (" + j.dump() + ")";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

// Gives one name more than there are slashes, so the result is never empty: "" yields one empty
// name, and "a/" yields "a" and an empty one.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        out.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

std::string CodeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so free has to release the buffer, and only after the
    // copy into `name`. free accepts the null left by a failure.
    std::free(demangled);
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string ErrorText(int error) { return ErrorText(std::error_code(error, std::generic_category())); }

std::string ErrorText(const std::error_code& error) {
    // Comparing with errc goes by meaning, so a missing file is recognised in the generic and the
    // system category alike.
    if (error == std::errc::no_such_file_or_directory) return "no such file";
    std::string text = error.message();
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string FileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a plain file";
}

std::string FileKind(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a pipe";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::symlink: return "a link";
        case fs::file_type::not_found: return "missing";
        default: return "not a plain file";
    }
}

// Tab and newline are escaped as well. ESC becomes \x1b and the pair 0xC2 0x85 becomes \xc2\x85,
// while 0xC2 0xA9, a printable character, passes through unchanged.
std::string Printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080..U+009F) are two bytes in UTF-8: 0xC2 then 0x80..0x9F.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else if (c1) {
            const auto next = static_cast<unsigned char>(text[++i]);
            out += "\\xc2\\x";
            out += HEX[next >> 4];
            out += HEX[next & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Compares whole path parts, so /data2/a is not inside /data, although the strings share a
// beginning. A path equal to `root` is not inside it. A trailing slash on `root` would add an
// empty part and break the match.
bool Inside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (const fs::path& part : root) {
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return p != path.end();
}

std::string Display(const fs::path& canonical) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // If the working folder cannot be read, the full path is used.
    if (!ec && Inside(canonical, cwd)) return canonical.lexically_relative(cwd).generic_string();
    return canonical.generic_string();
}

}  // namespace Platform::DataLoading
