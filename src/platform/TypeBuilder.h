#pragma once
// How a component type or plain record describes its authored fields to the data loader.
// Each type declares, inside the class so that private fields are reachable:
//
//     static void Describe(Platform::TypeBuilder<LevelManager>& t) {
//         t.Field("levels", &LevelManager::levels);
//         t.Field("debug", &LevelManager::debug);
//         t.Limit([](const LevelManager& m, Platform::DataIssues& issues) {
//             if (m.levels.size() < 2) issues.Fail("/levels", "at least two levels are needed");
//         });
//     }
//
// and is listed once in its layer's registration list. Field types the loader understands:
// bool, int, float, std::string, Vec2, Vec3, Color, enums that declare their names, Ref<T> of
// scene objects and components, TemplateRef, std::vector of any of these, and plain records
// that have a Describe of their own.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

/// Collects the faults a data-limit check finds; the loader adds the file and the JSON path.
class DataIssues {
public:
    virtual ~DataIssues() = default;
    /// Reports one fault at `jsonPath` (relative to the component, "/levels/2"), with what was expected.
    virtual void Fail(std::string jsonPath, std::string message) = 0;
};

template <class C>
class TypeBuilder;

}  // namespace Platform
