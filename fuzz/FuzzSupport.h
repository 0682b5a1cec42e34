#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Store/MemoryKeyValueStore.h"

// What every fuzz target shares: one-time set-up, a quiet log and a store in memory per input.
namespace Fuzz {

// Registers the game's types, points the resource store at the project's assets and drops every
// log line: the readers log each field they refuse, and printing them would slow the fuzzer to a
// crawl. Safe to call for every input.
void Prepare();

// The input as text, bytes unchanged.
std::string Text(const std::uint8_t* data, std::size_t size);

// A property of the reader that must hold for every input; a breach aborts, so the fuzzer keeps the
// input that showed it.
void Require(bool holds, const char* what);

// The player's store for one input: empty, in memory, current while the scope lives.
class StoreScope {
  public:
    StoreScope();
    ~StoreScope();
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;

    Engine::KeyValueStore& Store() { return _store; }

  private:
    Engine::MemoryKeyValueStore _store;
    Engine::KeyValueStore* _previous;
};

}  // namespace Fuzz
