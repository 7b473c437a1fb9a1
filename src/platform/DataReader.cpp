#include "platform/DataReader.h"

#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "platform/DataText.h"

namespace Platform::DataLoading {

namespace fs = std::filesystem;

namespace {

// Reports parse errors with their place in the text, without exceptions.
class ErrorLocator final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        const std::size_t start = message.find("] ");
        if (start != std::string::npos) message = message.substr(start + 2);
        return false;
    }
    std::string message = "parse error";
};

// Finds keys written twice in one object: the parser keeps only the last, silently.
class DuplicateKeyFinder final : public nlohmann::json_sax<Json> {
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
        if (!top.keys.insert(k).second) duplicates.push_back(Child(top.path, k));
        top.pendingKey = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    std::vector<std::string> duplicates;

private:
    struct Level {
        bool isObject;
        std::string path;
        std::unordered_set<std::string> keys;
        std::string pendingKey;
        std::size_t index = 0;
    };
    std::string NextPath() {
        if (stack.empty()) return "";
        Level& top = stack.back();
        return top.isObject ? Child(top.path, top.pendingKey) : Child(top.path, top.index++);
    }
    bool Scalar() {
        NextPath();
        return true;
    }
    bool Open(bool isObject) {
        std::string path = NextPath();
        stack.push_back(Level{isObject, std::move(path), {}, {}, 0});
        return true;
    }
    bool Close() {
        if (!stack.empty()) stack.pop_back();
        return true;
    }
    std::vector<Level> stack;
};

}  // namespace

std::optional<Json> ReadJson(const fs::path& file, const FileContext& ctx) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.Fail("", "cannot read the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    Json json = Json::parse(content, nullptr, false);
    if (json.is_discarded()) {
        ErrorLocator locator;
        Json::sax_parse(content, &locator);
        ctx.Fail("", "not JSON: " + locator.message);
        return std::nullopt;
    }
    DuplicateKeyFinder finder;
    Json::sax_parse(content, &finder);
    for (const std::string& path : finder.duplicates)
        ctx.Fail(path, "this key is written twice in one object; only the last would count");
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
    if (ec || !Inside(full, ctx.root)) {
        ctx.Fail(at, "template path " + Quote(text) + " leads out of data/");
        return std::nullopt;
    }
    if (!fs::exists(full, ec)) {
        ctx.Fail(at, "template file " + Quote(text) + " not found under data/");
        return std::nullopt;
    }
    const fs::path canonical = fs::canonical(full, ec);
    if (ec || !Inside(canonical, ctx.root)) {
        ctx.Fail(at, "template path " + Quote(text) + " leads out of data/");
        return std::nullopt;
    }
    if (!fs::is_regular_file(canonical, ec)) {
        ctx.Fail(at, "template path " + Quote(text) + " is not a file");
        return std::nullopt;
    }
    return canonical;
}

fs::path FindDataRoot(const fs::path& canonicalFile) {
    for (fs::path p = canonicalFile.parent_path(); !p.empty(); p = p.parent_path()) {
        if (p.filename() == "data") return p;
        if (p == p.parent_path()) break;
    }
    return canonicalFile.parent_path();
}

}  // namespace Platform::DataLoading
