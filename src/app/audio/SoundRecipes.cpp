/*
 * Reads a sounds file into a SoundSet and gathers the faults it finds, each with its file and JSON
 * path, instead of stopping at the first bad field. ReadSounds checks the file as a whole,
 * ReadClip takes one clip, and ReadVoices passes its list entries to ReadOscillator or ReadNoise.
 * Each of these objects is read through Fields, which reports unknown keys on construction and
 * checks ranges on reading. The single Faults object is shared by reference down the whole path,
 * and its being empty at the end decides whether the caller's set is replaced.
 */
#include "app/audio/SoundRecipes.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Audio.h"
#include "platform/DataText.h"

namespace App {

namespace {

using Json = nlohmann::json;
using namespace Platform::DataLoading;

// A sounds file of more than this is not a list of sixteen recipes.
constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
// A clip of more than this many seconds, or with more voices than this, is a typo.
constexpr double MAX_SECONDS = 10.0;
// Applies to each list by itself: a clip may have 64 oscillators and 64 noise bursts.
constexpr std::size_t MAX_VOICES = 64;
// Pitches and filter corners, hertz: what a speaker plays and the highest sample rate can hold.
constexpr double MIN_HERTZ = 1.0;
constexpr double MAX_HERTZ = 24000.0;
// Fastest vibrato or chop, per second.
constexpr double MAX_RATE = 100.0;

// Serves both the lookup and the names listed in fault messages; the map's order makes that list
// alphabetical.
const std::map<std::string, Wave> WAVES = {
    {"saw", Wave::Saw}, {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}};

std::vector<std::string> WaveNames() {
    std::vector<std::string> out;
    for (const auto& entry : WAVES) out.push_back(entry.first);
    return out;
}

// Where the faults go, and how the file is named in them.
struct Faults {
    std::string file;
    std::vector<Platform::DataFault> list;
    void Add(const std::string& path, std::string message) { list.push_back({file, path, std::move(message)}); }
};

// One JSON object's fields, read with checks; faults under the object's path.
class Fields {
public:
    // Keeps references to `object` and `faults`, so both must outlive this reader. The path is a
    // copy of its own.
    Fields(const Json& object, std::string at, const std::vector<std::string>& known, Faults& faults)
        : object(object), at(std::move(at)), faults(faults) {
        if (!object.is_object()) {
            // `this->at` is needed here and below: the parameter of the same name has been moved
            // from.
            faults.Add(this->at, "expected an object, got " + Kind(object));
            return;
        }
        for (const auto& entry : object.items())
            if (std::find(known.begin(), known.end(), entry.key()) == known.end())
                faults.Add(Child(this->at, entry.key()), "unknown field " + Quote(entry.key()) + Suggest(entry.key(), known));
    }

    bool Has(const char* key) const { return object.is_object() && object.contains(key); }
    // Call Has first: the library's `at` throws when the key is absent.
    const Json& At(const char* key) const { return object.at(key); }
    std::string PathOf(const char* key) const { return Child(at, key); }
    const std::string& Path() const { return at; }
    Faults& Out() { return faults; }

    // A number from `low` to `high`; left as it is when absent and not `required`.
    void Number(const char* key, double low, double high, float& out, bool required = true) {
        if (!Has(key)) {
            if (required) faults.Add(at, "missing field " + Quote(key));
            return;
        }
        Read(object.at(key), Child(at, key), low, high, out);
    }

