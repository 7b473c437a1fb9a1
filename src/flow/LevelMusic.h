#pragma once
// A level's music: while the level is there its theme's loop plays (see the audio output's
// SetMusic); the theme names one of the front end's loops, and an unknown name plays none.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class LevelMusic : public Platform::Component {
public:
    /// Authored fields: theme.
    static void Describe(Platform::TypeBuilder<LevelMusic>& t);

    const std::string& Theme() const { return theme; }

protected:
    void OnEnable() override;

private:
    std::string theme;
};

}  // namespace Gameplay
