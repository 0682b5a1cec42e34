/*
 * Runs one house through a level: Start copies the row and builds three timers, SetView binds the
 * look, and Update then advances the timers, whose completions add units or send them. Units
 * walking in arrive through OnTriggerEnter and, like the generator and the grow-up timer, end in
 * GetOneUnit, which raises GetDamage, then Complete, and only then touches the view. _health is
 * the count they all share, while _isCompleted and _isConnectable decide which reactions still
 * apply. Start has to come before SetView and Update, because both use the row and the timers it
 * sets up.
 */
#include "game/Model/House/HouseModel.h"

#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "engine/Tween/Tweens.h"
#include "game/Balance/GameBalance.h"
#include "game/Enums/GameEffectType.h"
#include "game/GameSounds.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/ILevelFlow.h"
#include "game/Model/Layers.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"

namespace Game::Model::House {

using Korvel::Model::Models;

namespace {

// A source waits this long (seconds) after the level starts before it sends its first unit.
constexpr float kFirstSpawnDelay = 1.0f;

// Falls back to 1 without a balance, so the divisions by it in InitParam and SetView still have a
// usable divisor.
int MaxHouseLevel() {
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    return balance != nullptr ? balance->MaxHouseLevel : 1;
}

std::unique_ptr<Numbers::GameProgress> LoopedTimer(double seconds) {
    return std::make_unique<Numbers::GameProgress>(Enums::GameParamType::Timer,
                                                   std::make_shared<Numbers::BigNumber>(seconds), true);
}

}  // namespace

// InitParam goes first: IsSource reads the copied row, and InitParam sets _level to 1, which a
// source then overwrites with the highest level. Being complete from the start, a source never
// raises Complete.
HouseModel& HouseModel::Start(const Balance::HouseParam& houseParam) {
    InitParam(houseParam);
    _gameEffectModel = Models::Get<GameEffectModel>();
    _unitContainer = Models::Get<Unit::UnitContainer>();
    if (IsSource()) {
        _isCompleted = true;
        _isConnectable = true;
        _level = MaxHouseLevel();
    }
    // Before the view's own handler, which the view adds when it is bound.
    GetDamage.Subscribe(this, &HouseModel::OnGetDamage);
    ModelWithView::Start();
    return *this;
}

void HouseModel::InitParam(const Balance::HouseParam& houseParam) {
    _houseParam = Balance::HouseParam::CopyOf(houseParam);

    _generator = LoopedTimer(_houseParam.TimeToGenerate);
    // Capturing this is enough here, as the house owns the timer and the two end together. The
    // _isConnectable test keeps an untouched goal from filling itself before its first unit
    // arrives.
    _generator->CompletedEvent.Subscribe([this] {
        if (_isConnectable) {
            GetOneUnit(false);
        }
    });
    // The copy leaves SpawnDelay out; the row itself has it.
    _spawnTimer = LoopedTimer(houseParam.SpawnDelay);
    _spawnTimer->CompletedEvent.Subscribe(this, &HouseModel::SpawnUnit);
    // Nothing else starts the generator again, so a row with no generating time leaves it paused
    // for the whole level.
    if (_houseParam.TimeToGenerate <= 0.0f) {
        _generator->Pause();
    }
    // Only the delayed callback below plays this timer, so in a goal it stays paused.
    _spawnTimer->Pause();
    if (IsSource()) {
        // The house may be gone by then (the level cleared): the wait holds it weakly.
        std::weak_ptr<Korvel::Model::BaseModel> weakSelf = weak_from_this();
        Engine::Tweens::CreateSequence()
            .AppendInterval(kFirstSpawnDelay)
            .AppendCallback([weakSelf] {
                if (const auto house = std::static_pointer_cast<HouseModel>(weakSelf.lock())) {
                    house->_spawnTimer->Play();
                }
            })
            .SetUpdate(Engine::UpdateType::Manual);
    }

    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    _growUpTimer = LoopedTimer(balance != nullptr ? balance->GrowUpDelay : 0.0);
    _growUpTimer->CompletedEvent.Subscribe([this] {
        GetOneUnit(true);
        if (_health == _houseParam.MaxCount) {
            _growUpTimer->Pause();
        }
    });
    _growUpTimer->Pause();

    _level = 1;
    // Integer division: a MaxCount of 30 with 3 levels gives 10 units per floor, while 2 with 3
    // levels gives 0. The value is a divisor in GetOneUnit and TakeOneUnit, hence the minimum of
    // 1.
    _damageToUpgrade = _houseParam.MaxCount / MaxHouseLevel();
    if (_damageToUpgrade == 0) {
        _damageToUpgrade = 1;
    }
    _health = IsSource() ? _houseParam.StartCount : _houseParam.TargeCount;
}

HouseModel& HouseModel::SetView(View::HouseView* view) {
    // A null view unbinds the house, and the rest of the setup is skipped.
    ModelWithView::SetView(view);
    if (view == nullptr) {
        return *this;
    }
    view->Init();
    view->SetHpText(_health, _houseParam.MaxCount);
    view->SetLightActive(_houseParam.ActiveOnStart);
    view->SetActiveMaterial(_houseParam.ActiveOnStart);
    _lightDelta = view->DeltaLightScale() / static_cast<float>(MaxHouseLevel());
    if (IsSource() && view->Path() == nullptr) {
        Engine::Log::Error("House {} is a source but its view has no path: it sends no units",
                           _houseParam.Id);
    }
    if (IsEnvironment()) {
        const int windows = view->Windows();
        // With a MaxCount of 20 and 5 windows this is 4, so the windows light at counts 4, 8, 12,
        // 16 and 20. Zero means no window can be lit, and GetOneUnit checks for it before taking
        // the remainder.
        _damageToWindowOn = windows > 0 ? _houseParam.MaxCount / windows : 0;
        if (_damageToWindowOn == 0) {
            Engine::Log::Error(
                "House {}: an environment house needs at least one window and a MaxCount of at least its "
                "{} windows (it is {}); its windows stay dark",
                _houseParam.Id, windows, _houseParam.MaxCount);
        }
    }
    return *this;
}

void HouseModel::Update(float deltaTime) {
    _generator->Change(deltaTime, true);
    _growUpTimer->Change(deltaTime, true);
    _spawnTimer->Change(deltaTime, true);
    BaseModel::Update(deltaTime);
}

// Reacts to the first change of the count only, by unsubscribing itself. An Environment house
// stays unconnectable and unlit here; CelebrateOrLose changes that once it is full.
void HouseModel::OnGetDamage(int /*value*/) {
    GetDamage.Unsubscribe(this, &HouseModel::OnGetDamage);
    if (IsEnvironment()) {
        return;
    }
    _isConnectable = true;
    if (View::HouseView* view = View()) {
        view->SetActiveMaterial(true);
        view->SetLightActive(true);
    }
}

void HouseModel::OnTriggerEnter(Engine::Collider& other) {
    if (other.Layer() != Layers::kUnits) {
        return;
    }
    if (!IsSource()) {
        if (GameSounds* sounds = GameSounds::Instance()) {
            sounds->PlaySound(Enums::GameSoundType::UnitEnteredGoal, kUnitEnteredSoundGap);
        }
    }
    // The unit that touches a Simple house is not counted itself: it starts _growUpTimer, and the
    // count rises with each completion of that timer.
    if (_houseParam.HouseType == HouseType::Simple) {
        _growUpTimer->Play();
        if (View::HouseView* view = View()) {
            view->CollisionOff();
        }
        return;
    }
    GetOneUnit(true);
}

// Does nothing for a source or a house without a view. A house that was already complete still
// counts the unit but raises neither event.
void HouseModel::GetOneUnit(bool shake) {
    if (View() == nullptr || IsSource()) {
        return;
    }
    // The level flow may end the level, and drop this house, from inside Complete.
    const std::shared_ptr<Korvel::Model::BaseModel> keep = shared_from_this();
    const bool wasCompleted = _isCompleted;
    ++_health;
    if (!wasCompleted) {
        // On the first unit this runs OnGetDamage, so a goal that is not an Environment house is
        // already connectable when the floor check below is reached.
        GetDamage.Raise(+1);
    }
    if (_health == _houseParam.MaxCount && !_isCompleted) {
        _isCompleted = true;
        Complete.Raise(*this);
    }
    // Fetched again, since handlers of the two events may have unbound the view.
    View::HouseView* view = View();
    if (view == nullptr) {
        return;
    }
    view->SetHpText(_health, _houseParam.MaxCount);
    if (shake) {
        view->ShakeEffect();
    }
    if (IsEnvironment() && _damageToWindowOn > 0 && _health % _damageToWindowOn == 0) {
        view->ActiveWindow();
    }
    if (_isConnectable) {
        // With 10 units per floor, unit 10 passes as 10 / 10 >= 1 and lifts the level to 2, and
        // unit 20 passes as 2 >= 2. Units between the multiples fail the remainder test, and units
        // beyond MaxCount add no floors.
        if (_health <= _houseParam.MaxCount && _health % _damageToUpgrade == 0 &&
            _health / _damageToUpgrade >= _level) {
            IncLevel(true);
        }
    } else if (IsEnvironment() && _health == _houseParam.MaxCount) {
        CelebrateOrLose(*view);
    }
}

// Reached once, when an Environment house hits MaxCount: setting _isConnectable closes the branch
// that leads here. Complete has been raised by then, so its handlers run before the level's
// progress is asked for.
void HouseModel::CelebrateOrLose(View::HouseView& view) {
    _isConnectable = true;
    view.SetLightActive(true);
    const std::shared_ptr<ILevelFlow> flow = Models::Get<ILevelFlow>();
    if (flow == nullptr || !flow->IsLevelProgressCompleted()) {
        // Filled while other goals are still open: the level is lost.
        if (flow != nullptr) {
            flow->LoseLevel(LossCause::LakeFilledEarly(view, _houseParam.Id));
        }
        return;
    }
    if (const std::shared_ptr<GameEffectModel> effects = _gameEffectModel.lock()) {
        const Engine::Transform* point = view.VfxPoint();
        effects->Play(Enums::GameEffectType::ConfettiEffect, this,
                      point != nullptr ? point->Position() : view.transform().Position());
    }
    view.PlayConfetti();
    view.SetCanvasActive(false);
}

void HouseModel::IncLevel(bool growUp) {
    // The level may end one above the highest. With a MaxCount of 5 and 3 levels a floor costs 1
    // unit: units 1 to 3 lift the level to 4, and units 4 and 5 are stopped here.
    if (_level > MaxHouseLevel()) {
        return;
    }
    ++_level;
    if (View::HouseView* view = View()) {
        view->IncLightSize(_lightDelta, 1);
        if (growUp) {
            view->Grow(1, true);
        }
    }
}

void HouseModel::DecreaseLevel() {
    if (_level <= 1) {
        return;
    }
    --_level;
    if (View::HouseView* view = View()) {
        view->Grow(1, false);
    }
}

void HouseModel::TakeOneUnit() {
    View::HouseView* view = View();
    // Draining stops at zero and also at exactly MaxCount, so a house holding more than that can
    // lose its surplus but not its full count.
    if (view == nullptr || _health <= 0 || _health == _houseParam.MaxCount) {
        return;
    }
    --_health;
    GetDamage.Raise(-1);
    if ((view = View()) != nullptr) {
        view->SetHpText(_health, _houseParam.MaxCount);
    }
    if (!IsSource() && !_isCompleted && _health / _damageToUpgrade < _level) {
        DecreaseLevel();
    }
}

// Called at each completion of _spawnTimer. When a condition fails, the attempt is dropped without
// changing the count, and the next completion tries again.
void HouseModel::SpawnUnit() {
    View::HouseView* view = View();
    if (view == nullptr || _health <= 0) {
        return;
    }
    View::Path::PathView* path = view->Path();
    const Engine::Transform* start = path != nullptr ? path->GetPathPoint(0) : nullptr;
    if (start == nullptr) {
        return;
    }
    if (const std::shared_ptr<Unit::UnitModel> last = path->LastUnit) {
        const View::UnitView* lastView = last->View();
        if (lastView == nullptr) {
            return;
        }
        const Balance::GameBalance* balance = Balance::GameBalance::Instance();
        const float spacing = balance != nullptr ? balance->DistanceBetweenUnit : 0.0f;
        // Compares squared lengths, which spares a square root. With a spacing of 2, a last unit
        // 1.5 away gives 2.25 <= 4 and the house waits; at 3 away, 9 is greater and the next unit
        // may leave.
        const glm::vec3 offset = lastView->GetTransform().Position() - start->Position();
        if (glm::dot(offset, offset) <= spacing * spacing) {
            return;
        }
    }
    const std::shared_ptr<Unit::UnitContainer> units = _unitContainer.lock();
    if (units == nullptr) {
        return;
    }
    units->SpawnUnit(view, view->TargetHouse(), path);
    // Lowers the count without raising GetDamage or changing the level, unlike TakeOneUnit.
    --_health;
    if ((view = View()) != nullptr) {
        view->SetHpText(_health, _houseParam.MaxCount);
    }
}

}  // namespace Game::Model::House
