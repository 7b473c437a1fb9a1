/*
 * Gives the objects of a parsed file their numbers, then turns the names in its references and
 * overrides into such numbers. IndexFile has to run first: through IndexNode it sets each node's
 * index and component counts and the file's expandedCount. ResolveFile then needs a table that
 * follows the same numbering, and a Resolver walks the tree again, looking names up in sorted
 * child lists. References get indexes counted from the start of the file, overrides indexes
 * counted from the root of their template copy. A name that cannot be resolved leaves the value's
 * target as it was.
 */
#include "platform/DataResolver.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/DataLimits.h"
#include "platform/DataText.h"
#include "platform/DataValues.h"

namespace Platform::DataLoading {

namespace {

// Both counts must be zero or more, since INT_MAX - b would itself overflow for a negative b. With
// a at INT_MAX - 1 and b at 5 the result is INT_MAX.
int SaturatingAdd(int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; }

// A node takes the next number, its template's objects follow, then the children written under it.
// With `next` at 5 and a template of 4 objects, the node is 5 and stands for the template's root,
// the copy fills 5 to 8, and the first child written under the node gets 9.
void IndexNode(ParsedNode& node, int& next, std::optional<std::string>& overflowAt) {
    node.index = next;
    if (node.tmpl && node.tmpl->Usable()) {
        next = SaturatingAdd(next, node.tmpl->parsed.expandedCount);
        // The template root's components come first in the copy, so the node's own start after
        // them. A usable template therefore needs a root and must have been through IndexFile
        // already, which sets that root's componentCount.
        node.firstOwnComponent = node.tmpl->parsed.roots.front().componentCount;
    } else {
        next = SaturatingAdd(next, 1);
        node.firstOwnComponent = 0;
    }
    node.componentCount = node.firstOwnComponent + static_cast<int>(node.components.size());
    // Exactly MAX_OBJECTS is still allowed. The first node to go over is kept, and numbering runs
    // on to the end, which is why the sum saturates.
    if (next > DataLimits::MAX_OBJECTS && !overflowAt) overflowAt = node.jsonPath;
    for (ParsedNode& child : node.children) IndexNode(child, next, overflowAt);
}

class Resolver {
public:
    Resolver(const BuildTable& table, const TypeRegistry& registry, const FileContext& ctx)
        : table(table), registry(registry), ctx(ctx) {
        // Each object's children sorted by name, so a step of a path is a binary search.
        byName.resize(table.objects.size() + 1);
        for (std::size_t n = 0; n < table.objects.size(); ++n) byName[n] = Sorted(table.children[n]);
        byName.back() = Sorted(table.roots);
    }

    // An override's fields can hold references too; those are looked up from the file's top level
    // like the others, not inside the copy.
    void Resolve(ParsedNode& node) {
        for (ParsedComponent& c : node.components) ResolveFields(c.fields);
        if (node.tmpl && node.tmpl->Usable())
            for (ParsedOverride& o : node.overrides) {
                ResolveOverride(o, node);
                ResolveFields(o.fields);
            }
        for (ParsedNode& child : node.children) Resolve(child);
    }

private:
    std::vector<int> Sorted(std::vector<int> list) const {
        // The names must not change while the Resolver lives, or the binary search in FindPath
        // would run on lists that are out of order.
        std::stable_sort(list.begin(), list.end(),
                         [&](int a, int b) { return table.objects[a]->Name() < table.objects[b]->Name(); });
        return list;
    }

    void ResolveFields(std::vector<FieldValue>& fields) {
        for (FieldValue& fv : fields) ForEachReference(fv.value, [this](Value& v) { ResolveRef(v); });
    }

