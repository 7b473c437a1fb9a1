#include "app/common/FilePreferenceStore.h"

#include "app/common/UserDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace Platform {

namespace {

constexpr const char* FILE_NAME = "preferences.txt";
constexpr const char* TEMP_SUFFIX = ".tmp";
constexpr const char* BAD_SUFFIX = ".bad";

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

std::string ErrnoText() { return std::strerror(errno); }

enum class ReadResult { Missing, Read, Unreadable };

ReadResult ReadWhole(const std::filesystem::path& path, std::string& out, std::string& fault) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;  // nothing saved yet
        fault = ErrnoText();
        return ReadResult::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fault = ErrnoText();
            ::close(fd);
            return ReadResult::Unreadable;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself last: the folder's entry is what a power cut could lose.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file(std::move(file)) { Load(); }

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
    std::string text, fault;
    switch (ReadWhole(file, text, fault)) {
        case ReadResult::Missing: return;  // first run
        case ReadResult::Unreadable: SetAside("could not be read (" + fault + ")"); return;
        case ReadResult::Read: break;
    }
    if (!Parse(text, fault)) SetAside("is corrupt (" + fault + ")");
}

void FilePreferenceStore::SetAside(const std::string& why) {
    values.clear();
    const std::filesystem::path bad = WithSuffix(file, BAD_SUFFIX);
    std::error_code ec;
    std::filesystem::rename(file, bad, ec);
    const std::string kept = ec ? "could not be kept aside (" + ec.message() + ")" : "kept as " + bad.string();
    Log(LogLevel::Warning, "Preferences: " + file.string() + " " + why + "; " + kept + "; starting from defaults");
}

std::string FilePreferenceStore::Serialize() const {
    std::string text;
    for (const auto& [key, value] : values) text += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    return text;
}

bool FilePreferenceStore::WriteTemporary(const std::filesystem::path& temp, const std::string& text,
                                         std::string& fault) const {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fault = ErrnoText();
        return false;
    }
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) fault = ErrnoText();
    if (::close(fd) != 0 && ok) {
        fault = ErrnoText();
        return false;
    }
    return ok;
}

void FilePreferenceStore::Save() {
    lastSaveOk = false;
    if (file.empty()) return;  // no file to keep them in
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path temp = WithSuffix(file, TEMP_SUFFIX);
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string fault;
    if (ec) fault = ec.message();
    else if (!WriteTemporary(temp, Serialize(), fault)) ::unlink(temp.c_str());
    if (!fault.empty()) {
        Log(LogLevel::Warning, "Preferences: could not save " + file.string() + " (" + fault + ")");
        return;
    }
    if (beforeRename && !beforeRename()) return;  // cut short: the old file stays whole
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        Log(LogLevel::Warning, "Preferences: could not save " + file.string() + " (" + ErrnoText() + ")");
        ::unlink(temp.c_str());
        return;
    }
    SyncFolder(folder);
    lastSaveOk = true;
}

}  // namespace Platform
