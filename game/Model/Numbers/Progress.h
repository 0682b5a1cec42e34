#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Event.h"
#include "game/Model/Numbers/BigNumber.h"

namespace Game::Model::Numbers {

// Something that fills up towards a target: the level's completed houses, a house's or a unit's
// timer, a progress bar. While active, every change checks the target: a looped progress starts
// again from exactly 0 (the overshoot is dropped), any other one stops at the target and
// completes. The numbers it is built on are shared: a progress follows later changes of its
// target number, and completes as soon as the target is lowered to the current value.
class Progress {
  public:
    enum class State : std::int32_t { None = 0, Active = 1, Completed = 2, Paused = 3 };

    Engine::Event<> UpdatedEvent;
    Engine::Event<> CompletedEvent;
    Engine::Event<State> StateChangedEvent;

    // A progress of 0 out of 0 in no state, for records read back from the save.
    Progress();
    Progress(std::shared_ptr<BigNumber> target, bool looped);
    Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target, bool looped);
    // A view over two numbers: it raises UpdatedEvent whenever either changes, but never checks
    // the target by itself. Its coefficient is 1.
    Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target);
    virtual ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    const std::shared_ptr<BigNumber>& Target() const { return _target; }
    const std::shared_ptr<BigNumber>& DeltaK() const { return _deltaK; }
    double TargetValue() const { return _target->Value(); }
    double CurrentValue() const { return _current->Value(); }
    bool Looped() const { return _looped; }
    State GetState() const { return _state; }
    bool IsCompleted() const { return _state == State::Completed; }
    bool IsPaused() const { return _state == State::Paused; }
    // current / target; 0 while the current value is exactly 0.
    double ProgressValue() const;

    // Only while active: changes the current number by the coefficient times delta, then checks
    // the target when asked.
    void Change(double delta, bool checkProgress);
    void Change(const BigNumber& delta);
    // Sets the current number in any state; never completes by itself.
    void SetValue(double value, bool update);
    // Replaces the target by a new number, then checks it. Only the number the progress was built
    // on keeps checking the progress when it changes; the new one does not.
    void SetTargetValue(double target);
    // Makes the present target number check the progress on every change, once more for each call.
    void UpdateEvent();

    Progress& Pause();
    Progress& Play();
    // Back to active at 0 (without a state event), then checks the target.
    Progress& Reset();

    // Takes the numbers (each only when it differs by 1e-4 or more), the looped flag and the state.
    void CopyFrom(const Progress& source);

    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        // Read into the numbers in place, so that numbers shared with others stay shared.
        v("_target", *_target);
        v("_current", *_current);
        v("_deltaK", *_deltaK);
        v("_looped", _looped);
        v("_state", _state);
    }

  private:
    struct Subscription {
        std::weak_ptr<BigNumber> Number;
        Engine::EventToken Token;
    };

    void CheckProgress();
    void ChangeState(State state);
    template <class F>
    void Listen(const std::shared_ptr<BigNumber>& number, F handler);

    std::shared_ptr<BigNumber> _target;
    std::shared_ptr<BigNumber> _current;
    std::shared_ptr<BigNumber> _deltaK;
    bool _looped = false;
    State _state = State::None;
    // What this progress listens to, so that it stops listening when it goes.
    std::vector<Subscription> _subscriptions;
};

}  // namespace Game::Model::Numbers

template <>
struct Engine::EnumInfo<Game::Model::Numbers::Progress::State> {
    using E = Game::Model::Numbers::Progress::State;
    static constexpr std::string_view Name = "State";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::Active, "Active"},
        EnumEntry{E::Completed, "Completed"},
        EnumEntry{E::Paused, "Paused"},
    };
};
