// The web player in a real browser: Debian's Chromium, headless, WebGL2 on
// Mesa's llvmpipe (the native program's rasteriser; RV3_WEB_RASTERISER=
// swiftshader for Chromium's own), driven through puppeteer-core over a
// folder served on 127.0.0.1. One check per run, named on the command line:
//   node browser_test.js CHECK --source DIR --rv3 BINARY --player DIR --out DIR
// The pictures and the page's console log of a run are kept in --out.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kWidth = 640;
const kHeight = 480;
// A moment of the bundled show with the object, particles and overlays in
// the picture.
const kStillTime = 20000;
// A moment when presets 17 and 18 (a triangle strip, and a fan with shells)
// fill most of the picture.
const kFillModeTime = 54000;
// The mean difference per colour channel (of 255) that still counts as the
// same picture: the rasterisers differ in edges and rounding, a wrong frame
// differs by far more (see still_frame).
const kStillBound = 8;
// The same for a frame of the reactions' show, whose flat colours leave the
// rasterisers little to differ in (1.6 at most here): a reaction drawn at
// another time or not at all differs by far more (see reactions: 50 and up).
const kReactionBound = 3;
// The same for the working preset a recorded take draws: the take's frames
// must match the native program's as closely as a show's flat frames do.
const kTakeBound = 2;
// The hand-written take of recorded_take: preset 0 drawn alone, its clear
// colour's red set to full at kTakeChange, preset 7 loaded at kTakeLoad.
const kTakeChange = 3000;
const kTakeLoad = 6000;
const kNativeMessageTitle = 'Demo fuckup message...: ';

function options(argv) {
  const out = { check: argv[0] };
  for (let i = 1; i + 1 < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const key of ['check', 'source', 'rv3', 'player', 'out', 'chromium'])
    if (!out[key]) throw new Error(`missing --${key}`);
  for (const key of ['source', 'rv3', 'player', 'out']) out[key] = path.resolve(out[key]);
  return out;
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// python3 -m http.server on a free port of 127.0.0.1, as the README tells
// an author to try a site.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = childProcess.spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                                  '-d', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
    });
    server.stderr.on('data', () => {});  // the request log
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${said}`)));
  });
}

// Chromium's switches for each rasteriser WebGL2 may draw with, and the word
// its renderer's name holds: llvmpipe through ANGLE on Mesa's EGL, as the
// native program draws, or SwiftShader, Chromium's own.
const kRasterisers = {
  llvmpipe: { args: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'], word: 'llvmpipe' },
  swiftshader: { args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'], word: 'SwiftShader' },
};

function rasteriserChoice() {
  const name = process.env.RV3_WEB_RASTERISER || 'llvmpipe';
  if (!kRasterisers[name]) throw new Error(`RV3_WEB_RASTERISER=${name}: one of ${Object.keys(kRasterisers).join(', ')}`);
  return name;
}

async function openBrowser(o) {
  const rasteriser = o.rasteriser || rasteriserChoice();
  const browser = await puppeteer.launch({
    executablePath: o.chromium,
    headless: true,
    defaultViewport: { width: kWidth, height: kHeight },
    args: ['--no-sandbox', ...kRasterisers[rasteriser].args, '--mute-audio', `--window-size=${kWidth},${kHeight}`,
           ...(o.extraArgs || [])],
  });
  // The renderer WebGL2 has, said in the output; a browser that fell back to
  // another one is not measured or compared by mistake.
  const page = await browser.newPage();
  browser.rv3Renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return 'no WebGL2';
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  });
  await page.close();
  if (!browser.rv3Renderer.includes(kRasterisers[rasteriser].word)) {
    await browser.close();
    throw new Error(`WebGL2 asked of ${rasteriser} is drawn by '${browser.rv3Renderer}'`);
  }
  return browser;
}

// Opens the page and keeps its console in `log`.
async function openPage(browser, url, log) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => log.push(`request failed: ${r.url()} ${r.failure().errorText}`));
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

function player(page) {
  return page.evaluate(() => {
    const p = window.rv3Player;
    if (!p) return null;
    return { state: p.state, title: p.title, frames: p.frames, runningTime: p.runningTime, message: p.message,
             firstFrameMs: p.firstFrameMs, audioState: p.audioState(), musicPosition: p.musicPosition() };
  });
}

// Waits until `test` holds for the player's fields; fails with the last
// fields seen.
async function waitFor(page, what, test, ms) {
  const end = Date.now() + ms;
  let seen = null;
  while (Date.now() < end) {
    seen = await player(page);
    if (seen && test(seen)) return seen;
    await sleep(100);
  }
  throw new Error(`waited ${ms} ms for ${what}; the player: ${JSON.stringify(seen)}`);
}

// The viewer's click on the start screen: a mouse click on its play
// button (else the middle of the page), as a person's, so that the browser
// counts it as the gesture that lets sound play.
async function clickOnStartScreen(page) {
  const button = await page.$('#play');
  if (button) await button.click();
  else await page.mouse.click(kWidth / 2, kHeight / 2);
}

async function clickToPlay(page) {
  await waitFor(page, 'the start screen (state ready)', (p) => p.state === 'ready', 60000);
  await clickOnStartScreen(page);
  return waitFor(page, 'the first frame', (p) => p.frames > 0, 20000);
}

function sequenceTitle(file) {
  return fs.readFileSync(file, 'latin1').split('\n').find((line) => !line.startsWith('//')).trimEnd();
}

function copyFolder(from, to) {
  fs.cpSync(from, to, { recursive: true });
}

// The show's frames grow after the click, and the title is the sequence's.
async function playsAndDraws(page, title) {
  await waitFor(page, 'the title', (p) => p.state === 'ready' && p.title !== '', 60000);
  const first = await clickToPlay(page);
  if (first.title.trimEnd() !== title) throw new Error(`the page's title is '${first.title}', not '${title}'`);
  const later = await waitFor(page, 'frames to grow', (p) => p.frames >= first.frames + 30, 20000);
  if (later.runningTime <= first.runningTime) throw new Error(`the running time stands: ${JSON.stringify(later)}`);
  return later;
}

