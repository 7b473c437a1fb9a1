/*
 * Turns the JSON of a scene or template into ParsedNode trees. ParseScene and ParseTemplate check
 * the outer shape and hand each object to ParseObject, which recurses into children and sends the
 * other keys to ParseProp, ParseComponents or ParseOverrides. Component fields go through the
 * shared ValueReader, which also gives access to the TemplateSource that places templates. Faults
 * go to the FileContext and parsing mostly moves on to the next key or entry, so one pass can list
 * many. A true result therefore doesn't mean the file had no faults.
 */
#include "platform/DataParser.h"

#include <cmath>
#include <optional>

#include "platform/DataLimits.h"
#include "platform/DataText.h"

namespace Platform::DataLoading {

namespace {

using DataLimits::MAX_OBJECT_DEPTH;

// A name or tag: a non-empty string within the stated length.
std::optional<std::string> ReadName(const Json& value, const std::string& what, const std::string& at, const FileContext& ctx) {
    // The type test must come first: get<std::string>() throws on a value that is not a string.
    if (!value.is_string() || value.get<std::string>().empty()) {
        ctx.Fail(at, "expected " + what + " (a string), got " + Kind(value));
        return std::nullopt;
    }
    std::string text = value.get<std::string>();
    // size() counts bytes, so a name with non-ASCII letters reaches the limit with fewer
    // characters.
    if (text.size() > DataLimits::MAX_NAME_BYTES) {
        ctx.Fail(at, what + " of " + std::to_string(text.size()) + " bytes; at most " +
                         std::to_string(DataLimits::MAX_NAME_BYTES) + " are allowed");
        return std::nullopt;
    }
    return text;
}

// Each axis of a position, rotation or scale within its stated bound.
bool WithinBound(const Vec3& v, float bound) {
    // The bound itself is accepted on both sides. A NaN axis fails, since every comparison with
    // NaN is false.
    return std::fabs(v.x) <= bound && std::fabs(v.y) <= bound && std::fabs(v.z) <= bound;
}

// These lists only feed the suggestions for a mistyped key; which keys are accepted is decided by
// the branches of ParseObject and ParseProp. A new key has to be added in both places.
const std::vector<std::string> OBJECT_KEYS = {"name",  "tag",   "layer",      "active",  "position",
                                              "rotation", "scale", "components", "children"};
const std::vector<std::string> INSTANCE_KEYS = {"template", "name",  "tag",       "layer",      "active",  "position",
                                                "rotation", "scale", "overrides", "components", "children"};
// "name" is left out because ParseOverrides calls ParseProp with allowName false.
const std::vector<std::string> OVERRIDE_PROP_KEYS = {"object", "type",  "tag",     "layer",
                                                     "active", "position", "rotation", "scale"};

}  // namespace

bool DataParser::ParseScene(const Json& json, ParsedFile& parsed, const FileContext& ctx) {
    if (!json.is_object() || !json.contains("objects")) {
        ctx.Fail("", "expected a scene: {\"objects\": [...]}");
        return false;
    }
    for (const auto& item : json.items()) {
        if (item.key() == "objects") continue;
        ctx.Fail(Child("", item.key()), "unknown key " + Quote(item.key()) + " of a scene; it holds \"objects\"");
    }
    // operator[] on a const Json needs the key to exist, which the contains check above ensures.
    const Json& list = json["objects"];
    if (!list.is_array()) {
        ctx.Fail("/objects", "expected a list of objects, got " + Kind(list));
        // Still a scene, so the result is true, with the fault reported and no roots.
        return true;
    }
    // Sized before parsing, so roots[i] matches /objects/i even when an earlier entry is faulty,
    // and the references handed to ParseObject stay valid.
    parsed.roots.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) ParseObject(list[i], Child("/objects", i), parsed.roots[i], ctx, 0);
    return true;
}

bool DataParser::ParseTemplate(const Json& json, ParsedFile& parsed, const FileContext& ctx) {
    if (!json.is_object()) {
        ctx.Fail("", "expected an object: a template is one object, a scene is {\"objects\": [...]}");
        return false;
    }
    if (json.contains("objects")) {
        ctx.Fail("/objects", "a scene file cannot be placed as a template; a template is one object");
        return false;
    }
    // The root is added only after the shape checks: DataTemplate::Usable takes an empty root list
    // to mean the template cannot be placed.
    parsed.roots.emplace_back();
    ParseObject(json, "", parsed.roots.back(), ctx, 0);
    return true;
}

void DataParser::ParseObject(const Json& j, const std::string& path, ParsedNode& node, const FileContext& ctx, int depth) {
    // Counted before the checks, so an entry that turns out not to be an object counts as well.
    ++objects;
    node.jsonPath = path;
    if (!j.is_object()) {
        ctx.Fail(path, "expected an object, got " + Kind(j));
        return;
    }
    // Depth starts at 0 for a file's roots and grows by one per "children" list. With a limit of
    // 3, depths 0, 1 and 2 are read and 3 is refused, which also bounds this recursion. A placed
    // template's own objects do not add to it, as its file is parsed from 0 again.
    if (depth >= MAX_OBJECT_DEPTH) {
        ctx.Fail(path, "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
        return;
    }
    // The key's presence alone makes an instance. If Place returns null, the node stays an
    // instance with a null tmpl, and its remaining keys are still checked.
    node.isInstance = j.contains("template");
    const auto& keys = node.isInstance ? INSTANCE_KEYS : OBJECT_KEYS;
    // The template first, since overrides are checked against it.
    if (node.isInstance) node.tmpl = values.Templates().Place(j["template"], Child(path, "template"), ctx);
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
bool DataParser::ParseProp(const std::string& key, const Json& value, const std::string& at, ObjectProps& props,
                           bool allowName, const FileContext& ctx) {
    if (key == "name" && allowName) {
        // A rejected value leaves the optional unset, which keeps "not given" distinct from any
        // real value, and the key still counts as known.
        if (auto name = ReadName(value, "a name", at, ctx)) {
            if (name->find('/') != std::string::npos)
                ctx.Fail(at, "a name cannot hold '/', which separates the names of a reference");
            else
                props.name = std::move(*name);
        }
    } else if (key == "tag") {
        if (auto tag = ReadName(value, "a tag", at, ctx)) props.tag = std::move(*tag);
    } else if (key == "layer") {
        Value v;
        if (values.Parse(ValueTypeOf<Layer>(), value, at, v, ctx)) props.layer = static_cast<int>(v.i);
    } else if (key == "active") {
        Value v;
        if (values.Parse(ValueTypeOf<bool>(), value, at, v, ctx)) props.active = v.b;
    } else if (key == "position" || key == "rotation" || key == "scale") {
        Value v;
        if (!values.Parse(ValueTypeOf<Vec3>(), value, at, v, ctx)) return true;
        const Vec3 vec(v.v.x, v.v.y, v.v.z);
        // The three keys share one reader and differ only in bound and unit. With a bound of 10, a
        // position of [10, 0, -10] passes and [10.5, 0, 0] is refused whole, leaving the optional
        // unset.
        const float bound = key == "position" ? DataLimits::MAX_EXTENT
                            : key == "rotation" ? DataLimits::MAX_ROTATION
                                                : DataLimits::MAX_SCALE;
        const std::string unit = key == "position" ? " metres" : key == "rotation" ? " degrees" : "";
        if (!WithinBound(vec, bound)) {
            ctx.Fail(at, "expected each of x, y, z from -" + FormatNumber(bound) + " to " + FormatNumber(bound) + unit +
                             ", got " + value.dump());
            return true;
        }
        (key == "position" ? props.position : key == "rotation" ? props.rotation : props.scale) = vec;
    } else {
        return false;
    }
    return true;
}

void DataParser::ParseComponents(const Json& value, const std::string& at, std::vector<ParsedComponent>& out,
                                 const FileContext& ctx) {
    if (!value.is_array()) {
        ctx.Fail(at, "expected a list of components, got " + Kind(value));
        return;
    }
    // Entries without a usable type are skipped, so `out` can be shorter than the list. If entry 0
    // has an unknown type and entry 1 is good, the good one becomes out[0] with a jsonPath ending
    // in /1; use jsonPath, not the position, to point back into the file.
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
            // A component type that declares its own "enabled" field receives the value as that
            // field; for other types the key sets the component's enabled flag, which is true when
            // omitted.
            if (item.key() == "enabled" && !type->FindField("enabled")) {
                Value v;
                if (values.Parse(ValueTypeOf<bool>(), item.value(), fieldPath, v, ctx)) parsed.enabled = v.b;
                continue;
            }
            values.ParseField(*type, item.key(), item.value(), fieldPath, parsed.fields, ctx);
        }
        out.push_back(std::move(parsed));
    }
}

// Null means the fault is already reported, so callers just skip the entry. Its fields go
// unchecked, since there is no type to check them against.
const TypeInfo* DataParser::ParseComponentType(const Json& entry, const std::string& path, const FileContext& ctx) {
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

void DataParser::ParseOverrides(const Json& value, const std::string& at, ParsedNode& node, const FileContext& ctx) {
    if (!value.is_array()) {
        ctx.Fail(at, "expected a list of overrides, got " + Kind(value));
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        const std::string path = Child(at, i);
        if (!entry.is_object()) {
            ctx.Fail(path, "expected an override {\"object\": path, \"type\": component type, fields...}, got " + Kind(entry));
            continue;
        }
        ParsedOverride o;
        o.jsonPath = path;
        // Without "object" the path stays empty. The path is only stored here: node and component
        // keep their -1 until the override is resolved.
        if (const auto it = entry.find("object"); it != entry.end()) {
            if (!it->is_string()) {
                ctx.Fail(Child(path, "object"), "expected a path of names from the copy's root, got " + Kind(*it));
                continue;
            }
            o.objectPath = it->get<std::string>();
        }
        // "type" decides how the other keys are read. With it, "tag" is looked up as a field of
        // that component; without it, "tag" changes the object's own tag.
        if (entry.contains("type")) {
            o.type = ParseComponentType(entry, path, ctx);
            if (!o.type) continue;
            for (const auto& item : entry.items())
                if (item.key() != "type" && item.key() != "object")
                    values.ParseField(*o.type, item.key(), item.value(), Child(path, item.key()), o.fields, ctx);
        } else {
            for (const auto& item : entry.items()) {
                if (item.key() == "object") continue;
                if (!ParseProp(item.key(), item.value(), Child(path, item.key()), o.props, false, ctx))
                    ctx.Fail(Child(path, item.key()), "unknown key " + Quote(item.key()) + Suggest(item.key(), OVERRIDE_PROP_KEYS) +
                                                          " (fields of a component need its \"type\")");
            }
        }
        // Kept in file order, even when some of its values were refused; those are simply absent
        // from the entry.
        node.overrides.push_back(std::move(o));
    }
}

}  // namespace Platform::DataLoading
