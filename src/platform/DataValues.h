#pragma once
// The one place that knows the kinds of authored field values (TypeBuilder.h's ValueKind): how
// each is read from JSON, which of its parts are references to resolve, and how it is written
// into a component or record.
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/DataModel.h"
#include "platform/TypeRegistry.h"

namespace Platform::DataLoading {

using IssueItems = std::vector<std::pair<std::string, std::string>>;

/// Runs the data limits of `type` on `owner`; each fault as (path relative to it, message).
IssueItems RunLimits(const TypeInfo& type, const void* owner);

/// A registered type's name, else the C++ class name.
std::string TypeName(const TypeRegistry& registry, std::type_index type);

/// Reads values from JSON.
class ValueReader {
public:
    ValueReader(const TypeRegistry& registry, TemplateSource& templates) : registry(registry), templates(templates) {}

    /// Converts one JSON value to `type`; false when it cannot (the fault is reported). A list
    /// or a record keeps its good parts, so that limits see the right sizes.
    bool Parse(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx);
    /// One field `key` of `type` (a component or record) written at `at`; added to `out` when it
    /// reads, else reported (an unknown field with the nearest name, or the value's fault).
    void ParseField(const TypeInfo& type, const std::string& key, const Json& value, const std::string& at,
                    std::vector<FieldValue>& out, const FileContext& ctx);
    TemplateSource& Templates() { return templates; }

private:
    bool ParseColor(const Json& j, const std::string& at, Value& out, const FileContext& ctx);
    bool ParseEnum(const ValueType& type, const Json& j, const std::string& at, Value& out, const FileContext& ctx);
    bool ParseComponentRef(const ValueType& type, const Json& j, const std::string& at, Value& out,
                           const FileContext& ctx);

    const TypeRegistry& registry;
    TemplateSource& templates;
};

/// Calls `visit` on every reference (object or component) inside `value`, nested ones included.
void ForEachReference(Value& value, const std::function<void(Value&)>& visit);

/// Writing values into what a build made.
struct WriteContext {
    explicit WriteContext(const BuildTable& table) : table(table) {}
    const BuildTable& table;
    bool check = false;  // filling the detached copy of one file: its own records run their limits
    IssueItems recordIssues;
};

/// Builds once, into `built`, every fixed list or record in `value` (see Value::built): the largest
/// such parts, so a fixed list inside a record that is not is built on its own.
void Prebuild(Value& value);

/// Writes `value` at `address` (of `type`); references count from `scopeBase` in the table.
/// Outside a check, a value built beforehand is copied whole.
/// `own`: the value belongs to the file being checked.
void WriteValue(const ValueType& type, void* address, const Value& value, int scopeBase, bool own, WriteContext& ctx);
void WriteFields(const std::vector<FieldValue>& fields, void* owner, int scopeBase, bool own, WriteContext& ctx);

}  // namespace Platform::DataLoading
