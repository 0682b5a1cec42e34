#pragma once

#include <string>

#include "engine/Store/KeyValueStore.h"
#include "engine/Store/StoreOpening.h"

namespace Platform {

// The player's store in the browser: the same keys and texts as the desktop's prefs.sqlite3, kept in
// the page's IndexedDB (WebKeyValueStore.js, packed into lamplight.js, reads them all before the game
// starts and holds the game's lock for the tab).
//
// A save hands its changes to the page, which writes them in one transaction in the background, one
// save after another: a reload, a closed tab or a killed browser keeps the last save that completed.
// A write that fails (the storage is full, the browser took it away) keeps its changes for the next
// save; the store says so once in the log and on the page, and again in the log when writing works
// again. The game plays on with the values in memory all along.
class WebKeyValueStore final : public Engine::KeyValueStore {
  public:
    // The store the page opened: Opened with every stored value; InUse (no store) when another tab
    // of the game holds it; Unusable (a store in memory) when the browser keeps no storage for the
    // page (blocked, a private window that refuses it). Whatever is wrong is logged and shown on the
    // page.
    static Engine::StoreOpening Open();

    ~WebKeyValueStore() override;

    // Called by the page when a write fails after writes succeeded, and when one succeeds again.
    static void OnWriteFailed(const std::string& reason);
    static void OnWriteRecovered();

  protected:
    Engine::StoreResult Commit(const Changes& changes) override;

  private:
    WebKeyValueStore() = default;

    static inline bool _failureShown = false;  // the page shows a failed save once, whatever follows
};

}  // namespace Platform