// Compares two PNG pictures in the page (the browser decodes them): the
// mean absolute difference per channel over the whole picture, and a
// picture of the difference.
async function comparePictures(page, pngA, pngB) {
  return page.evaluate(async (a, b, w, h) => {
    const pixels = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(w, h);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0, w, h);
      return context.getImageData(0, 0, w, h).data;
    };
    const pa = await pixels(a), pb = await pixels(b);
    const diff = new OffscreenCanvas(w, h);
    const out = diff.getContext('2d').createImageData(w, h);
    const sum = [0, 0, 0];
    for (let i = 0; i < pa.length; i += 4) {
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(pa[i + c] - pb[i + c]);
        sum[c] += d;
        out.data[i + c] = Math.min(255, d * 4);
      }
      out.data[i + 3] = 255;
    }
    diff.getContext('2d').putImageData(out, 0, 0);
    const blob = await diff.convertToBlob({ type: 'image/png' });
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return { mean: sum.map((s) => s / (w * h)), diff: btoa(binary) };
  }, pngA.toString('base64'), pngB.toString('base64'), kWidth, kHeight);
}

function runRv3(o, args, cwd) {
  return childProcess.spawnSync(o.rv3, args, {
    cwd, encoding: 'utf8',
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'disk', SDL_DISKAUDIOFILE: '/dev/null',
           RV3_BATCH: '1' },
  });
}

