/*
 * Sets up the process once, turns a broken property into an abort, and swaps the current store for
 * the life of a scope.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "game/GameTypes.h"

namespace Fuzz {
namespace {

class DropEverything final : public Engine::LogSink {
  public:
    void Write(const Engine::LogEntry& /*entry*/) override {}
};

}  // namespace

void Prepare() {
    static const bool prepared = [] {
        // Static because the log is given its address, which must outlive this lambda.
        static DropEverything quiet;
        Engine::Log::SetSink(&quiet);
        Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
        Game::RegisterTypes();
        return true;
    }();
    (void)prepared;
}

std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// _store is declared before _previous, so it is already built when it becomes current; the store
// it replaces is kept for the destructor.
StoreScope::StoreScope() : _previous(Engine::KeyValueStore::SetCurrent(&_store)) {}

StoreScope::~StoreScope() {
    Engine::KeyValueStore::SetCurrent(_previous);
}

}  // namespace Fuzz
