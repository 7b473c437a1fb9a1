#include "platform/DataReader.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/DataLimits.h"
#include "platform/DataText.h"
#include "platform/RegularFile.h"

namespace Platform::DataLoading {

namespace fs = std::filesystem;

namespace {

// One pass over the text before it is parsed: the place of a parse error, the stated limits on
// nesting and keys, and keys written twice in one object (the parser keeps only the last,
// silently). Memory stays linear in the text: each open level keeps its own step and keys only,
// and a path is spelled out only for a fault.
class StructureCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool string(string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        Level& top = stack.back();
        if (!top.keys.insert(k).second) {
            duplicates.push_back(Child(PathOf(stack.size()), k));
        } else if (top.keys.size() > DataLimits::MAX_KEYS) {
            limitPath = PathOf(stack.size());
            limit = "an object holds more than " + std::to_string(DataLimits::MAX_KEYS) + " keys";
            return false;
        }
        top.pendingKey = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        parseError = ex.what();
        const std::size_t start = parseError.find("] ");
        if (start != std::string::npos) parseError = parseError.substr(start + 2);
        return false;
    }

    std::string parseError;  // not JSON: what and where
    std::string limit;       // a stated limit exceeded, at `limitPath`
    std::string limitPath;
    std::vector<std::string> duplicates;

private:
    struct Level {
        bool isObject;
        std::string step;  // the pointer step from the level above
        std::unordered_set<std::string> keys;
        std::string pendingKey;
        std::size_t index = 0;
    };
    // The JSON Pointer of the container `depth` levels down.
    std::string PathOf(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 1; i < depth; ++i) path += stack[i].step;
        return path;
    }
    std::string NextStep() {
        if (stack.empty()) return "";
        Level& top = stack.back();
        return top.isObject ? Child("", top.pendingKey) : Child("", top.index++);
    }
    bool Scalar() {
        NextStep();
        return true;
    }
    bool Open(bool isObject) {
        std::string step = NextStep();
        if (static_cast<int>(stack.size()) >= DataLimits::MAX_NESTING) {
            limitPath = PathOf(stack.size()) + step;
            limit = "lists and objects nested deeper than " + std::to_string(DataLimits::MAX_NESTING) + " levels";
            return false;
        }
        stack.push_back(Level{isObject, std::move(step), {}, {}, 0});
        return true;
    }
    bool Close() {
        if (!stack.empty()) stack.pop_back();
        return true;
    }
    std::vector<Level> stack;
};

// The file's bytes, read only when it is a regular file (a pipe or a device could block or
// never end) and no larger than the stated limit; else the reason, as the system gives it.
std::optional<std::string> ReadText(const fs::path& file, std::string& reason) {
    RegularFile read = ReadRegularFile(file, DataLimits::MAX_FILE_BYTES);
    switch (read.outcome) {
        case RegularFile::Outcome::Whole: return std::move(read.text);
        case RegularFile::Outcome::NotRegular: reason = "not a regular file (" + FileKind(read.mode) + ")"; break;
        case RegularFile::Outcome::TooLarge:
            reason = "the file is larger than " + std::to_string(DataLimits::MAX_FILE_BYTES) + " bytes";
            break;
        case RegularFile::Outcome::CannotOpen:
        case RegularFile::Outcome::Failed: reason = "cannot read the file: " + ErrorText(read.error); break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> ReadJson(const fs::path& file, const FileContext& ctx) {
    std::string reason;
    const std::optional<std::string> content = ReadText(file, reason);
    if (!content) {
        ctx.Fail("", reason);
        return std::nullopt;
    }
    StructureCheck check;
    Json::sax_parse(*content, &check);
    for (const std::string& path : check.duplicates)
        ctx.Fail(path, "this key is written twice in one object; only the last would count");
    if (!check.parseError.empty()) {
        ctx.Fail("", "not JSON: " + check.parseError);
        return std::nullopt;
    }
    if (!check.limit.empty()) {
        ctx.Fail(check.limitPath, check.limit);
        return std::nullopt;
    }
    Json json = Json::parse(*content, nullptr, false);
    if (json.is_discarded()) {  // the pass above saw no error, so this is only a safeguard
        ctx.Fail("", "not JSON");
        return std::nullopt;
    }
    return json;
}

std::optional<fs::path> ResolveTemplatePath(const std::string& text, const std::string& at, const FileContext& ctx) {
    if (text.empty()) {
        ctx.Fail(at, "expected a template path under data/, got an empty string");
        return std::nullopt;
    }
    if (text.find('\0') != std::string::npos) {
        ctx.Fail(at, "expected a template path under data/, got a string holding a NUL character");
        return std::nullopt;
    }
    const fs::path relative(text);
    if (relative.has_root_path()) {
        ctx.Fail(at, Quote(text) + " is an absolute path; template paths are relative to data/");
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(ctx.root / relative, ec);
    if (ec) {
        ctx.Fail(at, "template path " + Quote(text) + " cannot be followed: " + ErrorText(ec));
        return std::nullopt;
    }
    if (!Inside(full, ctx.root)) {
        ctx.Fail(at, "template path " + Quote(text) + " leads out of data/");
        return std::nullopt;
    }
    const fs::path canonical = fs::canonical(full, ec);
    if (ec == std::errc::no_such_file_or_directory) {
        ctx.Fail(at, "template file " + Quote(text) + " not found under data/");
        return std::nullopt;
    }
    if (ec) {
        ctx.Fail(at, "template path " + Quote(text) + " cannot be followed: " + ErrorText(ec));
        return std::nullopt;
    }
    if (!Inside(canonical, ctx.root)) {
        ctx.Fail(at, "template path " + Quote(text) + " leads out of data/");
        return std::nullopt;
    }
    if (const fs::file_status status = fs::status(canonical, ec); !fs::is_regular_file(status)) {
        ctx.Fail(at, "template path " + Quote(text) + " is not a regular file (" + FileKind(status) + ")");
        return std::nullopt;
    }
    return canonical;
}

fs::path FindDataRoot(const fs::path& canonicalFile) {
    // The main scene marks the data folder, whatever it is named; without one, a folder named data.
    std::error_code ec;
    for (fs::path p = canonicalFile.parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::is_regular_file(p / "scene.json", ec)) return p;
        if (p == p.parent_path()) break;
    }
    for (fs::path p = canonicalFile.parent_path(); !p.empty(); p = p.parent_path()) {
        if (p.filename() == "data") return p;
        if (p == p.parent_path()) break;
    }
    return canonicalFile.parent_path();
}

}  // namespace Platform::DataLoading