const checks = {
  // The bundled show of build-web/ loads, shows its title and draws frames
  // after a click on the start screen.
  async bundled_show(o, browser, log) {
    const site = await serve(o.player);
    try {
      const page = await openPage(browser, site.url, log);
      const p = await playsAndDraws(page, sequenceTitle(path.join(o.player, 'show/data/sceneseq0.txt')));
      console.log(`bundled show: ${p.frames} frames, running time ${p.runningTime} ms, ` +
                  `first frame ${p.firstFrameMs} ms after the click`);
    } finally {
      site.stop();
    }
  },

  // The frame at a fixed time looks like rv3 --render-frame's of the same
  // time at the same size.
  async still_frame(o, browser, log) {
    await compareStillFrame(o, browser, log, o.player, kStillTime, 'still frame');
  },

  // WebGL2 has no polygon fill modes: the player draws a wireframe's edges as
  // lines and a point fill's vertices as points. Two presets of the bundled
  // show with triangles (a strip and a fan with shells) switched to each
  // fill mode draw as the native program draws them.
  async fill_modes(o, browser, log) {
    const solid = path.join(o.out, 'solid-native.png');
    renderFrame(o, o.player, kFillModeTime, solid);
    for (const [mode, name] of [[2, 'wireframe'], [1, 'points']]) {
      const site = path.join(o.out, name);
      fs.rmSync(site, { recursive: true, force: true });
      copyFolder(o.player, site);
      for (const preset of [17, 18]) setFillMode(path.join(site, `show/data/scene${preset}.txt`), mode);
      await compareStillFrame(o, browser, log, site, kFillModeTime, name, solid);
    }
  },

  // The page shows the address's choices as the player read them: escapes
  // decoded as the command line's reader does, and a held frame silent.
  async address_choices(o, browser, log) {
    const site = await serve(o.player);
    try {
      const page = await openPage(browser, `${site.url}?stats=%31&loop=%31&music=1&still=1&t=${kStillTime}`, log);
      await waitFor(page, 'the start screen (state ready)', (p) => p.state === 'ready', 60000);
      const before = await page.evaluate(() => ({ music: document.getElementById('music').checked,
                                                   musicOffered: !document.getElementById('music').disabled,
                                                   loop: document.getElementById('loop').checked }));
      await clickOnStartScreen(page);
      await waitFor(page, 'the first frame', (p) => p.frames > 0, 20000);
      const captionShown = () => {
        const c = document.getElementById('caption');
        return !c.hidden && c.textContent !== '';
      };
      const caption = await page.waitForFunction(captionShown, { timeout: 10000 }).then(() => true, () => false);
      console.log(`address choices: ${JSON.stringify(before)}, stats caption shown: ${caption}`);
      if (before.music || before.musicOffered) throw new Error('a held frame offers music');
      if (!before.loop) throw new Error('loop=%31 is not read as loop=1');
      if (!caption) throw new Error('stats=%31 shows no caption');
    } finally {
      site.stop();
    }
  },

  // The music plays through Web Audio: the context runs and the position
  // the engine reads advances with the clock.
  async music(o, browser, log) {
    const site = await serve(o.player);
    try {
      const page = await openPage(browser, site.url, log);
      await clickToPlay(page);
      const a = await waitFor(page, 'the music to run', (p) => p.audioState === 'running' && p.musicPosition > 0,
                              10000);
      const started = Date.now();
      await sleep(2000);
      const b = await player(page);
      const advanced = b.musicPosition - a.musicPosition, elapsed = Date.now() - started;
      console.log(`music: audio context ${b.audioState}, position ${a.musicPosition} -> ${b.musicPosition} ms ` +
                  `in ${elapsed} ms`);
      if (b.audioState !== 'running') throw new Error(`the audio context is ${b.audioState}`);
      if (advanced < elapsed / 2 || advanced > elapsed * 2)
        throw new Error(`the music's position moved ${advanced} ms in ${elapsed} ms`);
    } finally {
      site.stop();
    }
  },

  // A data file that does not read: the page shows the native program's
  // message, word for word.
  async broken_show(o, browser, log) {
    const site = path.join(o.out, 'site');
    fs.rmSync(site, { recursive: true, force: true });
    copyFolder(o.player, site);
    const sequence = path.join(site, 'show/data/sceneseq0.txt');
    const lines = fs.readFileSync(sequence, 'latin1').split('\n');
    const length = lines.findIndex((line, i) => i > 0 && /^\d+\r?$/.test(line));
    lines[length] = lines[length].replace(/^(\d)\d/, '$1o');  // same size: the manifest stays right
    fs.writeFileSync(sequence, lines.join('\n'), 'latin1');
    const rendered = runRv3(o, ['--render-frame', '0', '0', path.join(o.out, 'none.png'),
                                '--data', path.join(site, 'show')], o.out);
    const said = (rendered.stderr || '').split('\n').find((line) => line.startsWith(kNativeMessageTitle));
    if (rendered.status !== 1 || !said)
      throw new Error(`rv3 did not stop on the broken file: ${rendered.stderr || rendered.error}`);
    const message = said.slice(kNativeMessageTitle.length);
    const server = await serve(site);
    try {
      const page = await openPage(browser, server.url, log);
      const p = await waitFor(page, 'the failure', (q) => q.state === 'failed' || q.state === 'ready', 60000);
      if (p.state === 'ready') await clickOnStartScreen(page);
      const failed = await waitFor(page, 'the failure', (q) => q.state === 'failed', 20000);
      const shown = await page.evaluate(() => document.body.innerText);
      console.log(`broken show: the page says '${failed.message}'`);
      if (failed.message !== message)
        throw new Error(`the page's message is '${failed.message}', the native program's '${message}'`);
      if (!shown.includes(message)) throw new Error(`the message is not on the page: '${shown}'`);
    } finally {
      server.stop();
    }
  },

  // A site written by rv3 --web plays: sequence 1 of the source's show,
  // published as the site's sequence 0, with its own music.
  async published_site(o, browser, log) {
    const site = path.join(o.out, 'site');
    fs.rmSync(site, { recursive: true, force: true });
    const written = runRv3(o, ['--web', '1', site, '--data', o.source], o.out);
    if (written.status !== 0) throw new Error(`rv3 --web failed: ${written.stderr || written.error}`);
    const server = await serve(site);
    try {
      const page = await openPage(browser, server.url, log);
      await playsAndDraws(page, sequenceTitle(path.join(o.source, 'data/sceneseq1.txt')));
      const p = await waitFor(page, 'the music to run', (q) => q.audioState === 'running', 10000);
      console.log(`published site: ${p.frames} frames of '${p.title}', audio ${p.audioState}`);
    } finally {
      server.stop();
    }
  },

  // Sequence 2 of the bundled show, whose presets follow the music's bands
  // and onsets, published by rv3 --web with its band table: at a bass kick
  // and between two kicks the page draws what rv3 --render-frame draws at the
  // same time, and the two times differ (the picture reacts). A band table
  // that does not fit leaves the reactions at rest, said once in the
  // console: the page then draws the show as it is without reactions.
  async reactions(o, browser, log) {
    const site = path.join(o.out, 'site');
    fs.rmSync(site, { recursive: true, force: true });
    const written = runRv3(o, ['--web', '2', site, '--data', o.source], o.out);
    if (written.status !== 0) throw new Error(`rv3 --web failed: ${written.stderr || written.error}`);
    const tableFile = path.join(site, 'show/data/sceneseq0.bands');
    if (!fs.existsSync(tableFile)) throw new Error(`rv3 --web wrote no band table: ${written.stdout}`);
    const { kick, between } = kickTimes(fs.readFileSync(tableFile), 4000, 14000);
    const kickNative = path.join(o.out, 'kick-native.png');
    renderFrame(o, site, kick, kickNative);
    await compareStillFrame(o, browser, log, site, kick, 'on a kick', null, kReactionBound);
    const betweenLog = [];
    await compareStillFrame(o, browser, betweenLog, site, between, 'between kicks', kickNative, kReactionBound);
    log.push(...betweenLog);
    const read = betweenLog.filter((line) => line.includes('read for the reactions from data/sceneseq0.bands'));
    if (read.length !== 1)
      throw new Error(`the page did not say once that it read the band table: ${betweenLog.join('\n')}`);

    // The table spoilt in place (the manifest's sizes stay right), against
    // the native frame of the same show without its reactions.
    const spoilt = path.join(o.out, 'spoilt');
    fs.rmSync(spoilt, { recursive: true, force: true });
    copyFolder(site, spoilt);
    const bytes = fs.readFileSync(path.join(spoilt, 'show/data/sceneseq0.bands'));
    bytes.writeUInt32LE(99, 8);
    fs.writeFileSync(path.join(spoilt, 'show/data/sceneseq0.bands'), bytes);
    const still = path.join(o.out, 'still');
    fs.rmSync(still, { recursive: true, force: true });
    copyFolder(site, still);
    for (const file of fs.readdirSync(path.join(still, 'show/data')))
      if (file.endsWith('.react.txt')) fs.writeFileSync(path.join(still, 'show/data', file), '');
    const atRest = path.join(o.out, 'at-rest-native.png');
    renderFrame(o, still, kick, atRest);
    const spoiltLog = [];
    await compareStillFrame(o, browser, spoiltLog, spoilt, kick, 'spoilt table', kickNative, kReactionBound, atRest);
    log.push(...spoiltLog);
    const said = spoiltLog.filter((line) => line.includes('reactions rest at their values'));
    console.log(`spoilt table: the page says ${JSON.stringify(said)}`);
    if (said.length !== 1 || !said[0].includes('data/sceneseq0.bands: byte 8: version 99'))
      throw new Error(`the spoilt table is not named once in the console: ${JSON.stringify(said)}`);
  },

  // A show with a small hand-written take, published by rv3 --web: just
  // before and after each of its changes the page draws what rv3
  // --render-frame draws, and the frames before and after differ clearly;
  // live=0 draws what --live off draws. A take spoilt in the site is said
  // once in the console, and the show plays without it.
  async recorded_take(o, browser, log) {
    const source = path.join(o.out, 'source');
    fs.rmSync(source, { recursive: true, force: true });
    copyFolder(path.join(o.source, 'data'), path.join(source, 'data'));
    fs.writeFileSync(path.join(source, 'data/sceneseq0.live.txt'), handWrittenTake(source), 'latin1');
    const site = path.join(o.out, 'site');
    fs.rmSync(site, { recursive: true, force: true });
    const written = runRv3(o, ['--web', '0', site, '--data', source], o.out);
    if (written.status !== 0) throw new Error(`rv3 --web failed: ${written.stderr || written.error}`);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'show/manifest.json'), 'utf8'));
    if (manifest.recording !== 'data/sceneseq0.live.txt')
      throw new Error(`the manifest lists no take: ${JSON.stringify(manifest.recording)}`);
    const before = kTakeChange - 100, after = kTakeChange + 100, loaded = kTakeLoad + 100;
    await compareStillFrame(o, browser, log, site, before, 'before the change', null, kTakeBound);
    const beforePng = path.join(o.out, 'before_the_change-native.png');
    await compareStillFrame(o, browser, log, site, after, 'after the change', beforePng, kTakeBound);
    const afterPng = path.join(o.out, 'after_the_change-native.png');
    await compareStillFrame(o, browser, log, site, loaded, 'after the preset load', afterPng, kTakeBound);
    const off = { query: '&live=0', args: ['--live', 'off'] };
    await compareStillFrame(o, browser, log, site, after, 'without the take', afterPng, kTakeBound, null, off);

    // One event line spoilt in place (the manifest's sizes stay right).
    const spoilt = path.join(o.out, 'spoilt');
    fs.rmSync(spoilt, { recursive: true, force: true });
    copyFolder(site, spoilt);
    const takeFile = path.join(spoilt, 'show/data/sceneseq0.live.txt');
    fs.writeFileSync(takeFile, fs.readFileSync(takeFile, 'latin1').replace(' base ', ' bass '), 'latin1');
    const spoiltLog = [];
    await compareStillFrame(o, browser, spoiltLog, spoilt, after, 'spoilt take', afterPng, kTakeBound,
                            path.join(o.out, 'without_the_take-native.png'));
    log.push(...spoiltLog);
    const said = spoiltLog.filter((line) => line.includes('the recording is not played'));
    console.log(`spoilt take: the page says ${JSON.stringify(said)}`);
    if (said.length !== 1 || !/data\/sceneseq0\.live\.txt, line \d+: '\d+ bass /.test(said[0]))
      throw new Error(`the spoilt take is not named once with its line: ${JSON.stringify(said)}`);
  },
};

