#pragma once

#include "engine/Core/Ref.h"
#include "engine/Resources/Asset.h"
#include "engine/Resources/Resources.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::Tools {

// A settings asset that exists once (the balance, the level layouts, the localisation tables), found
// in the resource store under the simple name of its type: GameBalance is "GameBalance". The type must
// be registered with the resource store under that name.
template <class T>
class SingletonSettingsAsset : public Engine::Asset {
  public:
    // The loaded asset, loading it first if needed; nullptr while there is none (every later access
    // tries again).
    static T* Instance() {
        if (!_instance) {
            Init();
        }
        return _instance.Get();
    }

    static void Init() { _instance = Engine::Resources::Load<T>(TypeNameOf<T>()); }

  private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Korvel::Tools
