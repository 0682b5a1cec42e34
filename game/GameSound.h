#pragma once

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Ref.h"
#include "game/Enums/GameSoundType.h"

namespace Game {

// One row of the sound table: which clip plays for a sound type.
class GameSound {
  public:
    Enums::GameSoundType Type = Enums::GameSoundType::None;
    Engine::Ref<Engine::AudioClip> Clip;

    template <class V>
    void Fields(V& v) {
        v("Type", Type);
        v("Clip", Clip);
    }
};

}  // namespace Game
