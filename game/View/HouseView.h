#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Animation.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Resources/Template.h"
#include "engine/UI/Image.h"
#include "engine/UI/TextLabel.h"
#include "game/Model/House/HouseType.h"
#include "game/View/HouseLook.h"
#include "korvel/View/ViewWithModel.h"

namespace Game::Model::House {
class HouseModel;
}

namespace Game::Model::Line {
class LineModel;
}

namespace Game::View::Path {
class PathView;
}

namespace Game::View {

// A house on the map. It shows what its model decides: the count label above it, the look of its
// kind (a template of its own, put under the house's meshes when the model binds the view: a mill, a
// lantern house, the lake, the depot that sends the walkers), the building and window materials of
// its type, the light that grows with each floor, the floors themselves (parts shown
// one by one with the roof lifted on top), the windows of an environment house lit one by one, a
// shake and its own confetti. It also carries the house's authored links: its id, its path and the
// house its units head for. House views come with their map; they are not pooled.
class HouseView : public Korvel::View::ViewWithModel<Model::House::HouseModel> {
  public:
    // Scene units the count label rises (or falls) with each floor.
    static constexpr float kCanvasStepPerFloor = 0.25f;

    std::string_view TypeName() const override { return "HouseView"; }
    // "_id", "_path", "_hpText", "_canvas", "_light", "_startLightScale", "_maxLightScale",
    // "_animation", "_vfxPoint", "_parts", "_ceiling", "_buildings", "_windows", "_falseLight",
    // "_confetti", "_targetHouse", "_marker", "_mesh", "_looks".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Run when the house model binds the view: the look of the house's kind, the first floor's
    // height, the label turned the way the camera looks, and the view listening to its model's gains.
    void Init() override;

    // The look of the house's type (true) or of a house that is not yet active (false).
    void SetActiveMaterial(bool value);
    void SetLightActive(bool value);
    // Grows the light by `delta` per step, never beyond its largest scale.
    void IncLightSize(float delta, int forTimes);
    // Shows (`up`) or hides floors, one per step, with the roof on top.
    void Grow(int forTimes, bool up);
    void SetHpText(int hp, int maxCount);
    // Lights the next window in order.
    void ActiveWindow();
    void PlayConfetti();
    void SetCanvasActive(bool value);
    // Switches off the house's own trigger: no further unit is noticed.
    void CollisionOff();
    void ShakeEffect();
    // Blinks the house's light and swells it a few times: this house lost the level.
    void Flash();
    // The lines drawn from this house: whether one of them leads to the house `id`, and a new one.
    bool HasLine(int id) const;
    void AddLine(const std::shared_ptr<Model::Line::LineModel>& line);

    int Id() const { return _id; }
    View::Path::PathView* Path() const { return _path.Get(); }
    HouseView* TargetHouse() const { return _targetHouse.Get(); }
    Engine::Transform* VfxPoint() const { return _vfxPoint.Get(); }
    int Windows() const { return static_cast<int>(_windows.size()); }
    float DeltaLightScale() const { return _maxLightScale - _startLightScale; }
    Engine::TextLabel* HpText() const { return _hpText.Get(); }
    Engine::Transform* Canvas() const { return _canvas.Get(); }
    Engine::Transform* Light() const { return _light.Get(); }
    Engine::Image* Marker() const { return _marker.Get(); }
    Engine::Transform* Ceiling() const { return _ceiling.Get(); }
    const std::vector<Engine::Ref<Engine::Transform>>& Parts() const { return _parts; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& Buildings() const { return _buildings; }
    const std::vector<Engine::Ref<Engine::MeshRenderer>>& WindowRenderers() const { return _windows; }
    // The look the house wears; null before its model binds it or when no look suits it.
    HouseLook* Look() const { return _look.Get(); }
    int LastIndex() const { return _lastIndex; }
    float LastY() const { return _lastY; }

    // A unit (or anything else) entered the house's trigger: the model decides.
    void OnTriggerEnter(Engine::Collider& other) override;

  private:
    void OnGetDamage(int obj);
    // The completed goal bounces (confetti is the environment house's, thrown by its model).
    void OnComplete();
    void PopLabel();
    // The goal's kind marker shows its kind's picture; a source's is hidden.
    void ShowMarker();
    // Puts the look of the house's kind under its meshes and takes its floors, roof, walls and
    // windows; the look of a plain house (type None) of the same role when the kind has none.
    void Dress();
    Model::House::HouseType Type() const;
    bool IsSource() const;
    bool IsEnvironment() const { return Type() == Model::House::HouseType::Environment; }
    static Engine::Material* WindowMaterialOf(Model::House::HouseType type);

    int _id = 0;
    Engine::Ref<View::Path::PathView> _path;
    Engine::Ref<Engine::TextLabel> _hpText;
    Engine::Ref<Engine::Transform> _canvas;
    // Beside the count: what kind of goal this is (a house, a mill, an energy house, the lake),
    // before its first unit says so; a source has none.
    Engine::Ref<Engine::Image> _marker;
    Engine::Ref<Engine::Transform> _light;
    float _startLightScale = 0.5f;  // the light's local scale with no floor gained
    float _maxLightScale = 1.0f;    // the light's local scale it never grows beyond
    Engine::Ref<Engine::Animation> _animation;
    Engine::Ref<Engine::Transform> _vfxPoint;
    std::vector<Engine::Ref<Engine::Transform>> _parts;
    Engine::Ref<Engine::Transform> _ceiling;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _buildings;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _windows;
    std::vector<Engine::Ref<Engine::Transform>> _falseLight;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _confetti;
    Engine::Ref<HouseView> _targetHouse;
    // The child holding the house's meshes, which the completion bounce scales (the shake moves and
    // scales the building inside it, so the two never fight over one scale).
    Engine::Ref<Engine::Transform> _mesh;
    // The looks a house can wear: templates whose root is a HouseLook.
    std::vector<Engine::Ref<Engine::Template>> _looks;
    Engine::Ref<HouseLook> _look;  // the copy of the chosen look this house wears

    float _lastY = 0.0f;  // scene units: the height of the newest floor
    int _lastIndex = 0;   // the next part of _parts to show
    Engine::Ref<Engine::Material> _windowMat;
    int _windowIndex = 0;
    std::vector<std::weak_ptr<Model::Line::LineModel>> _lines;
    Engine::EventToken _damageSubscription;
    Engine::EventToken _completeSubscription;
    int _shownHp = -1;  // the count the label shows; -1 before the first
    bool _reportedMissingPart = false;
};

}  // namespace Game::View
