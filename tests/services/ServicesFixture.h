#pragma once
// Services for the facade tests: memory preferences and log, a clean slate of static state.
#include <string>
#include <vector>

#include "platform/RunState.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace ServicesTest {

constexpr float FRAME = 0.02f;

class ServicesTestBase {
public:
    ServicesTestBase() : services(Platform::Services::InstallForTests()) { Platform::RunStatics::ResetAll(); }
    ~ServicesTestBase() { Platform::RunStatics::ResetAll(); }

    /// Runs whole seconds of game time in fixed frames.
    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    const std::vector<std::string>& Lines() const { return services.log->Lines(); }

    Platform::Services::TestSet services;
    Platform::Scene scene;
};

}  // namespace ServicesTest