    // One number, or [from, to] for a glide.
    void Glide(const char* key, double low, double high, float& from, float& to) {
        // Unlike Number, this has no optional form: a missing glide is a fault.
        if (!Has(key)) {
            faults.Add(at, "missing field " + Quote(key));
            return;
        }
        const Json& value = object.at(key);
        const std::string path = Child(at, key);
        if (!value.is_array()) {
            // A single number sets both ends, so the value stays constant: 440 reads as [440,
            // 440]. If it is refused, both ends keep what they had.
            if (Read(value, path, low, high, from)) to = from;
        } else if (value.size() != 2) {
            faults.Add(path, "expected one number or [from, to], got a list of " + std::to_string(value.size()));
        } else {
            // The ends are checked separately, so [0, 99999] for a pitch yields two faults, under
            // .../0 and .../1.
            Read(value[0], Child(path, std::size_t{0}), low, high, from);
            Read(value[1], Child(path, std::size_t{1}), low, high, to);
        }
    }

private:
    // Writes `out` only on success; on a fault the caller's value stays and reading goes on. Both
    // bounds are allowed values.
    bool Read(const Json& value, const std::string& path, double low, double high, float& out) {
        if (!value.is_number()) {
            faults.Add(path, "expected a number, got " + Kind(value));
            return false;
        }
        const double v = value.get<double>();
        // Written as a negation so that NaN, for which both comparisons are false, is refused too.
        if (!(v >= low && v <= high)) {
            faults.Add(path, "expected a number from " + FormatNumber(low) + " to " + FormatNumber(high) + ", got " +
                                 FormatNumber(v));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    const Json& object;
    std::string at;
    Faults& faults;
};

// When a voice starts and how loud it is over time; it must end inside its clip.
template <class Voice>
void ReadEnvelope(Fields& f, Voice& v, float clipLength) {
    // These five fields are required and have the same names in both voice types, which is what
    // lets one template serve them.
    f.Number("start", 0.0, MAX_SECONDS, v.start);
    f.Number("length", 0.001, MAX_SECONDS, v.length);
    f.Number("level", 0.0, 1.0, v.level);
    f.Number("attack", 0.0, MAX_SECONDS, v.attack);
    f.Number("decay", 0.0, MAX_SECONDS, v.decay);
    constexpr float SLACK = 1e-4f;  // the sum of two decimals in floats
    // In a clip of 0.3 s, start 0.2 with length 0.1 fits, while length 0.15 ends at 0.35 and is a
    // fault. A field refused above takes part with the value it had before.
    if (v.start + v.length > clipLength + SLACK)
        f.Out().Add(f.Path(), "ends at " + FormatNumber(v.start + v.length) + " s, after its clip's " +
                                  FormatNumber(clipLength) + " s");
}

Oscillator ReadOscillator(const Json& json, const std::string& at, float clipLength, Faults& faults) {
    Fields f(json, at, {"start", "length", "wave", "pitch", "level", "attack", "decay", "vibrato", "lowPass"}, faults);
    Oscillator o;
    // The reader's constructor has already reported the wrong type; going on would add a
    // missing-field fault for each required field.
    if (!json.is_object()) return o;
    ReadEnvelope(f, o, clipLength);
    f.Glide("pitch", MIN_HERTZ, MAX_HERTZ, o.from, o.to);
    if (!f.Has("wave")) {
        faults.Add(at, "missing field \"wave\"");
    } else {
        const Json& wave = f.At("wave");
        // A value that is not a string is looked up under a name no wave has, so both mistakes end
        // in the one fault below, which shows either the wrong name or the wrong type.
        const std::string name = wave.is_string() ? wave.get<std::string>() : std::string();
        const auto found = WAVES.find(name);
        if (found != WAVES.end()) o.wave = found->second;
        else
            faults.Add(f.PathOf("wave"), "expected one of " + Join(WaveNames()) + ", got " +
                                             (wave.is_string() ? Quote(name) + Suggest(name, WaveNames()) : Kind(wave)));
    }
    // Optional: when absent, `cutoff` keeps its default. The bank filters only for a cutoff above
    // 0, and the lower bound here keeps a file from writing 0.
    f.Number("lowPass", MIN_HERTZ, MAX_HERTZ, o.cutoff, false);
    if (f.Has("vibrato")) {
        // A reader of its own, so that unknown keys and bad values inside are reported under the
        // vibrato's path. The vibrato may be left out, but once present it needs both fields.
        Fields vibrato(f.At("vibrato"), f.PathOf("vibrato"), {"rate", "depth"}, faults);
        if (f.At("vibrato").is_object()) {
            vibrato.Number("rate", 0.0, MAX_RATE, o.vibratoRate);
            vibrato.Number("depth", 0.0, 1.0, o.vibratoDepth);
        }
    }
    return o;
}

NoiseBurst ReadNoise(const Json& json, const std::string& at, float clipLength, Faults& faults) {
    Fields f(json, at, {"start", "length", "lowPass", "level", "attack", "decay", "pulse"}, faults);
    NoiseBurst n;
    if (!json.is_object()) return n;
    ReadEnvelope(f, n, clipLength);
    // For noise the low pass is required and may glide, while an oscillator's is a single optional
    // number.
    f.Glide("lowPass", MIN_HERTZ, MAX_HERTZ, n.from, n.to);
    if (f.Has("pulse")) {
        Fields pulse(f.At("pulse"), f.PathOf("pulse"), {"from", "to", "depth"}, faults);
        // Skips the three required fields when the pulse is not an object, since that has been
        // reported by the line above.
        if (f.At("pulse").is_object()) {
            pulse.Number("from", 0.0, MAX_RATE, n.pulseFrom);
            pulse.Number("to", 0.0, MAX_RATE, n.pulseTo);
            pulse.Number("depth", 0.0, 1.0, n.pulseDepth);
        }
    }
    return n;
}

// Appends one voice per list entry, using `read` for the type at hand. An absent list is fine; one
// of the wrong type or too long is reported and none of it is read.
template <class Voice, class Read>
void ReadVoices(Fields& clip, const char* key, float clipLength, std::vector<Voice>& out, Read read) {
    if (!clip.Has(key)) return;
    const Json& list = clip.At(key);
    const std::string at = clip.PathOf(key);
    if (!list.is_array()) return clip.Out().Add(at, "expected a list, got " + Kind(list));
    if (list.size() > MAX_VOICES)
        return clip.Out().Add(at, "expected at most " + std::to_string(MAX_VOICES) + " voices, got " +
                                      std::to_string(list.size()));
    // An entry with faults is still appended; the faults recorded on the way make ReadSounds
    // discard the whole set.
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(read(list[i], Child(at, i), clipLength, clip.Out()));
}

ClipRecipe ReadClip(const std::string& name, const Json& json, const std::string& at, Faults& faults) {
    Fields f(json, at, {"length", "peak", "oscillators", "noise"}, faults);
    ClipRecipe clip;
    clip.name = name;
    if (!json.is_object()) return clip;
    // The length must be read before the voices, because each voice's end is checked against it.
    f.Number("length", 0.001, MAX_SECONDS, clip.length);
    f.Number("peak", 0.01, 1.0, clip.peak);
    ReadVoices(f, "oscillators", clip.length, clip.oscillators, ReadOscillator);
    ReadVoices(f, "noise", clip.length, clip.noise, ReadNoise);
    if (clip.oscillators.empty() && clip.noise.empty()) faults.Add(at, "a clip needs an oscillator or a noise");
    return clip;
}

}  // namespace

// Returns the faults, an empty list meaning success. `sounds` is replaced only then; after any
// fault it keeps its earlier contents, so a bad file cannot leave a half-read set.
std::vector<Platform::DataFault> ReadSounds(const std::filesystem::path& file, SoundSet& sounds) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    // If the path cannot be resolved, the faults name the file as the caller gave it.
    Faults faults{error ? file.generic_string() : Display(canonical), {}};
    // The call resets `error` on success, so a failure to resolve the path above does not count as
    // a failure here.
    const auto size = std::filesystem::file_size(file, error);
    // The comma adds the fault and then yields the list as the return value; the early returns
    // below do the same.
    if (error) return faults.Add("", ErrorText(error)), faults.list;
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > MAX_FILE_BYTES)
        return faults.Add("", "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes; not a sounds file"), faults.list;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: bad text gives a discarded value instead, and so
    // does an empty file.
    const Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) return faults.Add("", "not valid JSON"), faults.list;
    Fields top(root, "", {"clips"}, faults);
    // Not silent: the reader made above has already reported that the root is no object.
    if (!root.is_object()) return faults.list;
    if (!top.Has("clips")) return faults.Add("", "missing field \"clips\""), faults.list;
    const Json& clips = top.At("clips");
    if (!clips.is_object()) return faults.Add("/clips", "expected an object, got " + Kind(clips)), faults.list;

    // The game's own list of clips is the one place their names live: each needs a recipe here.
    std::vector<std::string> names;
    for (const std::string_view name : Platform::Audio::ClipNames()) names.emplace_back(name);
    for (const auto& entry : clips.items())
        if (std::find(names.begin(), names.end(), entry.key()) == names.end())
            faults.Add(Child("/clips", entry.key()),
                       "no sound of the game is called " + Quote(entry.key()) + Suggest(entry.key(), names));
    SoundSet read;
    // Goes by the game's list, not the file's order, so the recipes come out in the order of
    // ClipNames() and each missing clip gets its own fault.
    for (const std::string& name : names) {
        if (!clips.contains(name)) {
            faults.Add("/clips", "missing clip " + Quote(name));
            continue;
        }
        read.push_back(ReadClip(name, clips.at(name), Child("/clips", name), faults));
    }
    if (faults.list.empty()) sounds = std::move(read);
    return faults.list;
}

}  // namespace App
