#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Scene/Component.h"
#include "game/Model/House/HouseType.h"

namespace Game::View {

// One way a house can look, authored as a template of its own: a cottage, the lamplighters' depot
// that sends the walkers out, a mill, a lantern house or the lake. The house view puts the look of
// its kind under its meshes when its model binds it, and drives the floors, roof, walls and windows
// the look names. A mill's sails turn while the mill fills itself.
class HouseLook final : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "HouseLook"; }
    // "_houseType", "_source", "_labelHeight", "_parts", "_ceiling", "_buildings", "_windows",
    // "_sails", "_sailTurnSpeed".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Whether this is the look of a house of `type` that sends walkers (`source`) or takes them.
    bool Dresses(Model::House::HouseType type, bool source) const {
        return type == _houseType && source == _source;
    }
    bool Source() const { return _source; }
    Model::House::HouseType HouseType() const { return _houseType; }
    float LabelHeight() const { return _labelHeight; }
    const std::vector<Engine::Ref<Engine::Transform>>& Parts() const { return _parts; }
    const Engine::Ref<Engine::Transform>& Ceiling() const { return _ceiling; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Buildings() const { return _buildings; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Windows() const { return _windows; }
    Engine::Transform* Sails() const { return _sails.Get(); }

    // Starts or stops the sails (a look without sails ignores it).
    void SetTurning(bool turning) { _turning = turning; }
    bool Turning() const { return _turning; }

  protected:
    void Update() override;

  private:
    Model::House::HouseType _houseType = Model::House::HouseType::None;
    bool _source = false;
    float _labelHeight = 1.4f;  // scene units above the house's foot: the count label over the roof
    std::vector<Engine::Ref<Engine::Transform>> _parts;
    Engine::Ref<Engine::Transform> _ceiling;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _buildings;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _windows;
    // The hub the sails hang on; it turns about its own z axis, which points away from the camera.
    Engine::Ref<Engine::Transform> _sails;
    float _sailTurnSpeed = 90.0f;  // degrees per second of play: a quarter turn each second
    bool _turning = false;
};

}  // namespace Game::View
