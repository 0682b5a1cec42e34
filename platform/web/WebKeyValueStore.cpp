/*
 * Joins the engine's key-value store to a storage object that the page keeps in JavaScript. Open
 * asks PageHasStore first, since that call installs the text reader and the write callbacks the
 * rest relies on, then checks the status and restores the page's entries into a new store. Commit
 * later queues changes on the page object and starts the write. How a write went comes back
 * through the two exported functions, which pass it to the class's static handlers.
 */
#include "platform/web/WebKeyValueStore.h"

#include <emscripten/emscripten.h>
#include <fmt/core.h>

#include <memory>

#include "engine/Core/Log.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "platform/web/WebPage.h"

namespace Platform {
namespace {

constexpr const char* kNothingSaved =
    "The game plays on, but nothing it saves is kept after this page closes.";

// The numbers cross into JavaScript and must match the cases of the switch in PageHasStore, where
// 5 (Value) is the default. The index counts only for Key and Value.
enum class StoreText : int { Status = 0, Message = 1, LockWarning = 2, WriteFailure = 3, Key = 4, Value = 5 };

// clang-format off
// A text of the page's store: its status, its messages, or the key or value of entry `index`.
EM_JS(int, StoreTextLength, (int which, int index), {
    return lengthBytesUTF8(Module.lamplightStoreText(which, index));
});

// `size` counts the closing zero byte; stringToUTF8 writes no more than that many bytes.
EM_JS(void, CopyStoreText, (int which, int index, char* out, int size), {
    stringToUTF8(Module.lamplightStoreText(which, index), out, size);
});

// More than a test: when the store is there, this also installs what StoreTextLength and
// CopyStoreText call, so neither may run before it has returned true.
EM_JS(bool, PageHasStore, (), {
    if (!Module.lamplightStore) {
        return false;
    }
    const store = Module.lamplightStore;
    Module.lamplightStoreText = function(which, index) {
        switch (which) {
            case 0: return store.status;
            case 1: return store.message;
            case 2: return store.lockWarning;
            case 3: return store.failure;
            case 4: return store.entries[index][0];
            default: return store.entries[index][1];
        }
    };
    store.onWriteFailed = function() { _LamplightWebStoreWriteFailed(); };
    store.onWriteRecovered = function() { _LamplightWebStoreWriteRecovered(); };
    return true;
});

EM_JS(int, StoreEntryCount, (), { return Module.lamplightStore.entries.length; });

EM_JS(void, ForgetStoreEntries, (), { Module.lamplightStore.entries = []; });

EM_JS(void, QueueStoreSet, (const char* key, const char* value), {
    Module.lamplightStore.set(UTF8ToString(key), UTF8ToString(value));
});

EM_JS(void, QueueStoreDelete, (const char* key), { Module.lamplightStore.remove(UTF8ToString(key)); });

EM_JS(void, WriteStore, (), { Module.lamplightStore.commit(); });

EM_JS(void, ReleaseStore, (), {
    Module.lamplightStore.onWriteFailed = null;
    Module.lamplightStore.onWriteRecovered = null;
});
// clang-format on

std::string ReadStoreText(StoreText which, int index = 0) {
    // The length is in UTF-8 bytes, not characters: for "é" it is 2, so 3 bytes are set aside for
    // the text and its closing zero, and the resize cuts the zero off again.
    const int length = StoreTextLength(static_cast<int>(which), index);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    CopyStoreText(static_cast<int>(which), index, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Logs `message`, shows `shown` to the player and builds the result. Only Unusable gets a store in
// memory, so that the game can run without saving; with InUse the store stays null and the caller
// has to handle that.
Engine::StoreOpening Refuse(Engine::StoreOpenStatus status, const std::string& message,
                            const std::string& shown) {
    Engine::Log::Error("{}", message);
    WebPage::ShowMessage(shown);
    Engine::StoreOpening opening{status, nullptr, message};
    if (status == Engine::StoreOpenStatus::Unusable) {
        opening.Store = std::make_unique<Engine::MemoryKeyValueStore>();
    }
    return opening;
}

std::string SaveFailureMessage(const std::string& reason) {
    return fmt::format(
        "Could not save the player's data in the browser's storage: {}. The changes are kept and go with the "
        "next save.",
        reason);
}

}  // namespace

// Called from JavaScript under its name with a leading underscore; EMSCRIPTEN_KEEPALIVE stops the
// linker from dropping it, as no C++ code calls it. The reason is read from the page's store at
// the time of the call.
extern "C" EMSCRIPTEN_KEEPALIVE void LamplightWebStoreWriteFailed() {
    WebKeyValueStore::OnWriteFailed(ReadStoreText(StoreText::WriteFailure));
}

extern "C" EMSCRIPTEN_KEEPALIVE void LamplightWebStoreWriteRecovered() {
    WebKeyValueStore::OnWriteRecovered();
}

Engine::StoreOpening WebKeyValueStore::Open() {
    using Engine::StoreOpenStatus;
    if (!PageHasStore()) {
        return Refuse(StoreOpenStatus::Unusable,
                      fmt::format("The page did not open the player's storage. {}", kNothingSaved),
                      "Your progress cannot be saved on this page: it is kept only until the page closes.");
    }
    const std::string status = ReadStoreText(StoreText::Status);
    const std::string message = ReadStoreText(StoreText::Message);
    // Tested apart from the other failures because it must not fall back to a store in memory; the
    // page's own message serves for both the log and the player.
    if (status == "in-use") {
        return Refuse(StoreOpenStatus::InUse, message, message);
    }
    if (status != "opened") {
        return Refuse(
            StoreOpenStatus::Unusable,
            fmt::format("The browser keeps no storage for the game ({}). {}", message, kNothingSaved),
            "This browser does not let the game save (private browsing or blocked storage?): your "
            "progress is kept only until the page closes.");
    }
    // A warning here does not stop the opening; it is only logged.
    if (const std::string warning = ReadStoreText(StoreText::LockWarning); !warning.empty()) {
        Engine::Log::Warning("A second tab of the game is not kept out: {}", warning);
    }
    std::unique_ptr<WebKeyValueStore> store(new WebKeyValueStore());
    const int count = StoreEntryCount();
    for (int index = 0; index < count; ++index) {
        store->Restore(ReadStoreText(StoreText::Key, index), ReadStoreText(StoreText::Value, index));
    }
    // Must follow the loop, which reads keys and values out of this very array by index.
    ForgetStoreEntries();
    return {StoreOpenStatus::Opened, std::move(store), {}};
}

WebKeyValueStore::~WebKeyValueStore() {
    // Takes the callbacks off the page's object, which outlives this store.
    ReleaseStore();
}

Engine::StoreResult WebKeyValueStore::Commit(const Changes& changes) {
    for (const auto& [key, value] : changes) {
        // A change without a value is a deletion.
        if (value) {
            QueueStoreSet(key.c_str(), value->c_str());
        } else {
            QueueStoreDelete(key.c_str());
        }
    }
    WriteStore();
    // Success means only that the changes were handed to the page. A write that fails is reported
    // through OnWriteFailed, not to this caller.
    return Engine::StoreResult::Success();
}

void WebKeyValueStore::OnWriteFailed(const std::string& reason) {
    Engine::Log::Error("{}", SaveFailureMessage(reason));
    // Each failure is logged, but the player is told once: OnWriteRecovered leaves the flag set,
    // so a later run of failures reaches only the log.
    if (!_failureShown) {
        _failureShown = true;
        WebPage::ShowMessage(
            "Your progress cannot be saved right now (the browser's storage is full or unavailable). The "
            "game "
            "plays on and keeps trying.");
    }
}

void WebKeyValueStore::OnWriteRecovered() {
    Engine::Log::Info("Saving the player's data works again; every change made meanwhile is saved");
}

}  // namespace Platform
