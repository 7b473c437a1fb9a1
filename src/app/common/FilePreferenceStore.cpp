#include "app/common/FilePreferenceStore.h"

#include "app/common/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <system_error>

namespace Platform {

namespace {

constexpr const char* FILE_NAME = "preferences.txt";
constexpr const char* TEMP_SUFFIX = ".tmp.";
constexpr const char* BAD_SUFFIX = ".bad";
constexpr const char* LOCK_SUFFIX = ".lock";
// Set-aside stores are kept: .bad, .bad.2, ... up to this many, then the oldest names stay taken.
constexpr int MAX_SET_ASIDE = 100;

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// Each save writes its own temporary file, so two games saving at once never share one.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    static std::atomic<unsigned> next{0};
    return WithSuffix(file, TEMP_SUFFIX + std::to_string(::getpid()) + "." + std::to_string(next++));
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file, std::shared_ptr<StoreFiles> files)
    : file(std::move(file)), files(std::move(files)) {
    Load();
}

std::filesystem::path FilePreferenceStore::DefaultFile() {
    // With no usable home there is no folder of ours: writing beside whatever the working
    // folder is would scatter files where the player never looks.
    const std::filesystem::path folder = App::UserDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder.empty() ? folder : folder / FILE_NAME;
}

int FilePreferenceStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

bool FilePreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void FilePreferenceStore::SetInt(std::string_view key, int value) {
    const auto it = values.find(key);
    if (it != values.end()) it->second = value;
    else values.emplace(std::string(key), value);
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

std::string FilePreferenceStore::EscapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char c : key) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> FilePreferenceStore::UnescapeKey(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' || c == '\n' || c == '\r') return std::nullopt;  // must have been escaped
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case '=': out += '='; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

bool FilePreferenceStore::Parse(const std::string& text, std::string& fault) {
    // Every line ends with a newline: a file that stops mid-line was cut short.
    if (!text.empty() && text.back() != '\n') {
        fault = "the last line is incomplete";
        return false;
    }
    std::map<std::string, int, std::less<>> parsed;
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size()) {
        ++lineNumber;
        const std::size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The separator is the first '=' that is not escaped.
        std::size_t split = std::string_view::npos;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') ++i;
            else if (line[i] == '=') {
                split = i;
                break;
            }
        }
        const std::optional<std::string> key =
            split == std::string_view::npos ? std::nullopt : UnescapeKey(line.substr(0, split));
        int value = 0;
        bool valueOk = false;
        if (key) {
            const std::string_view digits = line.substr(split + 1);
            const char* end = digits.data() + digits.size();
            const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
            valueOk = !digits.empty() && ec == std::errc() && ptr == end;
        }
        if (!key || !valueOk) {
            fault = "line " + std::to_string(lineNumber) + " is not key=integer";
            return false;
        }
        parsed[*key] = value;  // a repeated key: the later line wins
    }
    values = std::move(parsed);
    return true;
}

void FilePreferenceStore::Load() {
    values.clear();
    if (file.empty()) return;
    std::string text, detail;
    switch (files->ReadRegular(file, text, detail)) {
        case StoreFiles::Read::Missing: return;  // first run
        case StoreFiles::Read::NotRegular: SetAside("could not be read: it is not a regular file (" + detail + ")"); return;
        case StoreFiles::Read::Failed: SetAside("could not be read (" + detail + ")"); return;
        case StoreFiles::Read::Whole: break;
    }
    std::string fault;
    if (!Parse(text, fault)) SetAside("is corrupt (" + fault + ")");
}

void FilePreferenceStore::SetAside(const std::string& why) {
    values.clear();
    const std::filesystem::path folder = file.parent_path();
    int lock = -1;
    const int locked = files->Lock(WithSuffix(file, LOCK_SUFFIX), lock);
    // The first free name: a store set aside before is never overwritten.
    std::filesystem::path bad;
    int error = EEXIST;
    for (int n = 1; n <= MAX_SET_ASIDE && error == EEXIST; ++n) {
        std::string suffix = BAD_SUFFIX;
        if (n > 1) suffix.append(1, '.').append(std::to_string(n));
        bad = WithSuffix(file, suffix);
        error = files->RenameNoReplace(file, bad);
    }
    if (error == 0) files->SyncFolder(folder);
    if (locked == 0) files->Unlock(lock);
    const std::string kept = error ? "could not be kept aside (" + ErrorWords(error) + ")" : "kept as " + bad.string();
    Log(LogLevel::Warning, "Preferences: " + file.string() + " " + why + "; " + kept + "; starting from defaults");
}

std::string FilePreferenceStore::Serialize() const {
    std::string text;
    for (const auto& [key, value] : values) text += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    return text;
}

int FilePreferenceStore::WriteTemporary(const std::filesystem::path& temp, const std::string& text) const {
    int handle = -1;
    if (const int error = files->CreateNew(temp, handle)) return error;
    int error = files->Write(handle, text);
    if (!error) error = files->Sync(handle);  // the bytes are on the disk before the name points at them
    const int closed = files->Close(handle);
    return error ? error : closed;
}

void FilePreferenceStore::Save() {
    lastSaveOk = false;
    if (file.empty()) return;  // no file to keep them in
    const std::filesystem::path folder = file.parent_path();
    const auto fail = [&](const std::string& why) { Log(LogLevel::Warning, "Preferences: could not save " + file.string() + " (" + why + ")"); };
    if (!folder.empty())
        if (const int error = files->MakeFolders(folder)) return fail(ErrorWords(error));
    // One game at a time replaces the file.
    int lock = -1;
    if (const int error = files->Lock(WithSuffix(file, LOCK_SUFFIX), lock))
        return fail(error == EBUSY ? "another game holds the store" : ErrorWords(error));
    struct Unlocker {
        StoreFiles& files;
        int lock;
        ~Unlocker() { files.Unlock(lock); }
    } unlocker{*files, lock};

    const std::filesystem::path temp = TemporaryFor(file);
    if (const int error = WriteTemporary(temp, Serialize())) {
        files->Remove(temp);
        return fail(ErrorWords(error));
    }
    if (beforeRename && !beforeRename(temp)) return;  // cut short: the old file stays whole
    // Only a regular file is replaced: anything else in its place is kept aside first.
    std::string ignored, detail;
    if (files->ReadRegular(file, ignored, detail) == StoreFiles::Read::NotRegular) {
        files->Unlock(lock);
        unlocker.lock = -1;
        SetAside("is not a regular file (" + detail + ")");
        if (const int error = files->Lock(WithSuffix(file, LOCK_SUFFIX), unlocker.lock)) {
            files->Remove(temp);
            return fail(ErrorWords(error));
        }
    }
    if (const int error = files->Rename(temp, file)) {
        files->Remove(temp);
        return fail(ErrorWords(error));
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    if (const int error = files->SyncFolder(folder)) return fail(ErrorWords(error));
    lastSaveOk = true;
}

}  // namespace Platform
