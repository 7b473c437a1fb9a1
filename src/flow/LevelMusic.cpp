#include "flow/LevelMusic.h"

#include "platform/Audio.h"

namespace Gameplay {

void LevelMusic::Describe(Platform::TypeBuilder<LevelMusic>& t) { t.Field("theme", &LevelMusic::theme); }

// The next level's music takes over when it comes; between levels the last one plays on.
void LevelMusic::OnEnable() { Platform::CurrentAudio().SetMusic(theme); }

}  // namespace Gameplay
