#include "platform/DataLoader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace Platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::string DataFault::Line() const { return file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message; }

namespace {

constexpr const char* DEFAULT_NAME = "Object";
constexpr int MAX_LAYER = 31;
// Deeper trees than any level needs are refused rather than recursed into until the stack runs out.
constexpr int MAX_OBJECT_DEPTH = 64;

const std::vector<std::string> OBJECT_KEYS = {"name",  "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
const std::vector<std::string> INSTANCE_KEYS = {"template", "name",  "tag",       "layer",      "active",  "position",
                                                "rotation", "scale", "overrides", "components", "children"};
const std::vector<std::string> OVERRIDE_PROP_KEYS = {"object", "type",  "tag",     "layer",
                                                     "active", "position", "rotation", "scale"};

// --- small text helpers ---

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// JSON Pointer escaping of one key.
std::string Escape(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Child(const std::string& path, std::string_view key) { return path + "/" + Escape(key); }
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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

// "; did you mean "x"?" when one candidate is close enough to be a slip of the keyboard.
std::string Suggest(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string lower = Lower(word);
    std::size_t best = SIZE_MAX;
    const std::string* bestName = nullptr;
    for (const std::string& c : candidates) {
        const std::size_t d = EditDistance(lower, Lower(c));
        if (d < best) {
            best = d;
            bestName = &c;
        }
    }
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    if (!bestName || best > allowed) return "";
    return "; did you mean " + Quote(*bestName) + "?";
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

// The class name of a C++ type without its namespaces, for messages about unregistered types.
std::string CodeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- file paths ---

bool Inside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (const fs::path& part : root) {
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return p != path.end();
}

// The nearest folder named "data" holding the file; else the file's own folder.
fs::path FindDataRoot(const fs::path& canonicalFile) {
    for (fs::path p = canonicalFile.parent_path(); !p.empty(); p = p.parent_path()) {
        if (p.filename() == "data") return p;
        if (p == p.parent_path()) break;
    }
    return canonicalFile.parent_path();
}

// How a file is named in messages: relative to the working folder when it lies inside it.
std::string Display(const fs::path& canonical) {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec && Inside(canonical, cwd)) return canonical.lexically_relative(cwd).generic_string();
    return canonical.generic_string();
}

// --- parsed form ---

struct ObjectProps {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;
    std::optional<Vec3> scale;
};

struct FieldValue;

// One authored value, converted once at load; references keep their path until resolved.
struct Value {
    const ValueType* type = nullptr;
    std::string jsonPath;
    bool b = false;
    long long i = 0;
    float f = 0.0f;
    std::string s;
    Vec4 v{0.0f};
    bool refSet = false;  // a path was given (not null)
    std::string refPath;
    std::string refType;  // component type named with the reference, if any
    int refNode = -1;     // resolved: object index within the file, and component index on it
    int refComponent = -1;
    TemplateRef tmpl;
    // A template naming itself holds itself weakly, or it would own itself and never be freed;
    // whoever builds from it holds it while its values are applied.
    std::weak_ptr<const ObjectTemplate> selfTmpl;
    std::vector<Value> items;
    std::vector<FieldValue> fields;
    const TypeInfo* record = nullptr;
};

struct FieldValue {
    const FieldInfo* field = nullptr;
    Value value;
};

struct ParsedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    std::string jsonPath;
};

struct ParsedOverride {
    std::string objectPath;
    const TypeInfo* type = nullptr;  // null: the entry changes object keys
    ObjectProps props;
    std::vector<FieldValue> fields;
    std::string jsonPath;
    int node = -1;  // resolved: object index relative to the copy's root, component index on it
    int component = -1;
};

class DataTemplate;

struct ParsedNode {
    ObjectProps props;
    bool isInstance = false;
    std::shared_ptr<const DataTemplate> tmpl;  // null on an instance: the template could not be read
    std::vector<ParsedOverride> overrides;
    std::vector<ParsedComponent> components;
    std::vector<ParsedNode> children;
    std::string jsonPath;
    // Position in the file's built tree (pre-order, templates expanded).
    int index = 0;
    int firstOwnComponent = 0;  // components the template puts on the root come first
    int componentCount = 0;
};

struct ParsedFile {
    std::vector<ParsedNode> roots;
    int expandedCount = 0;
};

// A template file in its parsed and checked form.
class DataTemplate final : public ObjectTemplate {
public:
    explicit DataTemplate(std::string source) : source(std::move(source)) {}
    SceneObject* Build(Scene& scene, SceneObject* parent) const override;
    const std::string& Source() const override { return source; }

    ParsedFile parsed;
    bool complete = false;
    std::vector<DataFault> ownFaults;
    std::vector<const DataTemplate*> reaches;  // templates it places or names; kept alive by `parsed`

private:
    std::string source;
};

// --- building, shared by the real build and the detached copy a check fills ---

struct BuildTable {
    std::vector<SceneObject*> objects;
    std::vector<std::vector<int>> children;
    std::vector<int> roots;
    std::vector<std::vector<Component*>> components;
    std::vector<std::vector<const TypeInfo*>> types;
    std::vector<bool> broken;

    SceneObject* ObjectAt(int index) const {
        return index >= 0 && index < static_cast<int>(objects.size()) ? objects[index] : nullptr;
    }
    Component* ComponentAt(int index, int component) const {
        if (index < 0 || index >= static_cast<int>(components.size())) return nullptr;
        const auto& list = components[index];
        return component >= 0 && component < static_cast<int>(list.size()) ? list[component] : nullptr;
    }
};

class BuildTarget {
public:
    virtual ~BuildTarget() = default;
    virtual SceneObject* CreateObject(const std::string& name, SceneObject* parent) = 0;
    virtual Component* AddComponent(SceneObject& object, const TypeInfo& type, bool enabled) = 0;
    virtual void ApplyProps(SceneObject& object, const ObjectProps& props) = 0;
};

class SceneTarget final : public BuildTarget {
public:
    explicit SceneTarget(Scene& scene) : scene(scene) {}
    SceneObject* CreateObject(const std::string& name, SceneObject* parent) override {
        return scene.CreateObject(name, parent);
    }
    Component* AddComponent(SceneObject& object, const TypeInfo& type, bool enabled) override {
        Component* c = type.add(object);
        if (!enabled) c->SetEnabled(false);
        return c;
    }
    void ApplyProps(SceneObject& object, const ObjectProps& props) override {
        if (props.tag) object.SetTag(*props.tag);
        if (props.layer) object.SetLayer(*props.layer);
        if (props.active) object.SetActive(*props.active);
        if (props.position) object.SetLocalPosition(*props.position);
        if (props.rotation) object.SetLocalEulerAngles(*props.rotation);
        if (props.scale) object.SetLocalScale(*props.scale);
    }

private:
    Scene& scene;
};

// Detached objects and components that no scene knows of: hooks never run on them.
class ShadowTarget final : public BuildTarget {
public:
    explicit ShadowTarget(Scene& owner) : owner(owner) {}
    SceneObject* CreateObject(const std::string& name, SceneObject*) override {
        objects.push_back(std::make_unique<SceneObject>(owner, name));
        return objects.back().get();
    }
    Component* AddComponent(SceneObject&, const TypeInfo& type, bool) override {
        components.push_back(type.make());
        return components.back().get();
    }
    void ApplyProps(SceneObject&, const ObjectProps&) override {}

private:
    Scene& owner;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<std::unique_ptr<Component>> components;  // destroyed before the objects
};

using IssueItems = std::vector<std::pair<std::string, std::string>>;

class IssueList final : public DataIssues {
public:
    void Fail(std::string jsonPath, std::string message) override {
        if (!jsonPath.empty() && jsonPath.front() != '/') jsonPath.insert(jsonPath.begin(), '/');
        items.emplace_back(std::move(jsonPath), std::move(message));
    }
    IssueItems items;
};

IssueItems RunLimits(const TypeInfo& type, const void* owner) {
    IssueList issues;
    for (const auto& limit : type.limits) limit(owner, issues);
    return std::move(issues.items);
}

void Create(const ParsedNode& node, SceneObject* parent, int parentIndex, BuildTable& table, BuildTarget& target) {
    const int index = static_cast<int>(table.objects.size());
    if (node.tmpl && !node.tmpl->parsed.roots.empty()) {
        Create(node.tmpl->parsed.roots.front(), parent, parentIndex, table, target);
    } else {
        table.objects.push_back(target.CreateObject(node.props.name.value_or(DEFAULT_NAME), parent));
        table.children.emplace_back();
        table.components.emplace_back();
        table.types.emplace_back();
        table.broken.push_back(node.isInstance);
        if (parentIndex >= 0) table.children[parentIndex].push_back(index);
        else table.roots.push_back(index);
    }
    SceneObject& object = *table.objects[index];
    if (node.props.name) object.SetName(*node.props.name);
    target.ApplyProps(object, node.props);
    for (const ParsedOverride& o : node.overrides)
        if (!o.type && o.node >= 0)
            if (SceneObject* inner = table.ObjectAt(index + o.node)) target.ApplyProps(*inner, o.props);
    for (const ParsedComponent& c : node.components) {
        table.components[index].push_back(target.AddComponent(object, *c.type, c.enabled));
        table.types[index].push_back(c.type);
    }
    for (const ParsedNode& child : node.children) Create(child, &object, index, table, target);
}

struct ApplyContext {
    explicit ApplyContext(BuildTable& t) : table(t) {}
    BuildTable& table;
    bool check = false;  // filling the detached copy of one file: its own values run their limits
    struct Owned {
        Component* component;
        const TypeInfo* type;
        std::string jsonPath;
    };
    std::vector<Owned> ownComponents;
    struct Overridden {
        Component* component;
        const TypeInfo* type;
        std::string jsonPath;
        IssueItems before;
    };
    std::vector<Overridden> overridden;
    IssueItems recordIssues;
};

void ApplyFields(const std::vector<FieldValue>& fields, void* owner, int scopeBase, bool own, ApplyContext& ctx);

void ApplyValue(const ValueType& type, void* address, const Value& value, int scopeBase, bool own, ApplyContext& ctx) {
    switch (type.kind) {
        case ValueKind::Bool: *static_cast<bool*>(address) = value.b; break;
        case ValueKind::Int: *static_cast<int*>(address) = static_cast<int>(value.i); break;
        case ValueKind::Float: *static_cast<float*>(address) = value.f; break;
        case ValueKind::String: *static_cast<std::string*>(address) = value.s; break;
        case ValueKind::Vec2: *static_cast<Vec2*>(address) = Vec2(value.v.x, value.v.y); break;
        case ValueKind::Vec3: *static_cast<Vec3*>(address) = Vec3(value.v.x, value.v.y, value.v.z); break;
        case ValueKind::Color: *static_cast<Color*>(address) = Color{value.v.x, value.v.y, value.v.z, value.v.w}; break;
        case ValueKind::Enum: type.setEnum(address, value.i); break;
        case ValueKind::ObjectRef: {
            SceneObject* target = value.refNode >= 0 ? ctx.table.ObjectAt(scopeBase + value.refNode) : nullptr;
            *static_cast<Ref<SceneObject>*>(address) = Ref<SceneObject>(target);
            break;
        }
        case ValueKind::ComponentRef: {
            Component* target =
                value.refNode >= 0 ? ctx.table.ComponentAt(scopeBase + value.refNode, value.refComponent) : nullptr;
            type.setComponent(address, target && type.accepts(target) ? target : nullptr);
            break;
        }
        case ValueKind::Template:
            *static_cast<TemplateRef*>(address) = value.tmpl ? value.tmpl : value.selfTmpl.lock();
            break;
        case ValueKind::List:
            type.resize(address, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i)
                ApplyValue(*type.element, type.at(address, i), value.items[i], scopeBase, own, ctx);
            break;
        case ValueKind::Record:
            ApplyFields(value.fields, address, scopeBase, own, ctx);
            // A record's limits run at once: a later override may replace the list it lives in.
            if (own && ctx.check && value.record)
                for (auto& [path, message] : RunLimits(*value.record, address))
                    ctx.recordIssues.emplace_back(value.jsonPath + path, message);
            break;
    }
}

void ApplyFields(const std::vector<FieldValue>& fields, void* owner, int scopeBase, bool own, ApplyContext& ctx) {
    for (const FieldValue& fv : fields) ApplyValue(*fv.field->type, fv.field->address(owner), fv.value, scopeBase, own, ctx);
}

void ApplyOverride(const ParsedOverride& o, int instance, int scopeBase, bool own, ApplyContext& ctx) {
    if (!o.type || o.node < 0) return;
    Component* c = ctx.table.ComponentAt(instance + o.node, o.component);
    if (!c) return;
    if (own && ctx.check) {
        const bool seen = std::any_of(ctx.overridden.begin(), ctx.overridden.end(),
                                      [c](const ApplyContext::Overridden& e) { return e.component == c; });
        if (!seen) ctx.overridden.push_back({c, o.type, o.jsonPath, RunLimits(*o.type, o.type->ownerOf(c))});
    }
    ApplyFields(o.fields, o.type->ownerOf(c), scopeBase, own, ctx);
}

// Sets every field of the tree built from `node`; `scopeBase` is where the node's file starts in
// the table, since the file's references count from there. `own`: the values belong to the file
// being checked (a placed template's values were checked with the template).
void Apply(const ParsedNode& node, int scopeBase, bool own, ApplyContext& ctx) {
    const int index = scopeBase + node.index;
    if (node.tmpl && !node.tmpl->parsed.roots.empty()) {
        Apply(node.tmpl->parsed.roots.front(), index, false, ctx);
        for (const ParsedOverride& o : node.overrides) ApplyOverride(o, index, scopeBase, own, ctx);
    }
    for (std::size_t k = 0; k < node.components.size(); ++k) {
        const ParsedComponent& parsed = node.components[k];
        Component* c = ctx.table.ComponentAt(index, node.firstOwnComponent + static_cast<int>(k));
        if (!c) continue;
        ApplyFields(parsed.fields, parsed.type->ownerOf(c), scopeBase, own, ctx);
        if (own && ctx.check) ctx.ownComponents.push_back({c, parsed.type, parsed.jsonPath});
    }
    for (const ParsedNode& child : node.children) Apply(child, scopeBase, own, ctx);
}

SceneObject* DataTemplate::Build(Scene& scene, SceneObject* parent) const {
    if (!complete || parsed.roots.empty()) return nullptr;
    // Our own construction as well, so that a direct call still wakes nothing half-set.
    Scene::Construction construction(scene);
    SceneTarget target(scene);
    BuildTable table;
    Create(parsed.roots.front(), parent, -1, table, target);
    ApplyContext ctx(table);
    Apply(parsed.roots.front(), 0, false, ctx);
    return table.ObjectAt(0);
}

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

// --- the loader ---

struct DataLoader::Impl {
    explicit Impl(const TypeRegistry& r) : registry(r) {}

    // Where the faults of the file being read go, and what it reaches.
    struct FileContext {
        std::string display;
        fs::path root;
        std::vector<DataFault>* own = nullptr;
        std::vector<const DataTemplate*>* reaches = nullptr;
        Impl* loader = nullptr;
        void Fail(const std::string& jsonPath, std::string message) const {
            DataFault fault{display, jsonPath, std::move(message)};
            if (loader->callFaults) loader->callFaults->push_back(fault);
            if (own) own->push_back(std::move(fault));
        }
    };

    const TypeRegistry& registry;
    std::unordered_map<std::string, std::shared_ptr<DataTemplate>> templates;  // by canonical path
    std::unordered_set<std::string> scenes;
    std::vector<std::pair<std::string, std::string>> loading;  // canonical path and display, outermost first
    std::unique_ptr<Scene> shadowScene;
    std::vector<DataFault>* callFaults = nullptr;
    std::size_t files = 0;
    std::size_t objects = 0;

    Scene& ShadowScene() {
        if (!shadowScene) shadowScene = std::make_unique<Scene>();
        return *shadowScene;
    }

    // --- reading ---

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

    // A template path from a file: relative to data/ and inside it, checked on canonical paths
    // so that neither "..", nor an absolute path, nor a symbolic link chooses a file outside.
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

    // True for the template whose file is being parsed right now (a scene file is never one).
    bool IsInnermostLoading(const ObjectTemplate& t) const {
        if (loading.empty()) return false;
        const auto it = templates.find(loading.back().first);
        return it != templates.end() && it->second.get() == &t;
    }

    bool IsLoading(const std::string& key) const {
        return std::any_of(loading.begin(), loading.end(), [&](const auto& e) { return e.first == key; });
    }

    // An object that places a template: the template must be complete, so a template that places
    // itself (directly or through others) is refused.
    std::shared_ptr<const DataTemplate> LoadInclude(const Json& value, const std::string& at, const FileContext& ctx) {
        if (!value.is_string()) {
            ctx.Fail(at, "expected a template path under data/, got " + Kind(value));
            return nullptr;
        }
        const auto canonical = ResolveTemplatePath(value.get<std::string>(), at, ctx);
        if (!canonical) return nullptr;
        const std::string key = canonical->string();
        if (IsLoading(key)) {
            std::string chain;
            bool on = false;
            for (const auto& [path, display] : loading) {
                on = on || path == key;
                if (on) chain += fs::path(path).lexically_relative(ctx.root).generic_string() + " -> ";
            }
            ctx.Fail(at, "template includes itself: " + chain + canonical->lexically_relative(ctx.root).generic_string());
            return nullptr;
        }
        auto t = LoadTemplateFile(*canonical, ctx.root);
        ctx.reaches->push_back(t.get());
        if (t->parsed.roots.empty()) return nullptr;  // its faults are reported with its own file
        return t;
    }

    // A TemplateRef field: the game instantiates it later, so one being loaded is fine (a shot
    // that spawns shots).
    TemplateRef LoadTemplateRef(const std::string& text, const std::string& at, const FileContext& ctx) {
        const auto canonical = ResolveTemplatePath(text, at, ctx);
        if (!canonical) return nullptr;
        auto t = LoadTemplateFile(*canonical, ctx.root);
        ctx.reaches->push_back(t.get());
        return t;
    }

    std::shared_ptr<DataTemplate> LoadTemplateFile(const fs::path& canonical, const fs::path& root) {
        const std::string key = canonical.string();
        if (const auto it = templates.find(key); it != templates.end()) return it->second;
        auto t = std::make_shared<DataTemplate>(Display(canonical));
        templates.emplace(key, t);
        ++files;
        loading.emplace_back(key, t->Source());
        FileContext ctx{t->Source(), root, &t->ownFaults, &t->reaches, this};
        if (const std::optional<Json> json = ReadJson(canonical, ctx)) {
            if (!json->is_object()) {
                ctx.Fail("", "expected an object: a template is one object, a scene is {\"objects\": [...]}");
            } else if (json->contains("objects")) {
                ctx.Fail("/objects", "a scene file cannot be placed as a template; a template is one object");
            } else {
                t->parsed.roots.emplace_back();
                ParseObject(*json, "", t->parsed.roots.back(), ctx);
                FinishFile(t->parsed, ctx);
            }
        }
        loading.pop_back();
        t->complete = true;
        return t;
    }

    // --- parsing objects ---

    void ParseObject(const Json& j, const std::string& path, ParsedNode& node, const FileContext& ctx, int depth = 0) {
        ++objects;
        node.jsonPath = path;
        if (!j.is_object()) {
            ctx.Fail(path, "expected an object, got " + Kind(j));
            return;
        }
        if (depth >= MAX_OBJECT_DEPTH) {
            ctx.Fail(path, "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
            return;
        }
        node.isInstance = j.contains("template");
        const auto& keys = node.isInstance ? INSTANCE_KEYS : OBJECT_KEYS;
        // The template first, since overrides are checked against it.
        if (node.isInstance) node.tmpl = LoadInclude(j["template"], Child(path, "template"), ctx);
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const Json& value = item.value();
            const std::string at = Child(path, key);
            if (key == "template") continue;
            if (key == "components") {
                ParseComponents(value, at, node.components, ctx);
            } else if (key == "children") {
                if (!value.is_array()) {
                    ctx.Fail(at, "expected a list of objects, got " + Kind(value));
                    continue;
                }
                node.children.resize(value.size());
                for (std::size_t i = 0; i < value.size(); ++i)
                    ParseObject(value[i], Child(at, i), node.children[i], ctx, depth + 1);
            } else if (key == "overrides") {
                if (!node.isInstance) ctx.Fail(at, "\"overrides\" belong to an object that names a \"template\"");
                else ParseOverrides(value, at, node, ctx);
            } else if (!ParseProp(key, value, at, node.props, true, ctx)) {
                ctx.Fail(at, "unknown key " + Quote(key) + Suggest(key, keys));
            }
        }
    }

    // One of an object's own keys; false when `key` is none of them.
    bool ParseProp(const std::string& key, const Json& value, const std::string& at, ObjectProps& props, bool allowName,
                   const FileContext& ctx) {
        if (key == "name" && allowName) {
            if (!value.is_string() || value.get<std::string>().empty())
                ctx.Fail(at, "expected a name (a string), got " + Kind(value));
            else if (value.get<std::string>().find('/') != std::string::npos)
                ctx.Fail(at, "a name cannot hold '/', which separates the names of a reference");
            else
                props.name = value.get<std::string>();
        } else if (key == "tag") {
            if (!value.is_string() || value.get<std::string>().empty()) ctx.Fail(at, "expected a tag (a string), got " + Kind(value));
            else props.tag = value.get<std::string>();
        } else if (key == "layer") {
            Value v;
            if (ParseValue(ValueTypeOf<int>(), value, at, v, ctx)) {
                if (v.i < 0 || v.i > MAX_LAYER) ctx.Fail(at, "expected a layer from 0 to 31, got " + value.dump());
                else props.layer = static_cast<int>(v.i);
            }
        } else if (key == "active") {
            Value v;
            if (ParseValue(ValueTypeOf<bool>(), value, at, v, ctx)) props.active = v.b;
        } else if (key == "position" || key == "rotation" || key == "scale") {
            Value v;
            if (!ParseValue(ValueTypeOf<Vec3>(), value, at, v, ctx)) return true;
            const Vec3 vec(v.v.x, v.v.y, v.v.z);
            (key == "position" ? props.position : key == "rotation" ? props.rotation : props.scale) = vec;
        } else {
            return false;
        }
        return true;
    }

    void ParseComponents(const Json& value, const std::string& at, std::vector<ParsedComponent>& out, const FileContext& ctx) {
        if (!value.is_array()) {
            ctx.Fail(at, "expected a list of components, got " + Kind(value));
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Json& entry = value[i];
            const std::string path = Child(at, i);
            if (!entry.is_object()) {
                ctx.Fail(path, "expected a component {\"type\": ..., fields...}, got " + Kind(entry));
                continue;
            }
            const TypeInfo* type = ParseComponentType(entry, path, ctx);
            if (!type) continue;
            ParsedComponent parsed;
            parsed.type = type;
            parsed.jsonPath = path;
            for (const auto& item : entry.items()) {
                const std::string fieldPath = Child(path, item.key());
                if (item.key() == "type") continue;
                if (item.key() == "enabled" && !type->FindField("enabled")) {
                    Value v;
                    if (ParseValue(ValueTypeOf<bool>(), item.value(), fieldPath, v, ctx)) parsed.enabled = v.b;
                    continue;
                }
                ParseFieldEntry(*type, item.key(), item.value(), fieldPath, parsed.fields, ctx);
            }
            out.push_back(std::move(parsed));
        }
    }

    const TypeInfo* ParseComponentType(const Json& entry, const std::string& path, const FileContext& ctx) {
        const auto it = entry.find("type");
        if (it == entry.end()) {
            ctx.Fail(path, "a component needs a \"type\"");
            return nullptr;
        }
        if (!it->is_string()) {
            ctx.Fail(Child(path, "type"), "expected a component type name, got " + Kind(*it));
            return nullptr;
        }
        const std::string name = it->get<std::string>();
        const TypeInfo* type = registry.FindComponent(name);
        if (!type) ctx.Fail(Child(path, "type"), "unknown component type " + Quote(name) + Suggest(name, registry.ComponentNames()));
        return type;
    }

    void ParseOverrides(const Json& value, const std::string& at, ParsedNode& node, const FileContext& ctx) {
        if (!value.is_array()) {
            ctx.Fail(at, "expected a list of overrides, got " + Kind(value));
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Json& entry = value[i];
            const std::string path = Child(at, i);
            if (!entry.is_object()) {
                ctx.Fail(path, "expected an override {\"object\": path, \"type\": component type, fields...}, got " +
                                   Kind(entry));
                continue;
            }
            ParsedOverride o;
            o.jsonPath = path;
            if (const auto it = entry.find("object"); it != entry.end()) {
                if (!it->is_string()) {
                    ctx.Fail(Child(path, "object"), "expected a path of names from the copy's root, got " + Kind(*it));
                    continue;
                }
                o.objectPath = it->get<std::string>();
            }
            if (entry.contains("type")) {
                o.type = ParseComponentType(entry, path, ctx);
                if (!o.type) continue;
                for (const auto& item : entry.items())
                    if (item.key() != "type" && item.key() != "object")
                        ParseFieldEntry(*o.type, item.key(), item.value(), Child(path, item.key()), o.fields, ctx);
            } else {
                for (const auto& item : entry.items()) {
                    if (item.key() == "object") continue;
                    if (!ParseProp(item.key(), item.value(), Child(path, item.key()), o.props, false, ctx))
                        ctx.Fail(Child(path, item.key()), "unknown key " + Quote(item.key()) +
                                                              Suggest(item.key(), OVERRIDE_PROP_KEYS) +
                                                              " (fields of a component need its \"type\")");
                }
            }
            node.overrides.push_back(std::move(o));
        }
    }

    void ParseFieldEntry(const TypeInfo& type, const std::string& key, const Json& value, const std::string& at,
                         std::vector<FieldValue>& out, const FileContext& ctx) {
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            std::vector<std::string> names;
            for (const FieldInfo& f : type.fields) names.push_back(f.name);
            std::string hint = Suggest(key, names);
            if (hint.empty()) hint = names.empty() ? "; it has no fields" : "; its fields are " + Join(names);
            ctx.Fail(at, "unknown field " + Quote(key) + " of " + type.name + hint);
            return;
        }
        FieldValue fv;
        fv.field = field;
        if (ParseValue(*field->type, value, at, fv.value, ctx)) out.push_back(std::move(fv));
    }

    // --- parsing values ---

    static bool ReadNumbers(const Json& j, std::size_t count, Vec4& out) {
        if (!j.is_array() || j.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!j[i].is_number()) return false;
            const double d = j[i].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
            out[static_cast<int>(i)] = static_cast<float>(d);
        }
        return true;
    }