    // Walks a path of names from `from` (-1: the file's top level) among objects below `limit`.
    // Returns the object's index, or -1 (reported unless the path runs into an unreadable template).
    int FindPath(const std::string& path, int from, int limit, const std::string& at) {
        const std::vector<std::string> names = Split(path);
        // Split yields an empty name for "", "/a", "a/" and "a//b", so all of these are refused
        // here.
        if (std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); })) {
            ctx.Fail(at, "expected a path of names separated by '/', got " + Quote(path));
            return -1;
        }
        int node = from;
        std::string walked;
        for (const std::string& name : names) {
            // The check comes before the step down, so a path may end at a broken object but not
            // pass through it.
            if (node >= 0 && table.broken[node]) return -1;
            const std::vector<int>& sorted = node < 0 ? byName.back() : byName[node];
            const auto range = std::equal_range(sorted.begin(), sorted.end(), name, NameOrder{table});
            std::vector<int> matches;
            // Two matches are enough to know that the name is not unique; the full count is taken
            // further down, for the message.
            for (auto it = range.first; it != range.second && matches.size() < 2; ++it)
                if (*it < limit) matches.push_back(*it);
            const std::string here = walked.empty() ? name : walked + "/" + name;
            if (matches.empty() && ctx.Muted()) {
                ctx.Fail(at, "");  // counted only
                return -1;
            }
            if (matches.empty()) {
                std::vector<std::string> present;
                for (const int c : node < 0 ? table.roots : table.children[node])
                    if (c < limit) present.push_back(table.objects[c]->Name());
                const std::string where = walked.empty() ? (from < 0 ? "at the top of this file" : "in the copy")
                                                         : "under " + Quote(walked);
                ctx.Fail(at, "no object " + Quote(name) + " " + where + " (reference " + Quote(path) + ")" +
                                 Suggest(name, present));
                return -1;
            }
            if (matches.size() > 1) {
                const auto count = std::count_if(range.first, range.second, [limit](int c) { return c < limit; });
                ctx.Fail(at, Quote(here) + " names " + std::to_string(count) + " objects; a reference needs unique names");
                return -1;
            }
            node = matches.front();
            walked = here;
        }
        return node;
    }

    // equal_range compares an index with a name in both directions, hence the two overloads. They
    // must order names as Sorted does, or the search would miss objects.
    struct NameOrder {
        const BuildTable& table;
        bool operator()(int a, const std::string& b) const { return table.objects[a]->Name() < b; }
        bool operator()(const std::string& a, int b) const { return a < table.objects[b]->Name(); }
    };

    // An object reference is done once the index is found; a component reference also needs a
    // position in that object's list. With a type written, the first component of exactly that
    // type is taken and must be accepted. Without one, the first accepted component wins, so their
    // order in the object decides.
    void ResolveRef(Value& v) {
        const int node = FindPath(v.refPath, -1, static_cast<int>(table.objects.size()), v.jsonPath);
        if (node < 0) return;
        if (v.type->kind == ValueKind::ObjectRef) {
            v.refNode = node;
            return;
        }
        if (table.broken[node]) return;  // its template could not be read: reported with it
        const auto& components = table.components[node];
        const auto& types = table.types[node];
        const std::string wanted = TypeName(registry, v.type->type);
        if (!v.refType.empty()) {
            const TypeInfo* named = registry.FindComponent(v.refType);
            if (!named) {
                ctx.Fail(Child(v.jsonPath, "type"),
                         "unknown component type " + Quote(v.refType) + Suggest(v.refType, registry.ComponentNames()));
                return;
            }
            for (std::size_t k = 0; k < types.size(); ++k) {
                if (types[k] != named) continue;
                if (!v.type->accepts(components[k])) {
                    ctx.Fail(v.jsonPath,
                             "a " + named->name + " cannot stand for a " + wanted + " (reference " + Quote(v.refPath) + ")");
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
        if (ctx.Muted()) return ctx.Fail(v.jsonPath, "");  // counted only
        std::vector<std::string> present;
        for (const TypeInfo* t : types) present.push_back(t->name);
        ctx.Fail(v.jsonPath, Quote(v.refPath) + " has no " + wanted + " component" +
                                 (present.empty() ? "" : " (it has " + Join(present) + ")"));
    }

    // Searches the copy from its root, with `limit` one past the template's last object. With the
    // root at 5 and 4 objects, `limit` is 9, so a child added by the instance itself, numbered 9
    // or more, is not found. An object found at 7 is stored as 2.
    void ResolveOverride(ParsedOverride& o, const ParsedNode& instance) {
        const int root = instance.index;
        const int limit = root + instance.tmpl->parsed.expandedCount;
        int node = root;
        if (!o.objectPath.empty()) node = FindPath(o.objectPath, root, limit, Child(o.jsonPath, "object"));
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

    const BuildTable& table;
    const TypeRegistry& registry;
    const FileContext& ctx;
    std::vector<std::vector<int>> byName;  // per object, then the top level last
};

}  // namespace

// `next` runs on from one root to the following one, so the count covers the whole file; a file
// without roots gets 0.
std::optional<std::string> IndexFile(ParsedFile& parsed) {
    int next = 0;
    std::optional<std::string> overflowAt;
    for (ParsedNode& root : parsed.roots) IndexNode(root, next, overflowAt);
    parsed.expandedCount = next;
    parsed.tooLarge = overflowAt.has_value();
    return overflowAt;
}

void ResolveFile(ParsedFile& parsed, const BuildTable& table, const TypeRegistry& registry, const FileContext& ctx) {
    Resolver resolver(table, registry, ctx);
    for (ParsedNode& root : parsed.roots) resolver.Resolve(root);
}

}  // namespace Platform::DataLoading
