// The player's store in the browser, the page's side of Platform::WebKeyValueStore (packed into
// lamplight.js before the game's own code).
//
// Before the game starts: this tab takes the game's lock (Web Locks), so a second tab of the game on
// the same origin is refused as a second desktop game is; then every key and value is read from
// IndexedDB (database "lamplight", object store "kv": the texts by their keys, as prefs.sqlite3's
// table holds them). The game starts once both are done, whatever they came to.
//
// Saves: each is one readwrite transaction with strict durability (on disk before it completes, where
// the browser offers the choice), written one after another so the stored state is always the one
// after some save, never a mix. Changes handed over while a write is under way go together in the
// next one; a write that fails keeps its changes for the next save.

if (typeof window === 'object') {
    Module.lamplightStore = (() => {
        const kDatabase = 'lamplight';
        const kObjectStore = 'kv';
        const kLock = 'lamplight-game';

        const store = {
            status: 'opening',  // then 'opened', 'in-use' or 'unusable'
            message: '',        // what went wrong, for the player and the log
            lockWarning: '',    // the tab could not take the lock but plays on
            entries: [],        // [key, value] pairs read at start-up
            failure: '',        // why the last write failed; empty while writes succeed
            queued: new Map(),  // key -> text, or null for a deleted key: changes waiting for the next write
            writing: null,      // the changes of the write under way
            database: null,
            onWriteFailed: null,  // set by the game: called once a write fails after writes succeeded
            onWriteRecovered: null,
        };

        // The browser's reason, without its closing full stop: the game's messages go on after it.
        function reasonOf(error) {
            const reason = error && error.message ? error.message : String(error || 'unknown error');
            return reason.replace(/\.+$/, '');
        }

        // Holds the game's lock for the page's whole life; false when another tab has it.
        function takeLock() {
            if (!navigator.locks) {
                store.lockWarning =
                    'this browser cannot tell whether another tab plays the game (no Web Locks; ' +
                    'an address other than localhost needs https for them)';
                return Promise.resolve(true);
            }
            return new Promise((resolve) => {
                navigator.locks
                    .request(
                        kLock, {ifAvailable: true},
                        (lock) => {
                            resolve(lock !== null);
                            return lock === null ? undefined : new Promise(() => {});
                        })
                    .catch((error) => {
                        store.lockWarning = 'the game\'s lock cannot be taken (' + reasonOf(error) + ')';
                        resolve(true);
                    });
            });
        }

        function openDatabase() {
            return new Promise((resolve, reject) => {
                if (typeof indexedDB === 'undefined' || indexedDB === null) {
                    reject(new Error('this browser keeps no IndexedDB for the page'));
                    return;
                }
                let request;
                try {
                    request = indexedDB.open(kDatabase, 1);
                } catch (error) {
                    reject(error);
                    return;
                }
                request.onupgradeneeded = () => request.result.createObjectStore(kObjectStore);
                request.onsuccess = () => resolve(request.result);
                request.onerror = () => reject(request.error);
                request.onblocked = () =>
                    reject(new Error('an older copy of the game in another tab holds the storage'));
            });
        }

        function readAll(database) {
            return new Promise((resolve, reject) => {
                const entries = [];
                const transaction = database.transaction(kObjectStore, 'readonly');
                const cursor = transaction.objectStore(kObjectStore).openCursor();
                cursor.onsuccess = () => {
                    const at = cursor.result;
                    if (at === null) {
                        return;
                    }
                    if (typeof at.key === 'string' && typeof at.value === 'string') {
                        entries.push([at.key, at.value]);
                    }
                    at.continue();
                };
                transaction.oncomplete = () => resolve(entries);
                transaction.onerror = () => reject(transaction.error);
                transaction.onabort = () => reject(transaction.error || new Error('reading was stopped'));
            });
        }

        function fail(reason) {
            const first = store.failure === '';
            store.failure = reason;
            if (first && store.onWriteFailed) {
                store.onWriteFailed();
            }
        }

        // Writes everything queued in one transaction, unless a write is under way (its end starts the next).
        // (The maps are walked with forEach: emscripten 3.1.6's optimiser breaks destructuring for-of.)
        function write() {
            if (store.writing !== null || store.queued.size === 0 || store.database === null) {
                return;
            }
            const changes = store.queued;
            store.queued = new Map();
            store.writing = changes;
            const putBack = (reason) => {
                // Newer changes of the same keys, queued meanwhile, win over the ones that failed.
                changes.forEach((value, key) => {
                    if (!store.queued.has(key)) {
                        store.queued.set(key, value);
                    }
                });
                store.writing = null;
                fail(reason);
            };
            let transaction;
            try {
                transaction = store.database.transaction(kObjectStore, 'readwrite', {durability: 'strict'});
                const objects = transaction.objectStore(kObjectStore);
                changes.forEach((value, key) => {
                    if (value === null) {
                        objects.delete(key);
                    } else {
                        objects.put(value, key);
                    }
                });
            } catch (error) {
                // A put that throws after others were queued: none of the save may land on its own.
                if (transaction !== undefined) {
                    transaction.onabort = null;
                    transaction.abort();
                }
                putBack(reasonOf(error));
                return;
            }
            transaction.oncomplete = () => {
                store.writing = null;
                if (store.failure !== '') {
                    store.failure = '';
                    if (store.onWriteRecovered) {
                        store.onWriteRecovered();
                    }
                }
                write();
            };
            transaction.onabort = () => putBack(reasonOf(transaction.error || 'the write was stopped'));
        }

        store.set = (key, value) => store.queued.set(key, value);
        store.remove = (key) => store.queued.set(key, null);
        store.commit = write;

        // Before the game's main: the runtime waits for the run dependency taken here.
        (Module.preRun = Module.preRun || []).push(() => {
            addRunDependency('lamplight-store');
            open();
        });
        async function open() {
            try {
                if (!(await takeLock())) {
                    store.status = 'in-use';
                    store.message =
                        'Lamplight is already open in another tab or window of this browser. Play ' +
                        'there, or close it and reload this page.';
                    return;
                }
                const database = await openDatabase();
                store.entries = await readAll(database);
                database.onclose = () => {
                    store.database = null;
                    fail('the browser closed the game\'s storage');
                };
                store.database = database;
                store.status = 'opened';
                if (navigator.storage && navigator.storage.persist) {
                    // Asks the browser not to clear the player's progress when it runs short of space.
                    navigator.storage.persist().catch(() => {});
                }
            } catch (error) {
                store.status = 'unusable';
                store.message = reasonOf(error);
            } finally {
                removeRunDependency('lamplight-store');
            }
        }
        // The last moment a page is sure to run: what is queued goes now.
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') {
                write();
            }
        });
        return store;
    })();
}