    static bool ReadHexColor(const std::string& s, Vec4& out) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        out.w = 1.0f;
        for (std::size_t i = 1, channel = 0; i < s.size(); i += 2, ++channel) {
            int byte = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[k])));
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (digit < 0) return false;
                byte = byte * 16 + digit;
            }
            out[static_cast<int>(channel)] = static_cast<float>(byte) / 255.0f;
        }
        return true;
    }

    std::string TypeName(std::type_index type) const {
        if (const TypeInfo* t = registry.FindType(type)) return t->name;
        return CodeName(type);
    }

    // Converts one JSON value to the field's type; false when it cannot (the fault is reported).
    // A list or a record keeps its good parts, so that limits see the right sizes.
    bool ParseValue(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
        out.type = &type;
        out.jsonPath = at;
        switch (type.kind) {
            case ValueKind::Bool:
                if (!j.is_boolean()) return Expected(at, "true or false", j, ctx);
                out.b = j.get<bool>();
                return true;
            case ValueKind::Int:
                if (!j.is_number_integer()) return Expected(at, "an integer", j, ctx);
                if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                           : (j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX))
                    return Expected(at, "an integer from -2147483648 to 2147483647", j, ctx);
                out.i = j.get<std::int64_t>();
                return true;
            case ValueKind::Float: {
                const double d = j.is_number() ? j.get<double>() : 0.0;
                if (!j.is_number() || !std::isfinite(d) || std::fabs(d) > FLT_MAX)
                    return Expected(at, "a number", j, ctx);
                out.f = static_cast<float>(d);
                return true;
            }
            case ValueKind::String:
                if (!j.is_string()) return Expected(at, "a string", j, ctx);
                out.s = j.get<std::string>();
                return true;
            case ValueKind::Vec2:
                if (!ReadNumbers(j, 2, out.v)) return Expected(at, "[x, y] (two numbers)", j, ctx);
                return true;
            case ValueKind::Vec3:
                if (!ReadNumbers(j, 3, out.v)) return Expected(at, "[x, y, z] (three numbers)", j, ctx);
                return true;
            case ValueKind::Color: return ParseColor(j, at, out, ctx);
            case ValueKind::Enum: return ParseEnum(type, j, at, out, ctx);
            case ValueKind::ObjectRef:
                if (j.is_null()) return true;
                if (!j.is_string()) return Expected(at, "a path of names (\"Zone 1/Site A\") or null", j, ctx);
                out.refSet = true;
                out.refPath = j.get<std::string>();
                return true;
            case ValueKind::ComponentRef: return ParseComponentRef(type, j, at, out, ctx);
            case ValueKind::Template:
                if (j.is_null()) return true;
                if (!j.is_string()) return Expected(at, "a template path under data/ or null", j, ctx);
                out.tmpl = LoadTemplateRef(j.get<std::string>(), at, ctx);
                if (!out.tmpl) return false;
                if (IsInnermostLoading(*out.tmpl)) {
                    out.selfTmpl = out.tmpl;
                    out.tmpl.reset();
                }
                return true;
            case ValueKind::List:
                if (!j.is_array()) return Expected(at, "a list", j, ctx);
                out.items.resize(j.size());
                for (std::size_t i = 0; i < j.size(); ++i) {
                    if (!ParseValue(*type.element, j[i], Child(at, i), out.items[i], ctx)) {
                        out.items[i] = Value{};  // the element keeps its default value
                        out.items[i].type = type.element;
                        out.items[i].jsonPath = Child(at, i);
                        ResetToDefault(out.items[i]);
                    }
                }
                return true;
            case ValueKind::Record: {
                out.record = registry.FindType(type.type);
                if (!out.record) {
                    ctx.Fail(at, "the record type " + CodeName(type.type) + " is not registered (a fault in the code)");
                    return false;
                }
                if (!j.is_object()) return Expected(at, "an object with the fields of " + out.record->name, j, ctx);
                for (const auto& item : j.items())
                    ParseFieldEntry(*out.record, item.key(), item.value(), Child(at, item.key()), out.fields, ctx);
                return true;
            }
        }
        return false;
    }

    // A list element that failed: a record is written as a default record, anything else as is.
    void ResetToDefault(Value& v) const {
        if (v.type->kind == ValueKind::Record) v.record = registry.FindType(v.type->type);
    }

    static bool Expected(const std::string& at, const std::string& what, const Json& got, const FileContext& ctx) {
        ctx.Fail(at, "expected " + what + ", got " + Kind(got));
        return false;
    }

    bool ParseColor(const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
        static const std::string EXPECTED =
            "a colour: [r, g, b] or [r, g, b, a] with channels from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";
        if (j.is_string()) {
            if (!ReadHexColor(j.get<std::string>(), out.v)) return Expected(at, EXPECTED, j, ctx);
            return true;
        }
        out.v.w = 1.0f;
        if (!ReadNumbers(j, j.is_array() && j.size() == 4 ? 4 : 3, out.v)) return Expected(at, EXPECTED, j, ctx);
        for (int c = 0; c < 4; ++c)
            if (out.v[c] < 0.0f || out.v[c] > 1.0f) return Expected(at, EXPECTED, j, ctx);
        return true;
    }

    bool ParseEnum(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
        const EnumInfo* info = registry.FindEnum(type.type);
        if (!info) {
            ctx.Fail(at, "the enum type " + CodeName(type.type) + " is not registered (a fault in the code)");
            return false;
        }
        std::vector<std::string> names;
        for (const auto& [name, raw] : info->values) names.push_back(name);
        if (!j.is_string()) return Expected(at, "one of " + Join(names), j, ctx);
        const std::string text = j.get<std::string>();
        for (const auto& [name, raw] : info->values)
            if (name == text) {
                out.i = raw;
                return true;
            }
        std::string hint = Suggest(text, names);
        if (hint.empty()) hint = "; expected one of " + Join(names);
        ctx.Fail(at, "unknown " + info->name + " value " + Quote(text) + hint);
        return false;
    }

    bool ParseComponentRef(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
        const std::string expected =
            "a path of names, {\"object\": path, \"type\": component type} or null for a " + TypeName(type.type);
        if (j.is_null()) return true;
        if (j.is_string()) {
            out.refSet = true;
            out.refPath = j.get<std::string>();
            return true;
        }
        if (!j.is_object()) return Expected(at, expected, j, ctx);
        bool ok = true;
        for (const auto& item : j.items()) {
            const std::string key = item.key();
            if ((key != "object" && key != "type") || !item.value().is_string()) {
                ctx.Fail(Child(at, key), key == "object" || key == "type"
                                             ? "expected a string, got " + Kind(item.value())
                                             : "unknown key " + Quote(key) + " of a reference; expected \"object\" and \"type\"");
                ok = false;
            }
        }
        if (!j.contains("object")) {
            ctx.Fail(at, "a reference needs its \"object\"");
            ok = false;
        }
        if (!ok) return false;
        out.refSet = true;
        out.refPath = j["object"].get<std::string>();
        if (j.contains("type")) out.refType = j["type"].get<std::string>();
        return true;
    }

    // --- checking a whole file ---

    static void Index(ParsedNode& node, int& next) {
        node.index = next;
        if (node.tmpl && !node.tmpl->parsed.roots.empty()) {
            next += node.tmpl->parsed.expandedCount;
            node.firstOwnComponent = node.tmpl->parsed.roots.front().componentCount;
        } else {
            next += 1;
            node.firstOwnComponent = 0;
        }
        node.componentCount = node.firstOwnComponent + static_cast<int>(node.components.size());
        for (ParsedNode& child : node.children) Index(child, next);
    }

    // After parsing: number the built tree, then fill a detached copy of it to resolve the
    // file's references and run the limits of its own values.
    void FinishFile(ParsedFile& parsed, const FileContext& ctx) {
        int next = 0;
        for (ParsedNode& root : parsed.roots) Index(root, next);
        parsed.expandedCount = next;

        ShadowTarget target(ShadowScene());
        BuildTable table;
        for (const ParsedNode& root : parsed.roots) Create(root, nullptr, -1, table, target);
        for (ParsedNode& root : parsed.roots) Resolve(root, table, ctx);

        ApplyContext apply(table);
        apply.check = true;
        for (const ParsedNode& root : parsed.roots) Apply(root, 0, true, apply);
        for (const auto& [path, message] : apply.recordIssues) ctx.Fail(path, message);
        for (const auto& own : apply.ownComponents)
            for (const auto& [path, message] : RunLimits(*own.type, own.type->ownerOf(own.component)))
                ctx.Fail(own.jsonPath + path, message);
        // An override reports the faults its values brought; the template's own are its file's.
        for (const auto& o : apply.overridden)
            for (const auto& issue : RunLimits(*o.type, o.type->ownerOf(o.component)))
                if (std::find(o.before.begin(), o.before.end(), issue) == o.before.end())
                    ctx.Fail(o.jsonPath + issue.first, issue.second);
    }

    void Resolve(ParsedNode& node, const BuildTable& table, const FileContext& ctx) {
        for (ParsedComponent& c : node.components) ResolveFields(c.fields, table, ctx);
        if (node.tmpl && !node.tmpl->parsed.roots.empty())
            for (ParsedOverride& o : node.overrides) {
                ResolveOverride(o, node, table, ctx);
                ResolveFields(o.fields, table, ctx);
            }
        for (ParsedNode& child : node.children) Resolve(child, table, ctx);
    }

    void ResolveFields(std::vector<FieldValue>& fields, const BuildTable& table, const FileContext& ctx) {
        for (FieldValue& fv : fields) ResolveValue(fv.value, table, ctx);
    }

    void ResolveValue(Value& v, const BuildTable& table, const FileContext& ctx) {
        if (!v.type) return;
        switch (v.type->kind) {
            case ValueKind::ObjectRef:
            case ValueKind::ComponentRef:
                if (v.refSet) ResolveRef(v, table, ctx);
                break;
            case ValueKind::List:
                for (Value& item : v.items) ResolveValue(item, table, ctx);
                break;
            case ValueKind::Record: ResolveFields(v.fields, table, ctx); break;
            default: break;
        }
    }

    // Walks a path of names from `from` (-1: the file's top level) among objects below `limit`.
    // Returns the object's index, or -1 (reported unless the path runs into an unreadable template).
    int FindPath(const std::string& path, int from, int limit, const BuildTable& table, const std::string& at,
                 const FileContext& ctx) {
        const std::vector<std::string> names = Split(path);
        if (std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); })) {
            ctx.Fail(at, "expected a path of names separated by '/', got " + Quote(path));
            return -1;
        }
        int node = from;
        std::string walked;
        for (const std::string& name : names) {
            if (node >= 0 && table.broken[node]) return -1;
            const std::vector<int>& candidates = node < 0 ? table.roots : table.children[node];
            std::vector<int> matches;
            std::vector<std::string> present;
            for (const int c : candidates) {
                if (c >= limit) continue;
                present.push_back(table.objects[c]->Name());
                if (table.objects[c]->Name() == name) matches.push_back(c);
            }
            const std::string here = walked.empty() ? name : walked + "/" + name;
            if (matches.empty()) {
                const std::string where = walked.empty() ? (from < 0 ? "at the top of this file" : "in the copy")
                                                         : "under " + Quote(walked);
                ctx.Fail(at, "no object " + Quote(name) + " " + where + " (reference " + Quote(path) + ")" +
                                 Suggest(name, present));
                return -1;
            }
            if (matches.size() > 1) {
                ctx.Fail(at, Quote(here) + " names " + std::to_string(matches.size()) +
                                 " objects; a reference needs unique names");
                return -1;
            }
            node = matches.front();
            walked = here;
        }
        return node;
    }

    void ResolveRef(Value& v, const BuildTable& table, const FileContext& ctx) {
        const int node = FindPath(v.refPath, -1, static_cast<int>(table.objects.size()), table, v.jsonPath, ctx);
        if (node < 0) return;
        if (v.type->kind == ValueKind::ObjectRef) {
            v.refNode = node;
            return;
        }
        if (table.broken[node]) return;  // its template could not be read: reported with it
        const auto& components = table.components[node];
        const auto& types = table.types[node];
        const std::string wanted = TypeName(v.type->type);
        if (!v.refType.empty()) {
            const TypeInfo* named = registry.FindComponent(v.refType);
            if (!named) {
                ctx.Fail(Child(v.jsonPath, "type"), "unknown component type " + Quote(v.refType) +
                                                         Suggest(v.refType, registry.ComponentNames()));
                return;
            }
            for (std::size_t k = 0; k < types.size(); ++k) {
                if (types[k] != named) continue;
                if (!v.type->accepts(components[k])) {
                    ctx.Fail(v.jsonPath, "a " + named->name + " cannot stand for a " + wanted + " (reference " +
                                             Quote(v.refPath) + ")");
                    return;
                }
                v.refNode = node;
                v.refComponent = static_cast<int>(k);
                return;
            }
            ctx.Fail(v.jsonPath, Quote(v.refPath) + " has no " + named->name + " component");
            return;
        }
        for (std::size_t k = 0; k < components.size(); ++k)
            if (v.type->accepts(components[k])) {
                v.refNode = node;
                v.refComponent = static_cast<int>(k);
                return;
            }
        std::vector<std::string> present;
        for (const TypeInfo* t : types) present.push_back(t->name);
        ctx.Fail(v.jsonPath, Quote(v.refPath) + " has no " + wanted + " component" +
                                 (present.empty() ? "" : " (it has " + Join(present) + ")"));
    }

    void ResolveOverride(ParsedOverride& o, const ParsedNode& instance, const BuildTable& table, const FileContext& ctx) {
        const int root = instance.index;
        const int limit = root + instance.tmpl->parsed.expandedCount;
        int node = root;
        if (!o.objectPath.empty()) node = FindPath(o.objectPath, root, limit, table, Child(o.jsonPath, "object"), ctx);
        if (node < 0) return;
        if (!o.type) {
            o.node = node - root;
            return;
        }
        // Only what the template built: the instance's own components take their values directly.
        const int count = node == root ? instance.firstOwnComponent : static_cast<int>(table.types[node].size());
        for (int k = 0; k < count; ++k)
            if (table.types[node][k] == o.type) {
                o.node = node - root;
                o.component = k;
                return;
            }
        ctx.Fail(Child(o.jsonPath, "type"), (o.objectPath.empty() ? std::string("the copy's root") : Quote(o.objectPath)) +
                                                " has no " + o.type->name + " component in the template");
    }

    // --- top-level files ---

    struct TopLevel {
        fs::path canonical;
        fs::path root;
    };

    std::optional<TopLevel> Open(const fs::path& file, std::vector<DataFault>& out) {
        std::error_code ec;
        const fs::path canonical = fs::canonical(file, ec);
        if (ec || !fs::is_regular_file(canonical, ec)) {
            out.push_back({file.generic_string(), "", "no such file"});
            return std::nullopt;
        }
        return TopLevel{canonical, FindDataRoot(canonical)};
    }

    // Parses and checks a scene file; false when it is no scene at all.
    bool ParseScene(const Json& json, ParsedFile& parsed, const FileContext& ctx) {
        if (!json.is_object() || !json.contains("objects")) {
            ctx.Fail("", "expected a scene: {\"objects\": [...]}");
            return false;
        }
        for (const auto& item : json.items()) {
            if (item.key() == "objects") continue;
            ctx.Fail(Child("", item.key()), "unknown key " + Quote(item.key()) + " of a scene; it holds \"objects\"");
        }
        const Json& list = json["objects"];
        if (!list.is_array()) {
            ctx.Fail("/objects", "expected a list of objects, got " + Kind(list));
        } else {
            parsed.roots.resize(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) ParseObject(list[i], Child("/objects", i), parsed.roots[i], ctx);
        }
        FinishFile(parsed, ctx);
        return true;
    }

    // Faults of the templates reached from `start`, each file once.
    static void CollectTemplateFaults(const std::vector<const DataTemplate*>& start, std::vector<DataFault>& out) {
        std::unordered_set<const DataTemplate*> seen;
        std::vector<const DataTemplate*> stack(start.rbegin(), start.rend());
        while (!stack.empty()) {
            const DataTemplate* t = stack.back();
            stack.pop_back();
            if (!t || !seen.insert(t).second) continue;
            out.insert(out.end(), t->ownFaults.begin(), t->ownFaults.end());
            for (auto it = t->reaches.rbegin(); it != t->reaches.rend(); ++it) stack.push_back(*it);
        }
    }
};

