#include "game/View/HouseView.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tweens.h"
#include "game/Balance/GameBalance.h"
#include "game/GameCamera.h"
#include "game/GameResourcesTools.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/Line/LineModel.h"
#include "game/View/Path/PathView.h"

namespace Game::View {

using Model::House::HouseType;

namespace {

// The material named by a look's asset path; none for an empty path.
Engine::Material* MaterialAt(const std::string& path) {
    return path.empty() ? nullptr : Engine::Resources::Load<Engine::Material>(path);
}

const Balance::HouseVisual& VisualOf(HouseType type) {
    static const Balance::HouseVisual kNoMaterials;
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    return balance != nullptr ? balance->GetHouseVisual(type) : kNoMaterials;
}

void SetActive(const Engine::Ref<Engine::Transform>& target, bool active) {
    if (Engine::Transform* transform = target.Get()) {
        transform->GetGameObject().SetActive(active);
    }
}

// The first child of a transform: the mesh that shows a floor, the roof or the light. Animations
// play on it, so the positions and scales the house keeps stay exactly where its rules put them.
Engine::Transform* LookOf(Engine::Transform* transform) {
    return transform != nullptr && transform->ChildCount() > 0 ? &transform->GetChild(0) : nullptr;
}

// Shows a look growing from `from` times its size back to its size over `duration` seconds of play.
// A growth still running first jumps to its end, so the size it comes back to is always the rest.
void GrowLook(Engine::Transform& look, glm::vec3 from, float duration, Engine::Ease ease) {
    Engine::Tweens::Kill(look, true);
    if (duration <= 0.0f) {
        return;
    }
    const glm::vec3 rest = look.LocalScale();
    look.SetLocalScale(rest * from);
    Engine::Tweens::ScaleTo(look, rest, duration).SetEase(ease).SetUpdate(Engine::UpdateType::Manual);
}

}  // namespace

void HouseView::Fields(Engine::FieldVisitor& visitor) {
    ViewWithModel::Fields(visitor);
    visitor("_id", _id);
    visitor("_path", _path);
    visitor("_hpText", _hpText);
    visitor("_canvas", _canvas);
    visitor("_light", _light);
    visitor("_startLightScale", _startLightScale);
    visitor("_maxLightScale", _maxLightScale);
    visitor("_animation", _animation);
    visitor("_vfxPoint", _vfxPoint);
    visitor("_parts", _parts);
    visitor("_ceiling", _ceiling);
    visitor("_buildings", _buildings);
    visitor("_windows", _windows);
    visitor("_falseLight", _falseLight);
    visitor("_confetti", _confetti);
    visitor("_targetHouse", _targetHouse);
    visitor("_marker", _marker);
    visitor("_mesh", _mesh);
    visitor("_looks", _looks);
}

void HouseView::Init() {
    Dress();
    _lastY = transform().Position().y;
    _lastIndex = 0;
    _lines.clear();
    if (Engine::Transform* canvas = _canvas.Get()) {
        if (const Engine::Camera* camera = GameCamera::EngineCam()) {
            // The label faces the way the camera looks, so it reads flat on the screen.
            canvas->LookAt(canvas->Position() + camera->GetTransform().Forward());
        }
    }
    if (const std::shared_ptr<Model::House::HouseModel> model = Model()) {
        // After the model's own handler, which it added when it started.
        Engine::Ref<HouseView> self = this;
        _damageSubscription = model->GetDamage.Subscribe([self](int value) {
            if (HouseView* view = self.Get()) {
                view->OnGetDamage(value);
            }
        });
        // After the level flow's handler, which it added before binding the view: by then the
        // level progress knows whether this was the last goal.
        _completeSubscription = model->Complete.Subscribe([self](Model::House::HouseModel&) {
            if (HouseView* view = self.Get()) {
                view->OnComplete();
            }
        });
    }
    _shownHp = -1;
    ShowMarker();
    // The lit look's materials are loaded with the house, so lighting it in play reads no file.
    const Balance::HouseVisual& lit = VisualOf(Type());
    MaterialAt(lit.Building);
    MaterialAt(lit.Window);
    BaseView::Init();
}

void HouseView::ShowMarker() {
    Engine::Image* marker = _marker.Get();
    if (marker == nullptr) {
        return;
    }
    const bool goal = Model() != nullptr && !IsSource();
    marker->GetGameObject().SetActive(goal);
    if (goal) {
        constexpr std::string_view kMarkers[] = {"marker_house", "marker_mill", "marker_energy",
                                                 "marker_lake"};
        const auto kind = static_cast<std::size_t>(Type());
        marker->SetSprite(
            GameResourcesTools::GetSprite(kind < std::size(kMarkers) ? kMarkers[kind] : kMarkers[0]));
    }
}

void HouseView::Dress() {
    if (_looks.empty()) {
        return;  // the house wears the meshes authored in its own template
    }
    const HouseType type = Type();
    const bool source = IsSource();
    const auto suits = [&](HouseType kind) -> const HouseLook* {
        for (const Engine::Ref<Engine::Template>& look : _looks) {
            const Engine::GameObject* root = look ? look->Root() : nullptr;
            const HouseLook* candidate = root != nullptr ? root->GetComponent<HouseLook>() : nullptr;
            if (candidate != nullptr && candidate->Dresses(kind, source)) {
                return candidate;
            }
        }
        return nullptr;
    };
    const HouseLook* chosen = suits(type);
    if (chosen == nullptr) {
        chosen = suits(HouseType::None);
    }
    if (chosen == nullptr) {
        Engine::Log::Error("House {} has no look for its kind ({}, {}) nor a plain one; it shows no building",
                           _id, static_cast<int>(type), source ? "a source" : "a goal");
        return;
    }
    if (_look && _look->Dresses(chosen->HouseType(), source)) {
        return;  // bound again: it already wears this look
    }
    if (HouseLook* worn = _look.Get()) {
        Engine::Scene::Destroy(&worn->GetGameObject());
    }
    Engine::Transform* parent = _mesh.Get() != nullptr ? _mesh.Get() : &transform();
    _look = Engine::Instantiate(*chosen, parent);
    HouseLook& look = *_look;
    _parts = look.Parts();
    _ceiling = look.Ceiling();
    _buildings = look.Buildings();
    _windows = look.Windows();
    if (Engine::Transform* canvas = _canvas.Get()) {
        const glm::vec3 at = canvas->LocalPosition();
        canvas->SetLocalPosition({at.x, look.LabelHeight(), at.z});
    }
}

bool HouseView::IsSource() const {
    const std::shared_ptr<Model::House::HouseModel> model = Model();
    return model != nullptr && model->HouseParam().ActiveOnStart;
}

HouseType HouseView::Type() const {
    const std::shared_ptr<Model::House::HouseModel> model = Model();
    return model != nullptr ? model->HouseParam().HouseType : HouseType::None;
}

Engine::Material* HouseView::WindowMaterialOf(HouseType type) {
    return MaterialAt(VisualOf(type).Window);
}

void HouseView::OnGetDamage(int /*obj*/) {
    if (const std::shared_ptr<Model::House::HouseModel> model = Model()) {
        model->GetDamage.Unsubscribe(_damageSubscription);
    }
    if (IsEnvironment()) {
        return;
    }
    if (HouseLook* look = _look.Get()) {
        look->SetTurning(true);  // a mill's sails turn from its first gain until it is full
    }
    SetLightActive(true);
    _windowMat = WindowMaterialOf(Type());
    for (const auto& window : _windows) {
        if (window) {
            window->SetMainMaterial(_windowMat.Get());
        }
    }
}

void HouseView::SetActiveMaterial(bool value) {
    const Balance::HouseVisual& visual = VisualOf(value ? Type() : HouseType::None);
    Engine::Material* building = MaterialAt(visual.Building);
    Engine::Material* window = MaterialAt(visual.Window);
    for (const auto& renderer : _buildings) {
        if (renderer) {
            renderer->SetMainMaterial(building);
        }
    }
    for (const auto& renderer : _windows) {
        if (!renderer) {
            continue;
        }
        if (renderer->MaterialCount() > 1) {
            renderer->SetMaterial(1, window);
        } else {
            renderer->SetMainMaterial(window);
        }
    }
}

void HouseView::Flash() {
    // Three blinks in a little under two seconds: long enough to find the house under the failed
    // window's dimming, short enough to be over before the player taps to try again.
    constexpr int kBlinks = 3;
    constexpr float kHalfBlink = 0.3f;  // seconds
    constexpr float kSwell = 1.15f;     // times the house's size
    Engine::Transform& house = transform();
    const glm::vec3 rest = house.LocalScale();
    Engine::Sequence blinks = Engine::Tweens::CreateSequence();
    for (int blink = 0; blink < kBlinks; ++blink) {
        blinks = blinks.AppendCallback([this] { SetLightActive(false); })
                     .Append(Engine::Tweens::ScaleTo(house, rest * kSwell, kHalfBlink))
                     .AppendCallback([this] { SetLightActive(true); })
                     .Append(Engine::Tweens::ScaleTo(house, rest, kHalfBlink));
    }
    blinks.SetTarget(*this).SetUpdate(Engine::UpdateType::Manual);
}

void HouseView::SetLightActive(bool value) {
    SetActive(_light, value);
    for (const auto& light : _falseLight) {
        SetActive(light, value);
    }
}

void HouseView::IncLightSize(float delta, int forTimes) {
    Engine::Transform* light = _light.Get();
    if (light == nullptr) {
        return;
    }
    if (!light->GetGameObject().ActiveInHierarchy()) {
        light->GetGameObject().SetActive(true);
    }
    if (IsEnvironment()) {
        return;
    }
    const glm::vec3 before = light->LocalScale();
    for (int i = 0; i < forTimes; ++i) {
        const glm::vec3 scale = light->LocalScale();
        light->SetLocalScale(scale.y + delta > _maxLightScale ? glm::vec3(_maxLightScale) : scale + delta);
    }
    const glm::vec3 after = light->LocalScale();
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    Engine::Transform* look = LookOf(light);
    if (balance != nullptr && look != nullptr && after.x > 0.0f && after.y > 0.0f && after.z > 0.0f &&
        before != after) {
        // The light has its new size at once; its look swells there from the old one.
        GrowLook(*look, before / after, balance->LightGrowDuration, Engine::Ease::OutQuad);
    }
}

void HouseView::Grow(int forTimes, bool up) {
    if (IsEnvironment()) {
        return;
    }
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    const float growDelta = balance != nullptr ? balance->GrowDelta : 0.0f;
    for (int i = 0; i < forTimes; ++i) {
        const int index = up ? _lastIndex : _lastIndex - 1;
        if (index < 0 || index >= static_cast<int>(_parts.size()) ||
            !_parts[static_cast<std::size_t>(index)]) {
            if (!_reportedMissingPart) {
                _reportedMissingPart = true;
                Engine::Log::Error("House {} has {} floor parts; floor {} has none to show", _id,
                                   _parts.size(), index + 1);
            }
            return;
        }
        Engine::Transform& part = *_parts[static_cast<std::size_t>(index)];
        _lastIndex = up ? _lastIndex + 1 : _lastIndex - 1;
        _lastY += up ? growDelta : -growDelta;
        part.GetGameObject().SetActive(up);
        const glm::vec3 at = part.LocalPosition();
        part.SetLocalPosition({at.x, up ? _lastY : 0.0f, at.z});
        if (Engine::Transform* roof = _ceiling.Get()) {
            roof->SetLocalPosition({at.x, _lastY, at.z});
        }
        if (Engine::Transform* storey = LookOf(&part); up && storey != nullptr && balance != nullptr) {
            // The new floor grows up out of the one below.
            GrowLook(*storey, {1.0f, 0.0f, 1.0f}, balance->FloorRiseDuration, Engine::Ease::OutBack);
        }
        if (Engine::Transform* roof = LookOf(_ceiling.Get()); roof != nullptr && balance != nullptr) {
            // The roof's look follows from where it stood, up or down by one floor.
            Engine::Tweens::Kill(*roof, true);
            const glm::vec3 rest = roof->LocalPosition();
            roof->SetLocalPosition(rest - glm::vec3(0.0f, up ? growDelta : -growDelta, 0.0f));
            Engine::Tweens::LocalMoveTo(*roof, rest, balance->FloorRiseDuration)
                .SetEase(Engine::Ease::OutBack)
                .SetUpdate(Engine::UpdateType::Manual);
        }
        if (Engine::Transform* canvas = _canvas.Get()) {
            const glm::vec3 label = canvas->LocalPosition();
            canvas->SetLocalPosition(label +
                                     glm::vec3(0.0f, up ? kCanvasStepPerFloor : -kCanvasStepPerFloor, 0.0f));
        }
    }
}

void HouseView::SetHpText(int hp, int maxCount) {
    if (Engine::TextLabel* label = _hpText.Get()) {
        // Formatted on the stack: the count changes with every unit that arrives.
        fmt::memory_buffer text;
        if (maxCount != 0) {
            fmt::format_to(std::back_inserter(text), "<color=#FFBD1B>{}</color>/{}", hp, maxCount);
        } else {
            fmt::format_to(std::back_inserter(text), "<color=#FFBD1B>{}</color>", hp);
        }
        label->SetText(std::string_view(text.data(), text.size()));
    }
    if (_shownHp >= 0 && hp > _shownHp) {
        PopLabel();
    }
    _shownHp = hp;
}

void HouseView::PopLabel() {
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    Engine::TextLabel* label = _hpText.Get();
    if (balance == nullptr || label == nullptr) {
        return;
    }
    GrowLook(label->GetGameObject().GetTransform(), glm::vec3(balance->CountPopScale),
             balance->CountPopDuration, Engine::Ease::OutBack);
}

void HouseView::OnComplete() {
    const std::shared_ptr<Model::House::HouseModel> model = Model();
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    if (model == nullptr || balance == nullptr) {
        return;
    }
    model->Complete.Unsubscribe(_completeSubscription);
    if (HouseLook* look = _look.Get()) {
        look->SetTurning(false);
    }
    // A bounce of the house's meshes: up to the celebration's size and back, half the time each
    // way. The object with the trigger keeps its size, so the house never catches more units.
    Engine::Transform* mesh = _mesh.Get();
    const float half = balance->CompleteBounceDuration * 0.5f;
    if (mesh == nullptr || half <= 0.0f) {
        return;
    }
    const glm::vec3 rest = mesh->LocalScale();
    Engine::Tweens::CreateSequence()
        .Append(Engine::Tweens::ScaleTo(*mesh, rest * balance->CompleteBounceScale, half)
                    .SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::ScaleTo(*mesh, rest, half).SetEase(Engine::Ease::OutBack))
        .SetUpdate(Engine::UpdateType::Manual);
}

void HouseView::ActiveWindow() {
    if (_windowIndex >= static_cast<int>(_windows.size())) {
        return;
    }
    _windowMat = WindowMaterialOf(Type());
    if (const auto& window = _windows[static_cast<std::size_t>(_windowIndex)]) {
        window->SetMainMaterial(_windowMat.Get());
    }
    ++_windowIndex;
}

void HouseView::PlayConfetti() {
    for (const auto& confetti : _confetti) {
        if (confetti) {
            confetti->Play();
        }
    }
}

void HouseView::SetCanvasActive(bool value) {
    SetActive(_canvas, value);
}

void HouseView::CollisionOff() {
    if (auto* trigger = GetGameObject().GetComponent<Engine::Collider>()) {
        trigger->SetEnabled(false);
    }
}

void HouseView::ShakeEffect() {
    if (Engine::Animation* animation = _animation.Get()) {
        animation->Play();
    }
}

bool HouseView::HasLine(int id) const {
    return std::any_of(_lines.begin(), _lines.end(), [id](const std::weak_ptr<Model::Line::LineModel>& line) {
        const std::shared_ptr<Model::Line::LineModel> model = line.lock();
        return model != nullptr && model->IdTo() == id;
    });
}

void HouseView::AddLine(const std::shared_ptr<Model::Line::LineModel>& line) {
    _lines.push_back(line);
}

void HouseView::OnTriggerEnter(Engine::Collider& other) {
    if (const std::shared_ptr<Model::House::HouseModel> model = Model()) {
        model->OnTriggerEnter(other);
    }
}

}  // namespace Game::View
