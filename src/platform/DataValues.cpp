/*
 * Turns JSON into typed values and writes those values into C++ objects. ValueReader::Parse checks
 * the JSON against a ValueType, reports what does not fit and fills a Value; lists and records
 * recurse through it. ForEachReference later hands out the references inside, so that their object
 * and component numbers can be filled in. Prebuild makes a ready object from a value that is the
 * same everywhere, and WriteValue copies that or writes the parts one by one, adding `scopeBase`
 * to stored object numbers. Parse has to come first, since the other steps go by the type it
 * records.
 */
#include "platform/DataValues.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/DataText.h"

namespace Platform::DataLoading {

namespace {

class IssueList final : public DataIssues {
public:
    // A path without a leading '/' gets one, so that it can be appended to the path of its owner:
    // "speed" becomes "/speed". An empty path stays empty and adds nothing to the owner's.
    void Fail(std::string jsonPath, std::string message) override {
        if (!jsonPath.empty() && jsonPath.front() != '/') jsonPath.insert(jsonPath.begin(), '/');
        items.emplace_back(std::move(jsonPath), std::move(message));
    }
    IssueItems items;
};

// On failure `out` may be partly written, so callers must not use it then. Numbers beyond FLT_MAX
// are refused because a float could not hold them.
bool ReadNumbers(const Json& j, std::size_t count, Vec4& out) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        const double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out[static_cast<int>(i)] = static_cast<float>(d);
    }
    return true;
}

// Takes '#' with 6 or 8 hex digits in either case. "#ff8000" gives 255/255 = 1, then 128/255,
// about 0.502, then 0; alpha stays 1 unless a fourth pair overwrites it.
bool ReadHexColor(const std::string& s, Vec4& out) {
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

bool Expected(const std::string& at, const std::string& what, const Json& got, const FileContext& ctx) {
    ctx.Fail(at, "expected " + what + ", got " + Kind(got));
    return false;
}

}  // namespace

// `owner` must point to an object of the C++ type that `type` describes, as a void pointer leaves
// nothing to check.
IssueItems RunLimits(const TypeInfo& type, const void* owner) {
    IssueList issues;
    for (const auto& limit : type.limits) limit(owner, issues);
    // A member of a local variable is not moved on return by itself; without std::move the list
    // would be copied.
    return std::move(issues.items);
}

std::string TypeName(const TypeRegistry& registry, std::type_index type) {
    if (const TypeInfo* t = registry.FindType(type)) return t->name;
    return CodeName(type);
}

// False means that the fault has been reported and `out` is not to be used. `out` keeps a pointer
// to `type`, so the type must outlive the value. A null reference succeeds without setting refSet,
// which keeps it out of the later resolving.
bool ValueReader::Parse(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
    out.type = &type;
    out.jsonPath = at;
    switch (type.kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) return Expected(at, "true or false", j, ctx);
            out.b = j.get<bool>();
            return true;
        case ValueKind::Int:
            if (!j.is_number_integer()) return Expected(at, "an integer", j, ctx);
            // Signed and unsigned numbers are checked apart: read as a signed 64-bit number,
            // 18446744073709551615 would turn into -1 and pass.
            if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                       : (j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX))
                return Expected(at, "an integer from -2147483648 to 2147483647", j, ctx);
            out.i = j.get<std::int64_t>();
            return true;
        case ValueKind::Float: {
            const double d = j.is_number() ? j.get<double>() : 0.0;
            if (!j.is_number() || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return Expected(at, "a number", j, ctx);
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
        case ValueKind::Template: {
            if (j.is_null()) return true;
            if (!j.is_string()) return Expected(at, "a template path under data/ or null", j, ctx);
            bool self = false;
            out.tmpl = templates.Name(j.get<std::string>(), at, ctx, self);
            if (!out.tmpl) return false;
            // With `self` set the value keeps just selfTmpl, which has to be locked before use, so
            // a file that names itself does not own itself through this value.
            if (self) {
                out.selfTmpl = out.tmpl;
                out.tmpl.reset();
            }
            return true;
        }
        case ValueKind::List:
            if (!j.is_array()) return Expected(at, "a list", j, ctx);
            out.items.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                // A bad element does not fail the list, and positions do not shift: [1, "x", 3]
                // read as integers still gives three items. Parse may have filled part of the
                // item, hence the reset.
                if (!Parse(*type.element, j[i], Child(at, i), out.items[i], ctx)) {
                    // The element keeps its default value; a record is written as a default record.
                    out.items[i] = Value{};
                    // Fixed reads an element's type without asking for null, so the type has to be
                    // set again after the reset.
                    out.items[i].type = type.element;
                    out.items[i].jsonPath = Child(at, i);
                    if (type.element->kind == ValueKind::Record) out.items[i].record = registry.FindType(type.element->type);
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
            // A field that fails is reported and dropped while the record itself succeeds, so
            // writing the record leaves that field of the target as it is.
            for (const auto& item : j.items())
                ParseField(*out.record, item.key(), item.value(), Child(at, item.key()), out.fields, ctx);
            return true;
        }
    }
    return false;
}