DataLoader::DataLoader(const TypeRegistry& registry) : impl(std::make_unique<Impl>(registry)) {}

DataLoader::~DataLoader() = default;

std::vector<DataFault> DataLoader::LoadScene(const fs::path& file, Scene& scene) {
    std::vector<DataFault> faults;
    const auto top = impl->Open(file, faults);
    if (!top) return faults;
    std::vector<DataFault> own;
    std::vector<const DataTemplate*> reaches;
    const Impl::FileContext ctx{Display(top->canonical), top->root, &own, &reaches, impl.get()};
    if (impl->scenes.insert(top->canonical.string()).second) ++impl->files;
    const auto json = impl->ReadJson(top->canonical, ctx);
    ParsedFile parsed;
    if (json) impl->ParseScene(*json, parsed, ctx);
    faults = own;
    Impl::CollectTemplateFaults(reaches, faults);
    if (!faults.empty() || !json) return faults;

    Scene::Construction construction(scene);
    SceneTarget target(scene);
    BuildTable table;
    for (const ParsedNode& root : parsed.roots) Create(root, nullptr, -1, table, target);
    ApplyContext apply(table);
    for (const ParsedNode& root : parsed.roots) Apply(root, 0, false, apply);
    return faults;
}

std::vector<DataFault> DataLoader::LoadScene(const fs::path& file, Scene& scene, const TypeRegistry& registry) {
    DataLoader loader(registry);
    return loader.LoadScene(file, scene);
}

