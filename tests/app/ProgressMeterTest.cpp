// The report's progress: a bar in place on a terminal, a line per tenth of the work elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/ProgressMeter.h"
#include "platform/Services.h"

namespace {

TEST(ProgressMeterTest, ALogGetsALineEveryTenthAndNoCarriageReturns) {
    struct Case {
        int total;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {20, {"r 2/20 runs", "r 4/20 runs", "r 6/20 runs", "r 8/20 runs", "r 10/20 runs", "r 12/20 runs",
              "r 14/20 runs", "r 16/20 runs", "r 18/20 runs", "r 20/20 runs"}},
        // Fewer pieces than tenths: a line for each piece.
        {3, {"r 1/3 runs", "r 2/3 runs", "r 3/3 runs"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const auto services = Platform::Services::InstallForTests();
        App::ProgressMeter meter("r", "runs", c.total, nullptr);
        for (int done = 1; done <= c.total; ++done) meter.Update(done);
        meter.Finish();
        EXPECT_EQ(services.log->Lines(), c.lines);
        // Work finishing in uneven steps (parallel workers) logs the same lines.
        services.log->Clear();
        App::ProgressMeter jumpy("r", "runs", c.total, nullptr);
        for (int done : {c.total / 3, c.total / 3, c.total - 1, c.total}) jumpy.Update(done);
        EXPECT_EQ(services.log->Lines(), c.lines);
    }
}

TEST(ProgressMeterTest, ATerminalGetsOneBarRedrawnInPlace) {
    const auto services = Platform::Services::InstallForTests();
    std::ostringstream bar;
    App::ProgressMeter meter("r", "runs", 4, &bar);
    for (int done = 1; done <= 4; ++done) meter.Update(done);
    meter.Finish();
    EXPECT_TRUE(services.log->Lines().empty());
    const std::string text = bar.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 4);
    EXPECT_EQ(text.substr(text.rfind('\r')), "\r[########################################] 4/4 runs\n");
}

}  // namespace
