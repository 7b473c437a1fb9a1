#pragma once
// The preference store of the front ends: a small text file in the user's data folder, one
// `key=value` line per entry, keys escaped so that any string round-trips. Loaded when the store
// is made; Save replaces the file atomically under a lock (`<file>.lock`, so two games saving at
// once take turns): it writes a temporary file of its own, fsyncs it, renames it over the old one
// and fsyncs the folder, so a save cut short at any step leaves the old or the new file whole, and
// a save that returned lasts. Only a regular file is read (opened without blocking, then checked)
// or replaced. A file that cannot be read or parsed is set aside as `<file>.bad` (`.bad.2` ... when
// that is taken: none is overwritten) and the store starts from defaults, with one log line.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/StoreFiles.h"
#include "platform/Services.h"

namespace Platform {

class FilePreferenceStore : public PreferenceStore {
public:
    /// Opens the store kept in `file` and loads it now; an empty path keeps the values in memory only.
    explicit FilePreferenceStore(std::filesystem::path file,
                                 std::shared_ptr<StoreFiles> files = StoreFiles::System());

    /// `$XDG_DATA_HOME/soldier-zones/preferences.txt`, or under `~/.local/share` when that is
    /// unset; empty when neither names an absolute folder.
    static std::filesystem::path DefaultFile();

    int GetInt(std::string_view key, int fallback = 0) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    /// Writes every value to the file atomically; a failure is logged and the old file stays.
    void Save() override;

    /// The file the store reads and writes.
    const std::filesystem::path& File() const { return file; }
    /// True when the last Save reached the file (true before any Save).
    bool LastSaveSucceeded() const { return lastSaveOk; }
    /// Called with the temporary file once it is written and synced, just before the rename;
    /// returning false abandons the save right there, as a crash at that moment would.
    void SetBeforeRenameHookForTests(std::function<bool(const std::filesystem::path& temp)> hook) {
        beforeRename = std::move(hook);
    }

    /// A key as written in the file: `\` `=` newline and carriage return escaped.
    static std::string EscapeKey(std::string_view key);
    /// The key behind an escaped one, or nothing when the escaping is broken.
    static std::optional<std::string> UnescapeKey(std::string_view text);

private:
    void Load();
    /// Parses the whole file; false (and `values` untouched) when any line is broken.
    bool Parse(const std::string& text, std::string& fault);
    void SetAside(const std::string& why);
    std::string Serialize() const;
    int WriteTemporary(const std::filesystem::path& temp, const std::string& text) const;

    std::filesystem::path file;
    std::shared_ptr<StoreFiles> files;
    std::map<std::string, int, std::less<>> values;
    std::function<bool(const std::filesystem::path&)> beforeRename;
    bool lastSaveOk = true;
};

}  // namespace Platform
