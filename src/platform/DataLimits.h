#pragma once
// The stated limits of authored data (data/FORMAT.md, "Limits"). Each is far above what a shipped
// level needs and low enough that a hostile file cannot make the loader, the checker or the game
// run out of memory, of stack or of time: every check is linear or n log n in the file's size.
#include <cstddef>
#include <string>

#include "platform/Math.h"

namespace Platform::DataLimits {

/// Bytes of one file (the largest shipped file holds 24 kB).
inline constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
/// Lists and objects inside each other in one file's JSON: room for MAX_OBJECT_DEPTH objects (two
/// levels each, an object and its list of children) and the components and values of the deepest.
inline constexpr int MAX_NESTING = 192;
/// Keys of one JSON object.
inline constexpr std::size_t MAX_KEYS = 256;
/// Objects inside each other in one file (children of children ...).
inline constexpr int MAX_OBJECT_DEPTH = 64;
/// Files reading each other at once: a template placing or naming a template that ...
inline constexpr int MAX_TEMPLATE_DEPTH = 16;
/// Objects one file builds, its templates expanded.
inline constexpr int MAX_OBJECTS = 50000;
/// Bytes of an object's name or tag.
inline constexpr std::size_t MAX_NAME_BYTES = 128;
/// Faults shown per file; the rest are counted in one last line.
inline constexpr std::size_t MAX_FAULTS_SHOWN = 100;
/// Metres from the origin of any position, and of any size or reach: the size of a level.
inline constexpr float MAX_EXTENT = 1000.0f;
/// Of a scale factor, each axis.
inline constexpr float MAX_SCALE = 1000.0f;
/// Degrees of an authored rotation, each axis.
inline constexpr float MAX_ROTATION = 360.0f;
/// Seconds of any authored duration or delay (an hour).
inline constexpr float MAX_DURATION = 3600.0f;
/// Events per second of any authored rate (shots, spawns).
inline constexpr float MAX_RATE = 100.0f;
/// Enemies one zone releases in all its waves, and waves of one zone.
inline constexpr int MAX_ZONE_ENEMIES = 1000;
inline constexpr int MAX_ZONE_WAVES = 100;
/// Spawners, turret sites and barrels of one zone; zones of one level.
inline constexpr std::size_t MAX_ZONE_PARTS = 64;
/// Cells of a navigation mesh's grid (width times depth, in cells).
inline constexpr long long MAX_NAV_CELLS = 4LL * 1024 * 1024;

/// True when lo <= value <= hi (never for NaN).
inline bool Within(float value, float lo, float hi) { return value >= lo && value <= hi; }
/// True when every axis of `v` lies from lo to hi.
inline bool Within(const Vec3& v, float lo, float hi) { return Within(v.x, lo, hi) && Within(v.y, lo, hi) && Within(v.z, lo, hi); }
/// "from 0 to 1000 metres" for messages.
inline std::string Range(float lo, float hi, const char* unit) {
    auto text = [](float f) {
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "from " + text(lo) + " to " + text(hi) + (*unit ? " " : "") + unit;
}

}  // namespace Platform::DataLimits