// The take of recorded_take, written as an author would: a snapshot of
// preset 0 drawn alone (its values copied from the show's preset file, the
// labels the borders'), then the two events.
function handWrittenTake(show) {
  const values = (file) => fs.readFileSync(path.join(show, 'data', file), 'latin1').split(/\r?\n/)
    .filter((line) => line !== '' && !line.startsWith('//'));
  const preset = values('scene0.txt');
  const lines = ['// by hand: preset 0 alone, full red at ' + kTakeChange + ', preset 7 at ' + kTakeLoad,
                 'time 0', 'paused 0', 'loop 0 0', 'tempo 0', 'whole show 0', 'edited entry -1', 'preset source 0'];
  for (let i = 0; i + 4 < preset.length; i += 6)
    lines.push(`param ${preset[i]} = ${preset[i + 1]} ${preset[i + 2]} ${preset[i + 3]} ${preset[i + 4]}`);
  lines.push('-----', `${kTakeChange} base byte clear colour red = 255`, `${kTakeLoad} preset 7`);
  return lines.join('\r\n') + '\r\n';
}

// rv3 --render-frame of the show in `site` at `time`, at the page's size.
function renderFrame(o, site, time, png, args = []) {
  const rendered = runRv3(o, ['--render-frame', '0', String(time), png, '--size', `${kWidth}x${kHeight}`,
                              '--data', path.join(site, 'show'), ...args], o.out);
  if (rendered.status !== 0) throw new Error(`rv3 --render-frame failed: ${rendered.stderr || rendered.error}`);
}

