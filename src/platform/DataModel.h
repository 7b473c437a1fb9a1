#pragma once
// The loader's inside (see DataLoader.h for the outside): the parsed form of a data file, the
// table a build fills, and where a file's faults go. The loader works in four steps, one file each:
//   DataReader   - a file's bytes to JSON, with the limits on size and shape (DataReader.cpp)
//   DataParser   - JSON to the parsed form: objects, components, overrides (DataParser.cpp)
//   DataResolver - numbers the built tree, resolves references and overrides (DataResolver.cpp)
//   DataBuilder  - builds objects into a scene, or into a detached copy to run limits (DataBuilder.cpp)
// The field kinds (bool ... record) are known in one place only, DataValues.cpp: how each is read
// from JSON, which of its parts are references, how it is written into a component.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DataLoader.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Platform::DataLoading {

using Json = nlohmann::ordered_json;

// Where the faults of the file being read go, and what it reaches.
struct FileContext {
    std::string display;  // the file as people see it
    std::filesystem::path root;  // the data folder
    std::vector<DataFault>* own = nullptr;  // the file's own list (kept with a template)
    std::vector<DataFault>* const* also = nullptr;  // the current call's list, when it wants every line
    std::vector<const class DataTemplate*>* reaches = nullptr;  // templates it places or names
    /// Reports a fault; past DataLimits::MAX_FAULTS_SHOWN of this file, counts it only.
    void Fail(const std::string& jsonPath, std::string message) const;
    /// Once the file is done: the line that counts the faults not shown, if any.
    void Finish() const;
    /// True once no more of this file's faults are shown: work that only words a message (a
    /// suggestion among a file's objects) is skipped, so that many faults cost linear time.
    bool Muted() const;
    void Add(DataFault fault) const;  // to the lists, uncounted
    mutable std::size_t failed = 0;   // faults of this file so far
};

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
    // A fixed list or record (no reference or template inside, every field of its records given),
    // built once as a value of its type when its file is checked: a build copies it whole.
    std::shared_ptr<const void> built;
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
    int expandedCount = 0;  // objects the file builds, templates expanded
    bool tooLarge = false;  // it builds more than DataLimits::MAX_OBJECTS: checked no further
};

// A template file in its parsed and checked form.
class DataTemplate final : public ObjectTemplate {
public:
    explicit DataTemplate(std::string source) : source(std::move(source)) {}
    SceneObject* Build(Scene& scene, SceneObject* parent) const override;
    const std::string& Source() const override { return source; }
    /// True when the template was read and can be placed.
    bool Usable() const { return !parsed.roots.empty() && !parsed.tooLarge; }

    ParsedFile parsed;
    bool complete = false;
    std::vector<DataFault> ownFaults;
    std::vector<const DataTemplate*> reaches;  // templates it places or names; kept alive by `parsed`

private:
    std::string source;
};

// The objects and components a build made, by their index in the file's tree.
struct BuildTable {
    // The shape below (children, roots, components, types, broken) is for resolving references
    // in a check, whose detached objects hold no components; a build for the game only lists
    // the objects, and their components are the objects' own, in the order they were added.
    bool keepShape = true;
    std::vector<SceneObject*> objects;
    std::vector<std::vector<int>> children;
    std::vector<int> roots;
    std::vector<std::vector<Component*>> components;
    std::vector<std::vector<const TypeInfo*>> types;
    std::vector<bool> broken;  // an instance whose template could not be read

    SceneObject* ObjectAt(int index) const {
        return index >= 0 && index < static_cast<int>(objects.size()) ? objects[index] : nullptr;
    }
    Component* ComponentAt(int index, int component) const {
        if (!keepShape) {
            const SceneObject* object = ObjectAt(index);
            if (!object) return nullptr;
            const auto& list = object->Components();
            return component >= 0 && component < static_cast<int>(list.size()) ? list[component].get() : nullptr;
        }
        if (index < 0 || index >= static_cast<int>(components.size())) return nullptr;
        const auto& list = components[index];
        return component >= 0 && component < static_cast<int>(list.size()) ? list[component] : nullptr;
    }
};

// What the parser asks of the loader when a file names another file.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    /// An object placing the template at `value` (a path under data/): the template must be
    /// complete, so one that places itself is refused. Null when it cannot be placed (reported).
    virtual std::shared_ptr<const DataTemplate> Place(const Json& value, const std::string& at, const FileContext& ctx) = 0;
    /// A TemplateRef field naming `text`: the game instantiates it later, so the file being read
    /// may name itself (`self` is then set). Null when it cannot be read (reported).
    virtual TemplateRef Name(const std::string& text, const std::string& at, const FileContext& ctx, bool& self) = 0;
};

}  // namespace Platform::DataLoading
