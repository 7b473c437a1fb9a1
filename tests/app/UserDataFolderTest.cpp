/*
 * Checks how the data and cache folders are derived from an XDG value and a home value passed in
 * as arguments, and how timestamped file names are built.
 */
#include "app/common/UserDataFolder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace App;

TEST(UserDataFolder, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // An XDG value counts only when it is an absolute path; a null, empty or relative one falls
    // back to home. When home is not absolute either, the result is an empty path.
    const std::vector<Case> cases = {
        {"/data", "/home/u", "/data/soldier-zones"},
        {nullptr, "/home/u", "/home/u/.local/share/soldier-zones"},
        {"", "/home/u", "/home/u/.local/share/soldier-zones"},
        {"relative/dir", "/home/u", "/home/u/.local/share/soldier-zones"},  // relative XDG is ignored
        {nullptr, nullptr, {}},
        {"", "not/absolute", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDataFolderFor(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(null)") << " / " << (c.home ? c.home : "(null)");
}

TEST(UserDataFolder, CacheFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {"/cache", "/home/u", "/cache/soldier-zones"},
        {nullptr, "/home/u", "/home/u/.cache/soldier-zones"},
        {"relative/dir", "/home/u", "/home/u/.cache/soldier-zones"},
        {nullptr, "not/absolute", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserCacheFolderFor(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(null)") << " / " << (c.home ? c.home : "(null)");
}

TEST(UserDataFolder, ScreenshotNamesSortByTime) {
    // The last three digits are milliseconds, 123 here and 005 below. The seconds have to come
    // first in the name, since 005 alone would sort before 123.
    const std::string earlier = TimestampedName("screenshot", 1700000000123LL, ".png");
    const std::string later = TimestampedName("screenshot", 1700000001005LL, ".png");
    EXPECT_LT(earlier, later);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(earlier.rfind("screenshot-", 0), 0u);
    EXPECT_NE(earlier.find("-123.png"), std::string::npos);
}
