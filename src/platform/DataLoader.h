#pragma once
// Reads the authored JSON files under data/ (format: data/FORMAT.md): the main scene and the
// object templates it reaches. Every file is checked whole before anything is built, and every
// fault is reported with its file, its JSON path and what was expected. Templates are parsed and
// checked once per loader (a cache by canonical path) and instantiated from the parsed form.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace Platform {

/// One fault of an authored file.
struct DataFault {
    std::string file;      // as shown to people: relative to the working folder when inside it
    std::string jsonPath;  // JSON Pointer into the file ("/objects/0/components/1/speed"); "" is the whole file
    std::string message;   // what is wrong and what was expected
    /// "file: /json/path: message", the line check-data and the game print.
    std::string Line() const;
};

class DataLoader {
public:
    /// `registry` must outlive the loader and every template it hands out.
    explicit DataLoader(const TypeRegistry& registry);
    ~DataLoader();
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    /// Checks the scene file and every template it reaches (template paths relative to the scene's
    /// own folder, the data folder whatever its name); when there is no fault, builds its
    /// root objects into `scene` (Awake after the whole tree is set). On any fault the scene is
    /// left as it was. Returns the faults.
    std::vector<DataFault> LoadScene(const std::filesystem::path& file, Scene& scene);
    /// The same with a loader of its own, for a front end that loads once.
    static std::vector<DataFault> LoadScene(const std::filesystem::path& file, Scene& scene,
                                            const TypeRegistry& registry);

    /// Loads and checks a template file; null when it could not be read at all. Faults of this
    /// file and of the templates it reaches for the first time are added to `faults`.
    TemplateRef LoadTemplate(const std::filesystem::path& file, std::vector<DataFault>& faults);
    /// The same with the data folder given: template paths inside are relative to `dataFolder`
    /// (the main scene's folder, which need not be named data/). A file outside it is refused.
    TemplateRef LoadTemplate(const std::filesystem::path& file, const std::filesystem::path& dataFolder,
                             std::vector<DataFault>& faults);
    /// Reads a template anew with a loader of its own, so nothing comes from an earlier read's
    /// cache: a designer's live reload of a file just edited. Faults as LoadTemplate.
    static TemplateRef Reload(const std::filesystem::path& file, const std::filesystem::path& dataFolder,
                              const TypeRegistry& registry, std::vector<DataFault>& faults);

    /// Checks a scene or template file and everything it reaches, building nothing. Files this
    /// loader has checked before are not checked (nor reported) again. Template paths are relative
    /// to `dataFolder` when the file lies in it; else to the nearest folder above the file that
    /// holds a main scene (scene.json), or is named data/.
    std::vector<DataFault> Check(const std::filesystem::path& file, const std::filesystem::path& dataFolder = {});

    /// Distinct files read so far.
    std::size_t FilesChecked() const;
    /// Objects written in those files (a placed template counts once, where it is written).
    std::size_t ObjectsChecked() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Platform