TemplateRef DataLoader::LoadTemplate(const fs::path& file, std::vector<DataFault>& faults) {
    const auto top = impl->Open(file, faults);
    if (!top) return nullptr;
    const auto t = impl->LoadTemplateFile(top->canonical, top->root);
    Impl::CollectTemplateFaults({t.get()}, faults);
    if (t->parsed.roots.empty()) return nullptr;
    return t;
}

TemplateRef DataLoader::LoadTemplate(const fs::path& file, const fs::path& dataFolder, std::vector<DataFault>& faults) {
    auto top = impl->Open(file, faults);
    if (!top) return nullptr;
    std::error_code ec;
    const fs::path root = fs::canonical(dataFolder, ec);
    if (ec || !Inside(top->canonical, root)) {
        faults.push_back({Display(top->canonical), "", "the file lies outside the data folder " + dataFolder.generic_string()});
        return nullptr;
    }
    top->root = root;
    const auto t = impl->LoadTemplateFile(top->canonical, top->root);
    Impl::CollectTemplateFaults({t.get()}, faults);
    if (t->parsed.roots.empty()) return nullptr;
    return t;
}

TemplateRef DataLoader::Reload(const fs::path& file, const fs::path& dataFolder, const TypeRegistry& registry,
                               std::vector<DataFault>& faults) {
    DataLoader loader(registry);
    return loader.LoadTemplate(file, dataFolder, faults);
}

