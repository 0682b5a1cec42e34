#pragma once

#include <string_view>

#include "engine/Resources/Asset.h"

namespace Engine {

// A sound or a piece of music, loaded from a WAV or OGG file under assets/ by the platform layer,
// which keeps the decoded samples in its own subclass. A clip made in code (tests, headless runs)
// carries only its length.
class AudioClip : public Asset {
  public:
    AudioClip() = default;
    explicit AudioClip(float lengthSeconds) : _length(lengthSeconds) {}

    std::string_view TypeName() const override { return "AudioClip"; }

    // Length in seconds; 0 when unknown.
    float Length() const { return _length; }

  protected:
    void SetLength(float lengthSeconds) { _length = lengthSeconds; }

  private:
    float _length = 0.0f;
};

}  // namespace Engine
