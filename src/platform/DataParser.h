#pragma once
// The loader's second step: a file's JSON to its parsed form (objects, their components and
// overrides), every key and value checked against what the registry knows.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/DataModel.h"
#include "platform/DataValues.h"
#include "platform/TypeRegistry.h"

namespace Platform::DataLoading {

class DataParser {
public:
    DataParser(const TypeRegistry& registry, TemplateSource& templates) : registry(registry), values(registry, templates) {}

    /// A scene file {"objects": [...]}: its roots into `parsed`; false when it is no scene at all.
    bool ParseScene(const Json& json, ParsedFile& parsed, const FileContext& ctx);
    /// A template file (one object) into `parsed`'s single root; false when it is none.
    bool ParseTemplate(const Json& json, ParsedFile& parsed, const FileContext& ctx);

    /// Objects written in the files parsed so far (a placed template counts once, where it is written).
    std::size_t ObjectsParsed() const { return objects; }

private:
    void ParseObject(const Json& j, const std::string& path, ParsedNode& node, const FileContext& ctx, int depth);
    bool ParseProp(const std::string& key, const Json& value, const std::string& at, ObjectProps& props, bool allowName,
                   const FileContext& ctx);
    void ParseComponents(const Json& value, const std::string& at, std::vector<ParsedComponent>& out,
                         const FileContext& ctx);
    const TypeInfo* ParseComponentType(const Json& entry, const std::string& path, const FileContext& ctx);
    void ParseOverrides(const Json& value, const std::string& at, ParsedNode& node, const FileContext& ctx);

    const TypeRegistry& registry;
    ValueReader values;
    std::size_t objects = 0;
};

}  // namespace Platform::DataLoading