std::vector<DataFault> DataLoader::Check(const fs::path& file) {
    std::vector<DataFault> faults;
    const auto top = impl->Open(file, faults);
    if (!top) return faults;
    const std::string key = top->canonical.string();
    if (impl->templates.count(key) || impl->scenes.count(key)) return faults;

    // A first read tells a scene from a template; a template is then loaded as any other.
    std::vector<DataFault> readFaults;
    std::vector<const DataTemplate*> reaches;
    const Impl::FileContext ctx{Display(top->canonical), top->root, &readFaults, &reaches, impl.get()};
    const auto json = impl->ReadJson(top->canonical, ctx);
    impl->callFaults = &faults;
    if (!json || (json->is_object() && json->contains("objects"))) {
        impl->scenes.insert(key);
        ++impl->files;
        faults.insert(faults.end(), readFaults.begin(), readFaults.end());
        const Impl::FileContext sceneCtx{ctx.display, ctx.root, nullptr, &reaches, impl.get()};
        ParsedFile parsed;
        if (json) impl->ParseScene(*json, parsed, sceneCtx);
    } else {
        impl->LoadTemplateFile(top->canonical, top->root);
    }
    impl->callFaults = nullptr;

    // One file's lines together, files in the order their first fault came.
    std::vector<DataFault> grouped;
    std::vector<std::string> order;
    for (const DataFault& f : faults)
        if (std::find(order.begin(), order.end(), f.file) == order.end()) order.push_back(f.file);
    for (const std::string& name : order)
        for (const DataFault& f : faults)
            if (f.file == name) grouped.push_back(f);
    return grouped;
}

std::size_t DataLoader::FilesChecked() const { return impl->files; }

std::size_t DataLoader::ObjectsChecked() const { return impl->objects; }

}  // namespace Platform
