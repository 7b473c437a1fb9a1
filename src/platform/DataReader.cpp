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

// Builds the file's tree in the same pass that checks it: the place of a parse error, the stated
// limits on nesting and keys, and keys written twice in one object (the tree keeps the first
// one's place and the last one's value, as the library's own parse does, so only the fault
// tells). Each open level keeps where it hangs from its parent, and a path is spelled out only
// for a fault.
class CheckedTreeBuilder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(value); }
    bool number_integer(number_integer_t value) override { return Value(value); }
    bool number_unsigned(number_unsigned_t value) override { return Value(value); }
    bool number_float(number_float_t value, const string_t&) override { return Value(value); }
    bool string(string_t& value) override { return Value(std::move(value)); }
    bool binary(binary_t& value) override { return Value(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        Level& top = stack.back();
        Json::object_t& object = top.container->get_ref<Json::object_t&>();
        auto it = object.find(k);
        if (it != object.end()) {
            duplicates.push_back(Child(PathOf(stack.size()), k));
        } else if (object.size() >= DataLimits::MAX_KEYS) {
            limitPath = PathOf(stack.size());
            limit = "an object holds more than " + std::to_string(DataLimits::MAX_KEYS) + " keys";
            return false;
        } else {
            it = object.emplace(std::move(k), nullptr).first;
        }
        top.key = &it->first;
        top.element = &it->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        parseError = ex.what();
        const std::size_t start = parseError.find("] ");
        if (start != std::string::npos) parseError = parseError.substr(start + 2);
        return false;
    }

    Json root;
    std::string parseError;  // not JSON: what and where
    std::string limit;       // a stated limit exceeded, at `limitPath`
    std::string limitPath;
    std::vector<std::string> duplicates;

private:
    struct Level {
        Json* container;
        // Where the container hangs from the level above: under a key or at an index.
        const std::string* keyAbove = nullptr;
        std::size_t indexAbove = 0;
        // An object's last key and the value it names, filled next.
        const std::string* key = nullptr;
        Json* element = nullptr;
    };
    // The JSON Pointer of the container `depth` levels down.
    std::string PathOf(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 1; i < depth; ++i)
            path = stack[i].keyAbove ? Child(path, *stack[i].keyAbove) : Child(path, stack[i].indexAbove);
        return path;
    }
    // Places `value` where the next value goes: the root, the object's last key, or the array's end.
    Json* Place(Json value) {
        if (stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Level& top = stack.back();
        if (top.element) {
            *top.element = std::move(value);
            Json* placed = top.element;
            top.element = nullptr;
            return placed;
        }
        Json::array_t& array = top.container->get_ref<Json::array_t&>();
        array.push_back(std::move(value));
        return &array.back();
    }
    template <class V>
    bool Value(V&& value) {
        Place(Json(std::forward<V>(value)));
        return true;
    }
    bool Open(Json container) {
        Level level{nullptr};
        if (!stack.empty()) {
            const Level& top = stack.back();
            if (top.element) level.keyAbove = top.key;
            else level.indexAbove = top.container->size();
        }
        if (static_cast<int>(stack.size()) >= DataLimits::MAX_NESTING) {
            limitPath = PathOf(stack.size()) +
                        (level.keyAbove ? Child("", *level.keyAbove) : Child("", level.indexAbove));
            limit = "lists and objects nested deeper than " + std::to_string(DataLimits::MAX_NESTING) + " levels";
            return false;
        }
        level.container = Place(std::move(container));
        stack.push_back(level);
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
    CheckedTreeBuilder tree;
    Json::sax_parse(*content, &tree);
    for (const std::string& path : tree.duplicates)
        ctx.Fail(path, "this key is written twice in one object; only the last would count");
    if (!tree.parseError.empty()) {
        ctx.Fail("", "not JSON: " + tree.parseError);
        return std::nullopt;
    }
    if (!tree.limit.empty()) {
        ctx.Fail(tree.limitPath, tree.limit);
        return std::nullopt;
    }
    return std::move(tree.root);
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
