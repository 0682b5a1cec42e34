// Runs the web bundle's game under node, headless, with a replay: proves the layers, the packed
// assets and the level flow in WebAssembly without a browser.
// Usage: node web_replay.js path/to/lamplight.js path/to/file.replay [frames]
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [bundle, replay, frames = '1500'] = process.argv.slice(2);
if (!bundle || !replay) {
  console.error('usage: node web_replay.js path/to/lamplight.js path/to/file.replay [frames]');
  process.exit(2);
}
const replayText = fs.readFileSync(replay);
// Node 20's fetch would fetch the .wasm by its path; without it emscripten's loader reads the file.
delete globalThis.fetch;

globalThis.Module = {
  arguments: ['--replay', '/replays/' + path.basename(replay), '--frames', frames, '--fixed-dt', '0.0166667'],
  preRun: [() => {
    globalThis.Module.FS.mkdir('/replays');
    globalThis.Module.FS.writeFile('/replays/' + path.basename(replay), replayText);
  }],
};
// Run as a page runs it, a script in the global scope, so that it finds the Module set up here; its
// loader reads lamplight.wasm and lamplight.data beside it.
const script = path.resolve(bundle);
globalThis.require = require;
globalThis.__dirname = path.dirname(script);
process.chdir(path.dirname(script));
vm.runInThisContext(fs.readFileSync(script, 'utf8'), {filename: script});
