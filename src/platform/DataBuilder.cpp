/*
 * Turns a parsed file into objects in two passes over its tree. Create makes the objects and
 * components depth first and lists them in a BuildTable; Apply then writes the component fields,
 * so that a value can refer to an object made later. Both passes rest on one numbering: an
 * object's place in the table is the start of its file there plus the node's index.
 * DataTemplate::Build and BuildFile run the passes on a live scene and expect CheckFile to have
 * run on the parsed file before. CheckFile runs them on detached objects and then collects what
 * the limits report.
 */
#include "platform/DataBuilder.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/DataLimits.h"
#include "platform/DataResolver.h"
#include "platform/DataValues.h"

namespace Platform::DataLoading {

namespace {

constexpr const char* DEFAULT_NAME = "Object";

// Create is written against this interface, so the check walks the tree in the same order and with
// the same numbering as a real build.
class BuildTarget {
public:
    virtual ~BuildTarget() = default;
    /// A new object that will hold `components` components and `children` children.
    virtual SceneObject* CreateObject(const std::string& name, SceneObject* parent, std::size_t components,
                                      std::size_t children) = 0;
    virtual Component* AddComponent(SceneObject& object, const TypeInfo& type, bool enabled) = 0;
    virtual void ApplyProps(SceneObject& object, const ObjectProps& props) = 0;
};

class SceneTarget final : public BuildTarget {
public:
    explicit SceneTarget(Scene& scene) : scene(scene) {}
    SceneObject* CreateObject(const std::string& name, SceneObject* parent, std::size_t components,
                              std::size_t children) override {
        SceneObject* object = scene.CreateObject(name, parent);
        object->Reserve(components, children);
        return object;
    }
    Component* AddComponent(SceneObject& object, const TypeInfo& type, bool enabled) override {
        Component* c = type.add(object);
        if (!enabled) c->SetEnabled(false);
        return c;
    }
    // A property is written only when given. Create calls this for a template's root and again for
    // the node placing it: a template with a tag and a layer, placed with a new tag alone, keeps
    // its layer.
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
    SceneObject* CreateObject(const std::string& name, SceneObject*, std::size_t, std::size_t) override {
        objects.push_back(std::make_unique<SceneObject>(owner, name));
        return objects.back().get();
    }
    // The component is not attached to the object, so the lists Create keeps in the table are what
    // ties the two together here.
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

// Creates the tree of `node`. A placed template's root is the node's object: its components and
// children come first, then the node's own; `moreComponents` and `moreChildren` count what the
// placing nodes above add, so that the object's lists are made once at their full size.
void Create(const ParsedNode& node, SceneObject* parent, int parentIndex, BuildTable& table, BuildTarget& target,
            std::size_t moreComponents = 0, std::size_t moreChildren = 0) {
    // Taken before the recursion below, which puts the placed template's root at this very place.
    // With a template of three objects placed at 5, its objects take 5, 6 and 7 and the node's own
    // first child gets 8.
    const int index = static_cast<int>(table.objects.size());
    static const std::string defaultName = DEFAULT_NAME;
    const bool placed = node.tmpl && node.tmpl->Usable();
    // A node with two components placing a template whose root has three passes 2 down; the
    // template's root adds its 3 and the object is made with room for 5.
    moreComponents += node.components.size();
    moreChildren += node.children.size();
    if (placed) {
        Create(node.tmpl->parsed.roots.front(), parent, parentIndex, table, target, moreComponents, moreChildren);
    } else {
        table.objects.push_back(
            target.CreateObject(node.props.name ? *node.props.name : defaultName, parent, moreComponents, moreChildren));
        if (table.keepShape) {
            table.components.emplace_back();
            table.children.emplace_back();
            table.types.emplace_back();
            // A node with a usable template never gets here, so isInstance marks an instance whose
            // template could not be used.
            table.broken.push_back(node.isInstance);
            if (parentIndex >= 0) table.children[parentIndex].push_back(index);
            else table.roots.push_back(index);
        }
    }
    // This refers to the object, not to the table's slot, so it stays valid while the children
    // below make the table grow.
    SceneObject& object = *table.objects[index];
    if (placed && node.props.name) object.SetName(*node.props.name);  // the placing object names it
    target.ApplyProps(object, node.props);
    // Overrides without a type set properties of objects inside the template, so they must wait
    // until the recursion has made those. o.node counts from the template's root: 2 in an instance
    // at 5 means the object at 7. A negative node is skipped; overrides with a type are left to
    // ApplyOverride.
    for (const ParsedOverride& o : node.overrides)
        if (!o.type && o.node >= 0)
            if (SceneObject* inner = table.ObjectAt(index + o.node)) target.ApplyProps(*inner, o.props);
    for (const ParsedComponent& c : node.components) {
        Component* added = target.AddComponent(object, *c.type, c.enabled);
        if (table.keepShape) {
            table.components[index].push_back(added);
            table.types[index].push_back(c.type);
        }
    }
    for (const ParsedNode& child : node.children) Create(child, &object, index, table, target);
}

// Writing the values, and in a check what the limits must then see.
struct ApplyContext : WriteContext {
    using WriteContext::WriteContext;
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
        // What the limits said before the file's first override of this component was written;
        // CheckFile subtracts it from what they say afterwards.
        IssueItems before;
    };
    std::vector<Overridden> overridden;
    std::unordered_set<const Component*> overriddenSeen;
};

void ApplyOverride(const ParsedOverride& o, int instance, int scopeBase, bool own, ApplyContext& ctx) {
    if (!o.type || o.node < 0) return;
    Component* c = ctx.table.ComponentAt(instance + o.node, o.component);
    if (!c) return;
    // The snapshot must come before WriteFields. Only the first override of a component takes one,
    // since by a second the component already holds values of this file; faults from any of them
    // are then reported at the first one's path.
    if (own && ctx.check && ctx.overriddenSeen.insert(c).second)
        ctx.overridden.push_back({c, o.type, o.jsonPath, RunLimits(*o.type, o.type->ownerOf(c))});
    WriteFields(o.fields, o.type->ownerOf(c), scopeBase, own, ctx);
}

// Sets every field of the tree built from `node`; `scopeBase` is where the node's file starts in
// the table, since the file's references count from there. `own`: the values belong to the file
// being checked (a placed template's values were checked with the template).
void Apply(const ParsedNode& node, int scopeBase, bool own, ApplyContext& ctx) {
    // Places within a file start at 0, so a template placed at 5 is applied with scopeBase 5 and
    // its node 2 is the object at 7. Override values are written with the placing file's scopeBase
    // instead, because their references count from that file.
    const int index = scopeBase + node.index;
    if (node.tmpl && node.tmpl->Usable()) {
        Apply(node.tmpl->parsed.roots.front(), index, false, ctx);
        for (const ParsedOverride& o : node.overrides) ApplyOverride(o, index, scopeBase, own, ctx);
    }
    for (std::size_t k = 0; k < node.components.size(); ++k) {
        const ParsedComponent& parsed = node.components[k];
        // The template's components come first in the object's list. With firstOwnComponent 3, the
        // node's second component (k = 1) is looked up at 4.
        Component* c = ctx.table.ComponentAt(index, node.firstOwnComponent + static_cast<int>(k));
        if (!c) continue;
        WriteFields(parsed.fields, parsed.type->ownerOf(c), scopeBase, own, ctx);
        if (own && ctx.check) ctx.ownComponents.push_back({c, parsed.type, parsed.jsonPath});
    }
    for (const ParsedNode& child : node.children) Apply(child, scopeBase, own, ctx);
}

// Stays within the file's own nodes and does not enter node.tmpl, whose values go through
// CheckFile with the template's own file.
void PrebuildValues(ParsedNode& node) {
    for (ParsedComponent& c : node.components)
        for (FieldValue& fv : c.fields) Prebuild(fv.value);
    for (ParsedOverride& o : node.overrides)
        for (FieldValue& fv : o.fields) Prebuild(fv.value);
    for (ParsedNode& child : node.children) PrebuildValues(child);
}

void PrebuildValues(ParsedFile& parsed) {
    for (ParsedNode& root : parsed.roots) PrebuildValues(root);
}

}  // namespace

SceneObject* DataTemplate::Build(Scene& scene, SceneObject* parent) const {
    // A template still being read is not complete, so it cannot be built from inside its own
    // loading; the caller gets null.
    if (!complete || !Usable()) return nullptr;
    // Our own construction as well, so that a direct call still wakes nothing half-set.
    Scene::Construction construction(scene);
    SceneTarget target(scene);
    BuildTable table;
    table.keepShape = false;
    table.objects.reserve(static_cast<std::size_t>(parsed.expandedCount));
    Create(parsed.roots.front(), parent, -1, table, target);
    ApplyContext ctx(table);
    Apply(parsed.roots.front(), 0, false, ctx);
    return table.ObjectAt(0);
}

void BuildFile(const ParsedFile& parsed, Scene& scene) {
    Scene::Construction construction(scene);
    SceneTarget target(scene);
    BuildTable table;
    table.keepShape = false;
    table.objects.reserve(static_cast<std::size_t>(parsed.expandedCount));
    // All roots are created before the first is applied, so the first root may refer to objects
    // under the last. Indices run on through the roots, which is why Apply starts each of them at
    // 0.
    for (const ParsedNode& root : parsed.roots) Create(root, nullptr, -1, table, target);
    ApplyContext apply(table);
    for (const ParsedNode& root : parsed.roots) Apply(root, 0, false, apply);
}

void CheckFile(ParsedFile& parsed, Scene& shadowOwner, const TypeRegistry& registry, const FileContext& ctx) {
    // Comes first: it refuses an oversized tree before a single object is made, and Apply needs
    // the indices.
    if (const auto at = IndexFile(parsed)) {
        ctx.Fail(*at, "with its templates placed the file builds more than " + std::to_string(DataLimits::MAX_OBJECTS) +
                         " objects");
        return;
    }

    // Owns the detached objects and components. The table and the apply context hold bare pointers
    // to them, so the target is declared first and destroyed last.
    ShadowTarget target(shadowOwner);
    BuildTable table;
    for (const ParsedNode& root : parsed.roots) Create(root, nullptr, -1, table, target);
    ResolveFile(parsed, table, registry, ctx);

    PrebuildValues(parsed);
    ApplyContext apply(table);
    apply.check = true;
    for (const ParsedNode& root : parsed.roots) Apply(root, 0, true, apply);
    for (const auto& [path, message] : apply.recordIssues) ctx.Fail(path, message);
    for (const auto& own : apply.ownComponents)
        for (const auto& [path, message] : RunLimits(*own.type, own.type->ownerOf(own.component)))
            ctx.Fail(own.jsonPath + path, message);
    // An override reports the faults its values brought; the template's own are its file's.
    for (auto& o : apply.overridden) {
        // Sorted for the binary search below. An issue counts as old only if both path and message
        // are the same, so an override that turns one fault of a field into another is still
        // reported.
        std::sort(o.before.begin(), o.before.end());
        for (const auto& issue : RunLimits(*o.type, o.type->ownerOf(o.component)))
            if (!std::binary_search(o.before.begin(), o.before.end(), issue)) ctx.Fail(o.jsonPath + issue.first, issue.second);
    }
}

}  // namespace Platform::DataLoading
