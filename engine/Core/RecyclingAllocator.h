#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Engine {

// Blocks of one size given back by objects that died, kept for the next objects of that kind. Shared
// by every copy of a RecyclingAllocator, so that a block outlives the container that made it for as
// long as a weak reference keeps its control block.
class RecycledBlocks {
  public:
    RecycledBlocks() = default;
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;
    ~RecycledBlocks() {
        for (void* block : _free) {
            ::operator delete(block);
        }
    }

    void* Take(std::size_t bytes) {
        if (_blockSize == 0) {
            _blockSize = bytes;
        }
        assert(bytes == _blockSize && "one pool of blocks serves one size");
        if (bytes != _blockSize || _free.empty()) {
            // Room to take every block back, made now that memory is being taken anyway: the last
            // object of a kind may die in the middle of play, when nothing should allocate.
            if (bytes == _blockSize && _free.capacity() < ++_made) {
                _free.reserve(2 * _made);
            }
            return ::operator new(bytes);
        }
        void* block = _free.back();
        _free.pop_back();
        return block;
    }

    void Give(void* block, std::size_t bytes) {
        if (bytes != _blockSize) {
            ::operator delete(block);
            return;
        }
        _free.push_back(block);
    }

  private:
    std::size_t _blockSize = 0;
    std::size_t _made = 0;  // blocks of _blockSize taken from the heap
    std::vector<void*> _free;
};

// An allocator for std::allocate_shared that reuses the blocks of objects of the same kind that died:
// a container that makes and drops many short-lived objects (the units sent along a path) allocates
// only until it has held its most objects at once.
template <class T>
class RecyclingAllocator {
  public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

    explicit RecyclingAllocator(std::shared_ptr<RecycledBlocks> blocks) : _blocks(std::move(blocks)) {}
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) : _blocks(other.Blocks()) {}

    T* allocate(std::size_t count) { return static_cast<T*>(_blocks->Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { _blocks->Give(block, count * sizeof(T)); }

    const std::shared_ptr<RecycledBlocks>& Blocks() const { return _blocks; }

    template <class U>
    bool operator==(const RecyclingAllocator<U>& other) const {
        return _blocks == other.Blocks();
    }

  private:
    std::shared_ptr<RecycledBlocks> _blocks;
};

}  // namespace Engine
