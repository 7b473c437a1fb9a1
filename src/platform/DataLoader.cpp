/*
 * Reads scene and template files, checks them and caches each template by its canonical path.
 * Parsing calls back into Impl through Place and Name, which load the templates a file mentions
 * before its own parse goes on, so loading is recursive and the chain of open files guards against
 * cycles and depth. Faults are kept with the template they belong to and, during Check, also sent
 * to the list of the running call. LoadScene builds into the scene only when the file and every
 * template it reaches are without faults.
 */
#include "platform/DataLoader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/DataBuilder.h"
#include "platform/DataLimits.h"
#include "platform/DataModel.h"
#include "platform/DataParser.h"
#include "platform/DataReader.h"
#include "platform/DataText.h"

namespace Platform {

namespace fs = std::filesystem;
using namespace DataLoading;

std::string DataFault::Line() const {
    return Printable(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

// Every fault is counted but only the first MAX_FAULTS_SHOWN are kept. With 103 faults, 100 are
// added and Finish adds one line for the other 3; with exactly 100, Finish adds nothing. Finish
// must therefore come after the last Fail of a file.
void DataLoading::FileContext::Fail(const std::string& jsonPath, std::string message) const {
    if (++failed > DataLimits::MAX_FAULTS_SHOWN) return;
    Add(DataFault{display, jsonPath, std::move(message)});
}

bool DataLoading::FileContext::Muted() const { return failed >= DataLimits::MAX_FAULTS_SHOWN; }

void DataLoading::FileContext::Finish() const {
    if (failed <= DataLimits::MAX_FAULTS_SHOWN) return;
    Add(DataFault{display, "", "and " + std::to_string(failed - DataLimits::MAX_FAULTS_SHOWN) +
                                   " more faults in this file (the first " +
                                   std::to_string(DataLimits::MAX_FAULTS_SHOWN) + " are shown)"});
}

void DataLoading::FileContext::Add(DataFault fault) const {
    // A pointer to Impl's callFaults pointer, looked up at each fault: a context made before Check
    // sets the list still reports to it afterwards, and outside Check it is null and only `own`
    // receives the fault.
    if (also && *also) (*also)->push_back(fault);
    if (own) own->push_back(std::move(fault));
}

// The template cache and the chain of files being read: what ties the four steps together.
struct DataLoader::Impl final : TemplateSource {
    explicit Impl(const TypeRegistry& r) : registry(r), parser(r, *this) {}

    const TypeRegistry& registry;
    // One parser serves all files and is entered again from within its own parse, when Place or
    // Name loads another template.
    DataParser parser;
    std::unordered_map<std::string, std::shared_ptr<DataTemplate>> templates;  // by canonical path
    std::unordered_set<std::string> scenes;
    std::vector<std::pair<std::string, std::string>> loading;  // canonical path and display, outermost first
    std::unordered_set<std::string> loadingKeys;
    std::unique_ptr<Scene> shadowScene;
    std::vector<DataFault>* callFaults = nullptr;
    std::size_t files = 0;

    Scene& ShadowScene() {
        if (!shadowScene) shadowScene = std::make_unique<Scene>();
        return *shadowScene;
    }

    FileContext Context(std::string display, fs::path root, std::vector<DataFault>* own,
                        std::vector<const DataTemplate*>* reaches) const {
        return FileContext{std::move(display), std::move(root), own, &callFaults, reaches};
    }

    std::shared_ptr<const DataTemplate> Place(const Json& value, const std::string& at, const FileContext& ctx) override {
        if (!value.is_string()) {
            ctx.Fail(at, "expected a template path under data/, got " + Kind(value));
            return nullptr;
        }
        const auto canonical = ResolveTemplatePath(value.get<std::string>(), at, ctx);
        if (!canonical) return nullptr;
        const std::string key = canonical->string();
        // Placing a file that is still being read would expand without end. The message starts the
        // chain at the repeated file: while A, B and C are open, C placing B gives "B -> C -> B",
        // without A.
        if (loadingKeys.count(key)) {
            std::string chain;
            bool on = false;
            for (const auto& [path, display] : loading) {
                on = on || path == key;
                if (on) chain += fs::path(path).lexically_relative(ctx.root).generic_string() + " -> ";
            }
            ctx.Fail(at, "template includes itself: " + chain + canonical->lexically_relative(ctx.root).generic_string());
            return nullptr;
        }
        if (TooDeep(*canonical, at, ctx)) return nullptr;
        auto t = LoadTemplateFile(*canonical, ctx.root);
        // Noted before the usability test, so that the faults of a template that cannot be placed
        // are still collected for the caller. The bare pointer is kept valid by the cache.
        ctx.reaches->push_back(t.get());
        if (!t->Usable()) return nullptr;  // its faults are reported with its own file
        return t;
    }

    // Naming only refers to a template and does not expand it, so cycles are allowed here: the
    // result may be still incomplete or have faults, which Place would refuse. `self` is set when
    // the innermost file being read names itself, and is left untouched when null is returned.
    TemplateRef Name(const std::string& text, const std::string& at, const FileContext& ctx, bool& self) override {
        const auto canonical = ResolveTemplatePath(text, at, ctx);
        if (!canonical || TooDeep(*canonical, at, ctx)) return nullptr;
        auto t = LoadTemplateFile(*canonical, ctx.root);
        ctx.reaches->push_back(t.get());
        self = !loading.empty() && loading.back().first == canonical->string();
        return t;
    }

    // A file not read yet, to be read while MAX_TEMPLATE_DEPTH files are being read already: the
    // chain is refused where it goes too deep, rather than recursed into until the stack runs out.
    bool TooDeep(const fs::path& canonical, const std::string& at, const FileContext& ctx) const {
        // A template already in the cache needs no further recursion, so it is accepted at any
        // depth.
        if (static_cast<int>(loading.size()) < DataLimits::MAX_TEMPLATE_DEPTH || templates.count(canonical.string()))
            return false;
        ctx.Fail(at, "templates placed or named inside each other deeper than " +
                         std::to_string(DataLimits::MAX_TEMPLATE_DEPTH) + " files (from " + loading.front().second + ")");
        return true;
    }

    std::shared_ptr<DataTemplate> LoadTemplateFile(const fs::path& canonical, const fs::path& root) {
        const std::string key = canonical.string();
        if (const auto it = templates.find(key); it != templates.end()) return it->second;
        auto t = std::make_shared<DataTemplate>(Display(canonical));
        // Entered before the file is read, so that a template naming itself, directly or through
        // others, finds this entry instead of being read again without end.
        templates.emplace(key, t);
        ++files;
        loading.emplace_back(key, t->Source());
        loadingKeys.insert(key);
        const FileContext ctx = Context(t->Source(), root, &t->ownFaults, &t->reaches);
        if (const std::optional<Json> json = ReadJson(canonical, ctx))
            if (parser.ParseTemplate(*json, t->parsed, ctx)) CheckFile(t->parsed, ShadowScene(), registry, ctx);
        ctx.Finish();
        loadingKeys.erase(key);
        loading.pop_back();
        // Says that reading is over, not that it went well; the faults stay in ownFaults and the
        // entry stays cached, so a faulty file is not read twice by one loader.
        t->complete = true;
        return t;
    }

    // Parses and checks a scene file.
    void LoadSceneFile(const Json& json, ParsedFile& parsed, const FileContext& ctx) {
        if (parser.ParseScene(json, parsed, ctx)) CheckFile(parsed, ShadowScene(), registry, ctx);
    }

    struct TopLevel {
        fs::path canonical;
        fs::path root;
    };

    // Uses the error_code forms, so a missing or unreachable file becomes a fault rather than an
    // exception. Anything but a regular file is refused before it is opened for reading.
    std::optional<TopLevel> Open(const fs::path& file, std::vector<DataFault>& out) {
        std::error_code ec;
        const fs::path canonical = fs::canonical(file, ec);
        if (ec) {
            out.push_back({file.generic_string(), "", ErrorText(ec)});
            return std::nullopt;
        }
        if (const fs::file_status status = fs::status(canonical, ec); !fs::is_regular_file(status)) {
            out.push_back({file.generic_string(), "", "not a regular file (" + FileKind(status) + ")"});
            return std::nullopt;
        }
        return TopLevel{canonical, FindDataRoot(canonical)};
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
    auto top = impl->Open(file, faults);
    if (!top) return faults;
    top->root = top->canonical.parent_path();  // the main scene's folder is the data folder, of any name
    std::vector<DataFault> own;
    std::vector<const DataTemplate*> reaches;
    const FileContext ctx = impl->Context(Display(top->canonical), top->root, &own, &reaches);
    // The set only keeps the count right: a scene loaded twice is read again each time but counted
    // once.
    if (impl->scenes.insert(top->canonical.string()).second) ++impl->files;
    const auto json = ReadJson(top->canonical, ctx);
    ParsedFile parsed;
    if (json) impl->LoadSceneFile(*json, parsed, ctx);
    ctx.Finish();
    // The scene's own faults come first, then those of its templates, including templates cached
    // by an earlier call, as each keeps its faults.
    faults = own;
    Impl::CollectTemplateFaults(reaches, faults);
    // Nothing has touched the caller's scene up to here, so a faulty file leaves it as it was.
    if (!faults.empty() || !json) return faults;
    BuildFile(parsed, scene);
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
    if (!t->Usable()) return nullptr;
    return t;
}

TemplateRef DataLoader::LoadTemplate(const fs::path& file, const fs::path& dataFolder, std::vector<DataFault>& faults) {
    auto top = impl->Open(file, faults);
    if (!top) return nullptr;
    std::error_code ec;
    const fs::path root = fs::canonical(dataFolder, ec);
    // Both paths are canonical, so links are resolved before the comparison. Here a file outside
    // the folder is refused, while Check falls back to the root found by Open.
    if (ec || !Inside(top->canonical, root)) {
        faults.push_back({Display(top->canonical), "", "the file lies outside the data folder " + dataFolder.generic_string()});
        return nullptr;
    }
    top->root = root;
    const auto t = impl->LoadTemplateFile(top->canonical, top->root);
    Impl::CollectTemplateFaults({t.get()}, faults);
    if (!t->Usable()) return nullptr;
    return t;
}

// A new loader starts with an empty cache, so the file and every template it uses are read from
// disk again.
TemplateRef DataLoader::Reload(const fs::path& file, const fs::path& dataFolder, const TypeRegistry& registry,
                               std::vector<DataFault>& faults) {
    DataLoader loader(registry);
    return loader.LoadTemplate(file, dataFolder, faults);
}

std::vector<DataFault> DataLoader::Check(const fs::path& file, const fs::path& dataFolder) {
    std::vector<DataFault> faults;
    auto top = impl->Open(file, faults);
    if (!top) return faults;
    if (!dataFolder.empty()) {
        std::error_code ec;
        const fs::path root = fs::canonical(dataFolder, ec);
        if (!ec && Inside(top->canonical, root)) top->root = root;
    }
    const std::string key = top->canonical.string();
    // A file this loader has already read, perhaps as a template of an earlier one, yields no
    // faults here, so that checking a whole folder reports each file once.
    if (impl->templates.count(key) || impl->scenes.count(key)) return faults;

    // A first read tells a scene from a template; a template is then loaded as any other.
    std::vector<DataFault> readFaults;
    std::vector<const DataTemplate*> reaches;
    const FileContext ctx = impl->Context(Display(top->canonical), top->root, &readFaults, &reaches);
    const auto json = ReadJson(top->canonical, ctx);
    // Set only after the first read, whose faults went to readFaults alone. The scene branch
    // copies them over; the template branch drops them, because LoadTemplateFile reads the file
    // again and reports them itself.
    impl->callFaults = &faults;
    // A file that could not be read is handled as a scene, which reports its read faults and stops
    // there.
    if (!json || (json->is_object() && json->contains("objects"))) {
        impl->scenes.insert(key);
        ++impl->files;
        faults.insert(faults.end(), readFaults.begin(), readFaults.end());
        // Without a list of its own: the scene's faults reach `faults` through callFaults, mixed
        // with those of the templates loaded meanwhile.
        const FileContext sceneCtx = impl->Context(ctx.display, ctx.root, nullptr, &reaches);
        ParsedFile parsed;
        if (json) impl->LoadSceneFile(*json, parsed, sceneCtx);
        ctx.Finish();
        sceneCtx.Finish();
    } else {
        impl->LoadTemplateFile(top->canonical, top->root);
    }
    // `faults` is local to this call, so the pointer must not outlive it.
    impl->callFaults = nullptr;

    // One file's lines together, files in the order their first fault came.
    std::unordered_map<std::string, std::size_t> firstSeen;
    // emplace keeps the first number given to a file, and the stable sort keeps the order within
    // it: faults of A, B, A become A, A, B.
    for (const DataFault& f : faults) firstSeen.emplace(f.file, firstSeen.size());
    std::stable_sort(faults.begin(), faults.end(), [&](const DataFault& a, const DataFault& b) {
        return firstSeen.at(a.file) < firstSeen.at(b.file);
    });
    return faults;
}

std::size_t DataLoader::FilesChecked() const { return impl->files; }

std::size_t DataLoader::ObjectsChecked() const { return impl->parser.ObjectsParsed(); }

}  // namespace Platform
