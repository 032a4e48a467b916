// Checks that a web player folder's rv3.js can start its rv3.wasm: rv3.js
// runs under node as the page would run it, up to the point where it hands
// the module its imports, and the module is instantiated with exactly those
// (the browser's own step, so a mismatch fails with the browser's LinkError).
// Nothing of the player runs beyond that. Used by scripts/build_web.sh:
//   node web_player_loads.js FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const folder = process.argv[2];
const script = fs.readFileSync(path.join(folder, 'rv3.js'), 'utf8');
const wasm = new WebAssembly.Module(fs.readFileSync(path.join(folder, 'rv3.wasm')));

function fail(text) {
  console.error(`web_player_loads: ${folder}: ${text}`);
  process.exit(1);
}

// Every name the module imports, and whether rv3.js hands it over.
function missingImports(imports) {
  return WebAssembly.Module.imports(wasm)
    .filter(({ module, name, kind }) => {
      const value = imports[module] && imports[module][name];
      return kind === 'function' ? typeof value !== 'function' : value === undefined;
    })
    .map(({ module, name, kind }) => `"${module}" "${name}" (${kind})`);
}

// What the page's script finds at the top level, as little as rv3.js reads
// before it asks for the module; anything else it reaches for is a function
// or an object that does nothing.
function inert() {
  const f = function () { return inert(); };
  return new Proxy(f, { get: (target, key) => (key === Symbol.toPrimitive ? () => '' : inert()) });
}
let handed = null;
const Module = {
  canvas: inert(),
  instantiateWasm(imports, receive) {
    handed = imports;
    return {};  // the player is never started: receive is not called
  },
};
const page = {
  Module, console, setTimeout, clearTimeout, TextDecoder, TextEncoder, WebAssembly, performance,
  Uint8Array, Int8Array, Uint16Array, Int16Array, Uint32Array, Int32Array, Float32Array, Float64Array,
  BigInt64Array, BigUint64Array, ArrayBuffer, DataView, Promise, Math, Date, JSON,
  document: inert(), navigator: { userAgent: 'node' }, location: { href: 'http://127.0.0.1/' },
  addEventListener() {}, removeEventListener() {}, fetch: () => new Promise(() => {}),
};
page.window = page;
page.self = page;
page.globalThis = page;
try {
  vm.runInNewContext(script, page, { filename: 'rv3.js' });
} catch (e) {
  fail(`rv3.js stopped before it asked for the module: ${e.message}`);
}
if (!handed) fail('rv3.js never asked for rv3.wasm');
const missing = missingImports(handed);
if (missing.length) fail(`rv3.js does not provide ${missing.length} of the module's imports: ${missing.slice(0, 5).join(', ')}`);
WebAssembly.instantiate(wasm, handed).then(
  () => console.log(`web_player_loads: ${folder}: rv3.wasm instantiates with rv3.js's ` +
                    `${WebAssembly.Module.imports(wasm).length} imports`),
  (e) => fail(String(e)));