// Serves `site`, plays it held at `time` and compares the canvas with the
// native rv3 --render-frame of the same show and time; the pictures and their
// difference are kept in --out under `name`. The frame must also differ
// clearly from the picture `unlike` (a PNG file; a black picture by
// default), so that a blank canvas cannot pass against a dark frame.
// `choice` adds to the page's address (query) and to the native command (args).
async function compareStillFrame(o, browser, log, site, time, name, unlike, bound = kStillBound, nativePng = null,
                                 choice = { query: '', args: [] }) {
  const file = name.replace(/ /g, '_');
  const native = nativePng || path.join(o.out, `${file}-native.png`);
  if (!nativePng) renderFrame(o, site, time, native, choice.args);
  const server = await serve(site);
  try {
    const page = await openPage(browser, `${server.url}?t=${time}&still=1${choice.query}`, log);
    await clickToPlay(page);
    await sleep(1000);  // the held frame, drawn again a few times
    const held = await player(page);
    if (held.runningTime !== time)
      throw new Error(`${name}: the page holds the running time ${held.runningTime} ms, not ${time} ms`);
    const canvas = await page.$('canvas');
    const browserPng = await canvas.screenshot({ type: 'png' });
    fs.writeFileSync(path.join(o.out, `${file}-browser.png`), browserPng);
    const compared = await comparePictures(page, browserPng, fs.readFileSync(native));
    fs.writeFileSync(path.join(o.out, `${file}-difference.png`), Buffer.from(compared.diff, 'base64'));
    const mean = compared.mean.map((m) => m.toFixed(2)).join(', ');
    console.log(`${name} at ${time} ms: mean difference per channel (r, g, b) ${mean} of 255; ` +
                `pictures in ${o.out}`);
    if (compared.mean.some((m) => m >= bound))
      throw new Error(`${name}: the browser's frame differs from the native one by ${mean} (bound ${bound})`);
    const other = await comparePictures(page, browserPng, unlike ? fs.readFileSync(unlike) : await blankPng(page));
    const apart = other.mean.map((m) => m.toFixed(2)).join(', ');
    console.log(`${name}: mean difference from ${unlike ? path.basename(unlike) : 'a black picture'} ${apart}`);
    if (other.mean.every((m) => m < 2 * bound))
      throw new Error(`${name}: the frame is nearly ${unlike ? path.basename(unlike) : 'black'} (${apart})`);
    await page.close();
  } finally {
    server.stop();
  }
}

