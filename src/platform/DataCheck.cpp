#include "platform/DataCheck.h"

#include <algorithm>
#include <filesystem>

#include "platform/DataLoader.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (const fs::path& part : root) {
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    return true;
}

// The .json files of a folder, sorted so that the lines come in the same order every run. A file
// whose link leads out of the folder is refused rather than read.
std::vector<fs::path> FolderFiles(const fs::path& folder, std::vector<DataFault>& faults) {
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        const fs::path canonical = fs::canonical(it->path(), ec);
        if (ec || !IsInside(canonical, root)) {
            faults.push_back({it->path().generic_string(), "", "links to a file outside " + folder.generic_string()});
            ec.clear();
            continue;
        }
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int RunDataCheck(const std::vector<std::string>& named, const TypeRegistry& registry, std::ostream& out,
                 const std::vector<OwnFormat>& others) {
    const std::vector<std::string> targets = named.empty() ? std::vector<std::string>{"data"} : named;

    DataLoader loader(registry);
    std::vector<DataFault> faults;
    std::size_t ownFiles = 0;
    for (const std::string& target : targets) {
        std::error_code ec;
        std::vector<fs::path> files;
        const bool folder = fs::is_directory(target, ec);
        if (folder) files = FolderFiles(target, faults);
        else files.push_back(target);
        // A folder given with a main scene in it is the data folder of its files, whatever its
        // name and wherever it lies; inside others each file finds its own.
        const fs::path root = folder && fs::is_regular_file(fs::path(target) / "scene.json", ec) ? fs::path(target) : fs::path();
        for (const fs::path& file : files) {
            const auto own = std::find_if(others.begin(), others.end(),
                                          [&](const OwnFormat& o) { return file.filename() == o.fileName; });
            std::vector<DataFault> found = own == others.end() ? loader.Check(file, root) : own->check(file);
            if (own != others.end()) ++ownFiles;
            faults.insert(faults.end(), found.begin(), found.end());
        }
    }
    for (const DataFault& f : faults) out << f.Line() << "\n";
    if (!faults.empty()) return 1;
    out << "check-data: " << loader.FilesChecked() + ownFiles << " files, " << loader.ObjectsChecked()
        << " objects checked, no faults\n";
    return 0;
}

}  // namespace Platform
