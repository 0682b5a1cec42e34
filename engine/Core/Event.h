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
// Raising allocates nothing; subscribing may.
template <class... Args>
class Event {
  public:
    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
    EventToken Subscribe(F&& handler) {
        auto entry = std::make_unique<Entry>();
        entry->Handler = std::function<void(Args...)>(std::forward<F>(handler));
        return _state->Append(std::move(entry));
    }

    // Subscribes a member function of an object; the same pair unsubscribes it again.
    template <class C, class R>
    EventToken Subscribe(C* owner, R (C::*method)(Args...)) {
        auto entry = std::make_unique<Entry>();
        entry->Handler = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        entry->Owner = owner;
        StoreMethod(*entry, method);
        return _state->Append(std::move(entry));
    }

    void Unsubscribe(EventToken token) {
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
    bool HasSubscribers() const { return _state->Live > 0; }

    // A handler may even destroy the object that owns this event: the raise keeps the handler list
    // alive until it returns.
    void Raise(Args... args) {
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
    };

    struct State {
        // Entries are boxed so that a handler running while the list grows is never moved.
        std::vector<std::unique_ptr<Entry>> Entries;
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

        void Compact() {
            std::erase_if(Entries, [](const std::unique_ptr<Entry>& e) { return e->RemovedAt != 0; });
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