void ValueReader::ParseField(const TypeInfo& type, const std::string& key, const Json& value, const std::string& at,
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
    // Fixed later finds a given field by comparing this stored pointer with the addresses in the
    // record's field list, so those entries must not move.
    if (Parse(*field->type, value, at, fv.value, ctx)) out.push_back(std::move(fv));
}

bool ValueReader::ParseColor(const Json& j, const std::string& at, Value& out, const FileContext& ctx) {
    static const std::string EXPECTED =
        "a colour: [r, g, b] or [r, g, b, a] with channels from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";
    if (j.is_string()) {
        if (!ReadHexColor(j.get<std::string>(), out.v)) return Expected(at, EXPECTED, j, ctx);
        return true;
    }
    out.v.w = 1.0f;
    // Four numbers are asked for when the list has four; anything else is measured against three
    // and refused if it does not match, so [r, g, b] keeps the alpha of 1 set above.
    if (!ReadNumbers(j, j.is_array() && j.size() == 4 ? 4 : 3, out.v)) return Expected(at, EXPECTED, j, ctx);
    for (int c = 0; c < 4; ++c)
        if (out.v[c] < 0.0f || out.v[c] > 1.0f) return Expected(at, EXPECTED, j, ctx);
    return true;
}

bool ValueReader::ParseEnum(const ValueType& type, const Json& j, const std::string& at, Value& out,
                            const FileContext& ctx) {
    const EnumInfo* info = registry.FindEnum(type.type);
    if (!info) {
        ctx.Fail(at, "the enum type " + CodeName(type.type) + " is not registered (a fault in the code)");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [name, raw] : info->values) names.push_back(name);
    // An integer is looked up by value just for enums marked `numbered`; for the others it falls
    // through to the string check and is refused.
    if (info->numbered && j.is_number_integer()) {
        for (const auto& [name, raw] : info->values)
            if (j == raw) {
                out.i = raw;
                return true;
            }
        std::vector<std::string> numbered;
        for (const auto& [name, raw] : info->values) numbered.push_back(name + " (" + std::to_string(raw) + ")");
        ctx.Fail(at, "unknown " + info->name + " " + j.dump() + "; the " + info->name + "s are " + Join(numbered));
        return false;
    }
    if (!j.is_string())
        return Expected(at, "one of " + Join(names) + (info->numbered ? " (or its number)" : ""), j, ctx);
    const std::string text = j.get<std::string>();
    // Names must match exactly, but Suggest ignores case, so "red" written for "Red" is refused
    // with a hint.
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

// A plain string leaves refType empty, and the resolver then takes the first component that fits;
// the object form can name the type. The keys of an object are all looked at before it is refused,
// so its faults are reported together.
bool ValueReader::ParseComponentRef(const ValueType& type, const Json& j, const std::string& at, Value& out,
                                    const FileContext& ctx) {
    const std::string expected =
        "a path of names, {\"object\": path, \"type\": component type} or null for a " + TypeName(registry, type.type);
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
    // `j` is const, and its operator[] must not be asked for an absent key; the checks above
    // ensure that "object" is there and is a string.
    out.refPath = j["object"].get<std::string>();
    if (j.contains("type")) out.refType = j["type"].get<std::string>();
    return true;
}

// Goes down through nested lists and records and visits the references that were written, passing
// over null ones. `visit` gets the value itself and may change it, as the resolver does when it
// stores the target.
void ForEachReference(Value& v, const std::function<void(Value&)>& visit) {
    if (!v.type) return;
    switch (v.type->kind) {
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
            if (v.refSet) visit(v);
            break;
        case ValueKind::List:
            for (Value& item : v.items) ForEachReference(item, visit);
            break;
        case ValueKind::Record:
            for (FieldValue& fv : v.fields) ForEachReference(fv.value, visit);
            break;
        default: break;
    }
}

namespace {

// True when writing `value` sets the whole of its target, the same wherever it is built.
bool Fixed(const Value& value) {
    switch (value.type->kind) {
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
        // References depend on the scope they are written in. A template is left out as well:
        // writing one turns selfTmpl into an owning reference, which a prebuilt object would hold
        // on to.
        case ValueKind::Template: return false;
        case ValueKind::List:
            return std::all_of(value.items.begin(), value.items.end(), [](const Value& item) { return Fixed(item); });
        case ValueKind::Record:
            if (!value.record) return false;
            // Every field must be given. A missing one keeps what the target holds, and copying a
            // whole object over it would lose that: with fields x and y and x alone given, the
            // record is not fixed.
            for (const FieldInfo& field : value.record->fields) {
                const auto given = std::find_if(value.fields.begin(), value.fields.end(),
                                                [&field](const FieldValue& fv) { return fv.field == &field; });
                if (given == value.fields.end() || !Fixed(given->value)) return false;
            }
            return true;
        default: return true;
    }
}

}  // namespace

// Call it once the value is final, as `built` does not follow later changes. A fixed list or
// record is built whole; otherwise the walk goes on into the parts, so a list with one reference
// in it can still have its other records prebuilt. Simple values return at once and are written
// directly.
void Prebuild(Value& value) {
    if (!value.type || (value.type->kind != ValueKind::List && value.type->kind != ValueKind::Record)) return;
    if (value.type->make && Fixed(value)) {
        // A fixed value holds no references, so WriteValue does not look anything up here and an
        // empty table is enough.
        static const BuildTable NO_TABLE;
        WriteContext none(NO_TABLE);
        std::shared_ptr<void> built = value.type->make();
        WriteValue(*value.type, built.get(), value, 0, false, none);
        value.built = std::move(built);
        return;
    }
    for (Value& item : value.items) Prebuild(item);
    for (FieldValue& fv : value.fields) Prebuild(fv.value);
}

// Writes just the fields that were given, in their order; the others of `owner` keep their values,
// which is what lets an override change one field.
void WriteFields(const std::vector<FieldValue>& fields, void* owner, int scopeBase, bool own, WriteContext& ctx) {
    for (const FieldValue& fv : fields) WriteValue(*fv.field->type, fv.field->address(owner), fv.value, scopeBase, own, ctx);
}

// `address` must point to a live object of the C++ type behind `type`, since the casts check
// nothing.
void WriteValue(const ValueType& type, void* address, const Value& value, int scopeBase, bool own, WriteContext& ctx) {
    // Under `check` the parts are written one by one even when a built copy exists, because the
    // limits of records run as part of that walk.
    if (value.built && !ctx.check) {
        type.assign(address, value.built.get());
        return;
    }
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
            // Stored numbers count from the start of the scope: with scopeBase 40 and refNode 3
            // the target is object 43. A refNode below 0 is written as null.
            SceneObject* target = value.refNode >= 0 ? ctx.table.ObjectAt(scopeBase + value.refNode) : nullptr;
            *static_cast<Ref<SceneObject>*>(address) = Ref<SceneObject>(target);
            break;
        }
        case ValueKind::ComponentRef: {
            Component* target =
                value.refNode >= 0 ? ctx.table.ComponentAt(scopeBase + value.refNode, value.refComponent) : nullptr;
            // Acceptance is tested again on the component actually built; one that does not fit is
            // written as null.
            type.setComponent(address, target && type.accepts(target) ? target : nullptr);
            break;
        }
        case ValueKind::Template:
            *static_cast<TemplateRef*>(address) = value.tmpl ? value.tmpl : value.selfTmpl.lock();
            break;
        case ValueKind::List:
            // Resizing comes first, so that at() has an element to give for each item.
            type.resize(address, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i)
                WriteValue(*type.element, type.at(address, i), value.items[i], scopeBase, own, ctx);
            break;
        case ValueKind::Record:
            // Nested records finish first, so their issues come before those of the record around
            // them. An issue's path is joined to the record's own: "/a/0" and "/speed" give
            // "/a/0/speed".
            WriteFields(value.fields, address, scopeBase, own, ctx);
            // A record's limits run at once: a later override may replace the list it lives in.
            if (own && ctx.check && value.record)
                for (auto& [path, message] : RunLimits(*value.record, address))
                    ctx.recordIssues.emplace_back(value.jsonPath + path, message);
            break;
    }
}

}  // namespace Platform::DataLoading