// A time on a bass kick of sequence 2 and one halfway to the next kick,
// from the band table rv3 --web wrote (scene/band_table_file.h): the first
// bass onset in [from, to) that the next one follows by at least 300 ms.
function kickTimes(table, from, to) {
  if (table.toString('latin1', 0, 8) !== 'RV3BANDS') throw new Error('not a band table');
  const hop = table.readDoubleLE(32), frames = table.readUInt32LE(60);
  const onsets = [];
  for (let k = 0; k < frames; ++k)
    if (table[64 + k * 21 + 20] & 1) onsets.push(k * hop);
  for (let i = 0; i + 1 < onsets.length; ++i)
    if (onsets[i] >= from && onsets[i] < to && onsets[i + 1] - onsets[i] >= 300)
      return { kick: Math.round(onsets[i] + hop), between: Math.round((onsets[i] + onsets[i + 1]) / 2) };
  throw new Error(`no bass onset in ${from}..${to} ms followed by a gap: ${onsets.length} onsets`);
}

// Sets the base value of a preset file's fill mode (parameter 60: 1 points,
// 2 wireframe, 3 solid), keeping the file's size for the manifest.
function setFillMode(file, mode) {
  const lines = fs.readFileSync(file, 'latin1').split('\r\n');
  const values = lines.map((line, i) => i).filter((i) => !lines[i].startsWith('//'));
  const name = values[60 * 6], base = values[60 * 6 + 1];
  if (!/fill mode/.test(lines[name]) || !/^[123]$/.test(lines[base]))
    throw new Error(`${file}: no fill mode where expected ('${lines[name]}', '${lines[base]}')`);
  lines[base] = String(mode);
  fs.writeFileSync(file, lines.join('\r\n'), 'latin1');
}

// A black picture of the page's size, as PNG.
async function blankPng(page) {
  const data = await page.evaluate(async (w, h) => {
    const canvas = new OffscreenCanvas(w, h);
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, w, h);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary);
  }, kWidth, kHeight);
  return Buffer.from(data, 'base64');
}

async function main() {
  const o = options(process.argv.slice(2));
  if (!checks[o.check]) throw new Error(`no check '${o.check}'; the checks: ${Object.keys(checks).join(', ')}`);
  fs.mkdirSync(o.out, { recursive: true });
  const log = [];
  const browser = await openBrowser(o);
  console.log(`WebGL2 drawn by ${browser.rv3Renderer}`);
  try {
    await checks[o.check](o, browser, log);
  } catch (e) {
    console.log(log.join('\n'));
    throw e;
  } finally {
    fs.writeFileSync(path.join(o.out, 'console.txt'), log.join('\n') + '\n');
    await browser.close();
  }
}

module.exports = { serve, openBrowser, openPage, player, waitFor, clickToPlay, sleep, kWidth, kHeight, runRv3,
                   renderFrame, comparePictures, kickTimes };

if (require.main === module) {
  main().catch((e) => {
    console.error(`FAILED: ${e.message}`);
    process.exit(1);
  });
}
