#pragma once

#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Core/RecyclingAllocator.h"
#include "korvel/Model/BaseModel.h"
#include "korvel/Tools/Predicate.h"

namespace Game::Model::Base {

// A model that owns many child models of one kind (houses, units, lines, roads) and runs them with
// itself.
template <class T>
class ModelsContainer : public Korvel::Model::BaseModel {
  public:
    using Predicate = Korvel::Tools::Predicate<T>;

    // The children matching a predicate, found while the sequence is walked: it reflects All as it
    // is at that time, and a walk survives children being added or removed on the way.
    class WhereSequence {
      public:
        class Iterator {
          public:
            using iterator_category = std::input_iterator_tag;
            using value_type = std::shared_ptr<T>;
            using difference_type = std::ptrdiff_t;
            using reference = const std::shared_ptr<T>&;
            using pointer = const std::shared_ptr<T>*;

            Iterator() = default;
            Iterator(const WhereSequence* sequence, std::size_t index) : _sequence(sequence), _index(index) {
                SkipMisses();
            }
            const std::shared_ptr<T>& operator*() const { return (*_sequence->_all)[_index]; }
            Iterator& operator++() {
                ++_index;
                SkipMisses();
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator& other) const {
                return Done() == other.Done() && (Done() || _index == other._index);
            }

          private:
            bool Done() const { return _index >= _sequence->_all->size(); }
            void SkipMisses() {
                const auto& all = *_sequence->_all;
                while (_index < all.size() &&
                       !(all[_index] != nullptr && _sequence->_predicate(*all[_index]))) {
                    ++_index;
                }
            }

            const WhereSequence* _sequence = nullptr;
            std::size_t _index = 0;
        };

        WhereSequence(const std::vector<std::shared_ptr<T>>& all, Predicate predicate)
            : _all(&all), _predicate(std::move(predicate)) {}
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, std::numeric_limits<std::size_t>::max()); }

      private:
        const std::vector<std::shared_ptr<T>>* _all;
        Predicate _predicate;
    };

    using Korvel::Model::BaseModel::Get;

    // While paused, Update leaves every child alone; Start still starts them.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }

    // Makes a new child, initialises it when asked and appends it to All. It is not started.
    // Its memory is that of a child that died, when there is one.
    std::shared_ptr<T> Create(bool init) {
        auto child = std::allocate_shared<T>(Engine::RecyclingAllocator<T>(_blocks));
        if (init) {
            child->Init();
        }
        All.push_back(child);
        return child;
    }

    // Room for `count` children in All and in the memory that children leave behind, so that making
    // that many at once later allocates nothing. The children made for it are dropped at once.
    void Reserve(std::size_t count) {
        All.reserve(count);
        std::vector<std::shared_ptr<T>> spare;
        spare.reserve(count);
        while (All.size() + spare.size() < count) {
            spare.push_back(std::allocate_shared<T>(Engine::RecyclingAllocator<T>(_blocks)));
        }
    }

    // The first child for which the predicate holds, else null.
    std::shared_ptr<T> Get(const Predicate& predicate) const {
        for (const auto& child : All) {
            if (child != nullptr && predicate(*child)) {
                return child;
            }
        }
        return nullptr;
    }

    WhereSequence Where(Predicate predicate) const { return WhereSequence(All, std::move(predicate)); }

    // Starts every child in list order, then the container's own components.
    Korvel::Model::BaseModel& Start() override {
        for (std::size_t i = 0; i < All.size(); ++i) {
            const std::shared_ptr<T> child = All[i];
            if (child != nullptr) {
                child->Start();
            }
        }
        return BaseModel::Start();
    }

    // Updates the children, not the container's own components. Children may leave or join during
    // the walk, so it goes by index and re-reads the count each step: a child appended on the way is
    // updated in the same walk, and a child that moves into the place of one that left waits for the
    // next frame. Each child is held while it runs, so one that removes itself finishes its update.
    void Update(float deltaTime) override {
        if (_paused) {
            return;
        }
        for (std::size_t i = 0; i < All.size(); ++i) {
            const std::shared_ptr<T> child = All[i];
            if (child != nullptr) {
                child->Update(deltaTime);
            }
        }
    }

    std::vector<std::shared_ptr<T>> All;

  private:
    bool _paused = false;
    std::shared_ptr<Engine::RecycledBlocks> _blocks = std::make_shared<Engine::RecycledBlocks>();
};

}  // namespace Game::Model::Base
