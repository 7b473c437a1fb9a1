#pragma once
// A table case's GoogleTest name from its words: "a link out of data/" becomes ALinkOutOfData.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string CaseName(const char* what) {
    std::string name;
    bool upper = true;
    for (const char* p = what; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (std::isalnum(ch)) {
            name += upper ? static_cast<char>(std::toupper(ch)) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// For INSTANTIATE_TEST_SUITE_P over cases that carry their words in `what`.
struct NameByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.what);
    }
};
