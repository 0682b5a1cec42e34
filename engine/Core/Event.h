#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one subscription so it can be removed later.
struct EventToken {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

// A multicast callback with the semantics of a C# delegate: a raise calls the handlers as they were
// when it began. A handler that unsubscribes itself or another, or subscribes a new one, during a
// raise does not change who is called in that raise; the change holds from the next raise on.
// Raising allocates nothing. An event nobody has subscribed to holds no memory, and a subscription
// reuses the room of one removed before, so subscribing and unsubscribing in play allocates only until
// the event has had its most subscribers at once.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
    EventToken Subscribe(F&& handler) {
        std::unique_ptr<Entry> entry = State::NewEntry(_state);
        entry->Handler = std::function<void(Args...)>(std::forward<F>(handler));
        return _state->Append(std::move(entry));
    }

    // Subscribes a member function of an object; the same pair unsubscribes it again.
    template <class C, class R>
    EventToken Subscribe(C* owner, R (C::*method)(Args...)) {
        std::unique_ptr<Entry> entry = State::NewEntry(_state);
        entry->Handler = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        entry->Owner = owner;
        StoreMethod(*entry, method);
        return _state->Append(std::move(entry));
    }

    void Unsubscribe(EventToken token) {
        if (_state == nullptr) {
            return;
        }
        for (auto& entry : _state->Entries) {
            if (entry->Token == token.Id && entry->RemovedAt == 0) {
                _state->Remove(*entry);
                return;
            }
        }
    }

    // Removes the most recent live subscription of this object and member function.
    template <class C, class R>
    void Unsubscribe(C* owner, R (C::*method)(Args...)) {
        if (_state == nullptr) {
            return;
        }
        Entry probe;
        StoreMethod(probe, method);
        auto& entries = _state->Entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            Entry& entry = **it;
            if (entry.RemovedAt == 0 && entry.Owner == owner && entry.MethodSize == probe.MethodSize &&
                std::memcmp(entry.Method, probe.Method, probe.MethodSize) == 0) {
                _state->Remove(entry);
                return;
            }
        }
    }

    void Clear() {
        if (_state == nullptr) {
            return;
        }
        for (auto& entry : _state->Entries) {
            if (entry->RemovedAt == 0) {
                entry->RemovedAt = ++_state->Clock;
                --_state->Live;
            }
        }
        if (_state->RaiseDepth == 0) {
            _state->Compact();
        }
    }

    // Whether any handler is subscribed now.
    bool HasSubscribers() const { return _state != nullptr && _state->Live > 0; }

    // A handler may even destroy the object that owns this event: the raise keeps the handler list
    // alive until it returns.
    void Raise(Args... args) {
        if (_state == nullptr) {
            return;
        }
        std::shared_ptr<State> state = _state;
        const std::size_t count = state->Entries.size();
        const std::uint64_t raiseStart = ++state->Clock;
        ++state->RaiseDepth;
        struct DepthGuard {
            State& Owner;
            ~DepthGuard() {
                if (--Owner.RaiseDepth == 0) {
                    Owner.Compact();
                }
            }
        } guard{*state};
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *state->Entries[i];
            if (entry.RemovedAt == 0 || entry.RemovedAt > raiseStart) {
                entry.Handler(args...);
            }
        }
    }

  private:
    struct Entry {
        std::function<void(Args...)> Handler;
        std::uint64_t Token = 0;
        std::uint64_t RemovedAt = 0;  // clock value of the unsubscription; 0 while subscribed
        const void* Owner = nullptr;
        unsigned char Method[2 * sizeof(void*)] = {};
        std::size_t MethodSize = 0;
        std::unique_ptr<Entry> NextSpare;
    };

    struct State {
        // Entries are boxed so that a handler running while the list grows is never moved.
        std::vector<std::unique_ptr<Entry>> Entries;
        std::unique_ptr<Entry> Spare;  // removed entries, emptied, chained for the next subscriptions
        std::uint64_t Clock = 0;
        std::uint64_t NextToken = 0;
        std::size_t Live = 0;
        int RaiseDepth = 0;

        EventToken Append(std::unique_ptr<Entry> entry) {
            entry->Token = ++NextToken;
            EventToken token{entry->Token};
            Entries.push_back(std::move(entry));
            ++Live;
            return token;
        }

        void Remove(Entry& entry) {
            entry.RemovedAt = ++Clock;
            --Live;
            if (RaiseDepth == 0) {
                Compact();
            }
        }

        // An entry for a new subscription, the event's state made on its first.
        static std::unique_ptr<Entry> NewEntry(std::shared_ptr<State>& state) {
            if (state == nullptr) {
                state = std::make_shared<State>();
            }
            if (state->Spare == nullptr) {
                return std::make_unique<Entry>();
            }
            std::unique_ptr<Entry> entry = std::move(state->Spare);
            state->Spare = std::move(entry->NextSpare);
            return entry;
        }

        void Compact() {
            std::size_t kept = 0;
            for (std::unique_ptr<Entry>& entry : Entries) {
                if (entry->RemovedAt == 0) {
                    if (&Entries[kept] != &entry) {
                        Entries[kept] = std::move(entry);
                    }
                    ++kept;
                    continue;
                }
                *entry = Entry{};  // lets go of what the handler held
                entry->NextSpare = std::move(Spare);
                Spare = std::move(entry);
            }
            Entries.resize(kept);
        }
    };

    template <class M>
    static void StoreMethod(Entry& entry, M method) {
        static_assert(sizeof(M) <= sizeof(entry.Method), "member function pointer too large");
        std::memcpy(entry.Method, &method, sizeof(M));
        entry.MethodSize = sizeof(M);
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine
