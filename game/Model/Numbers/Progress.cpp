/*
 * Moves a current number towards a target and reports the result through three events. Checked
 * changes and updates of the target number it was built on both end in CheckProgress, which
 * chooses between a plain update, a loop restart and completion. Only the active state lets Change
 * and CheckProgress act. Handlers capture this progress while the numbers may outlive it, so each
 * subscription is recorded and undone in the destructor.
 */
#include "game/Model/Numbers/Progress.h"

#include <fmt/format.h>

#include <cassert>
#include <utility>

namespace Game::Model::Numbers {

Progress::Progress()
    : _target(std::make_shared<BigNumber>()),
      _current(std::make_shared<BigNumber>()),
      _deltaK(std::make_shared<BigNumber>(1.0)) {}

Progress::Progress(std::shared_ptr<BigNumber> target, bool looped)
    : Progress(std::make_shared<BigNumber>(0.0), std::move(target), looped) {}

Progress::Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target, bool looped)
    : _target(std::move(target)),
      _current(std::move(current)),
      _deltaK(std::make_shared<BigNumber>(1.0)),
      _looped(looped),
      _state(State::Active) {
    assert(_target != nullptr && _current != nullptr);
    // Only the target is listened to: CheckProgress sets the current number itself, and listening
    // to that too would call it again from within.
    Listen(_target, [this] { CheckProgress(); });
}

Progress::Progress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target)
    : _target(std::move(target)),
      _current(std::move(current)),
      _deltaK(std::make_shared<BigNumber>(1.0)),
      _state(State::Active) {
    assert(_target != nullptr && _current != nullptr);
    Listen(_current, [this] { UpdatedEvent.Raise(); });
    Listen(_target, [this] { UpdatedEvent.Raise(); });
}

Progress::~Progress() {
    for (const Subscription& subscription : _subscriptions) {
        // The weak pointer keeps no number alive; one that is already gone needs no unsubscribing.
        if (const std::shared_ptr<BigNumber> number = subscription.Number.lock()) {
            number->UpdatedEvent.Unsubscribe(subscription.Token);
        }
    }
}

template <class F>
void Progress::Listen(const std::shared_ptr<BigNumber>& number, F handler) {
    _subscriptions.push_back({number, number->UpdatedEvent.Subscribe(std::move(handler))});
}

double Progress::ProgressValue() const {
    const double current = _current->Value();
    // The test for 0 also makes 0 out of 0 give 0 instead of a value that is not a number.
    return current == 0.0 ? 0.0 : current / _target->Value();
}

void Progress::Change(double delta, bool checkProgress) {
    if (_state != State::Active) {
        return;
    }
    // With a coefficient of 2, a delta of 0.5 adds 1.
    _current->Change(_deltaK->Value() * delta);
    UpdatedEvent.Raise();
    if (checkProgress) {
        CheckProgress();
    }
}

void Progress::Change(const BigNumber& delta) {
    Change(delta.Value(), true);
}

void Progress::SetValue(double value, bool update) {
    _current->SetValue(value);
    if (update) {
        UpdatedEvent.Raise();
    }
}

void Progress::SetTargetValue(double target) {
    // Makes a new number instead of setting the old one, so others sharing the former target see
    // no change.
    _target = std::make_shared<BigNumber>(target);
    CheckProgress();
}

void Progress::UpdateEvent() {
    Listen(_target, [this] { CheckProgress(); });
}

Progress& Progress::Pause() {
    if (_state == State::Active) {
        ChangeState(State::Paused);
    }
    return *this;
}

// Leaves the current value alone: a completed progress resumes at its target, and the next check
// completes it again unless the value has dropped below.
Progress& Progress::Play() {
    if (_state == State::Completed || _state == State::Paused) {
        ChangeState(State::Active);
    }
    return *this;
}

Progress& Progress::Reset() {
    // Has to come before the check, which ignores a progress that is not active. With a target of
    // 0 or less that check finishes the progress at once.
    _state = State::Active;
    _current->SetValue(0.0);
    CheckProgress();
    return *this;
}

void Progress::CopyFrom(const Progress& source) {
    _target->CopyFrom(*source._target);
    _current->CopyFrom(*source._current);
    _deltaK->CopyFrom(*source._deltaK);
    _looped = source._looped;
    // Copying the target may already run CheckProgress through the subscription; taking the state
    // last replaces whatever state that check set.
    ChangeState(source._state);
}

std::string Progress::ToString() const {
    return fmt::format("{} / {}", _current->ToString(), _target->ToString());
}

void Progress::CheckProgress() {
    if (_state != State::Active) {
        return;
    }
    if (_current->Value() < _target->Value()) {
        UpdatedEvent.Raise();
        return;
    }
    // Reached, passed, or not comparable (a value that is not a number): the progress is done.
    if (_looped) {
        _current->SetValue(0.0);
    } else {
        // At 9 of 10, a change of 3 makes 12, which is set back to 10 here.
        _current->SetValue(_target->Value());
        ChangeState(State::Completed);
    }
    UpdatedEvent.Raise();
    // Comes last, so handlers find the final value and, unless looped, the Completed state.
    CompletedEvent.Raise();
}

void Progress::ChangeState(State state) {
    if (_state == state) {
        return;
    }
    _state = state;
    StateChangedEvent.Raise(state);
}

}  // namespace Game::Model::Numbers
