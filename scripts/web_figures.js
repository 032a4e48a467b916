// The web player's figures in headless Chromium (called by
// scripts/web_figures.sh): frames per second of the bundled show at 640x480
// and the time from the click on the start screen to the first frame.
//   node web_figures.js PLAYER_DIR CHROMIUM SECONDS NATIVE_FPS
'use strict';

const fs = require('fs');
const path = require('path');
const web = require(path.join(__dirname, '../tests/web/browser_test.js'));

async function main() {
  const [player, chromium, seconds, nativeFps] = process.argv.slice(2);
  const site = await web.serve(player);
  const extraArgs = (process.env.RV3_CHROMIUM_ARGS || '').split(' ').filter(Boolean);
  const browser = await web.openBrowser({ chromium, extraArgs });
  try {
    const log = [];
    const page = await web.openPage(browser, site.url, log);
    const first = await web.clickToPlay(page);
    await web.sleep(2000);  // past the start
    const devtools = await page.target().createCDPSession();
    await devtools.send('Performance.enable');
    const a = await web.player(page);
    const taskA = await mainThreadSeconds(devtools);
    const gpuA = gpuProcessSeconds();
    const started = Date.now();
    await web.sleep(Number(seconds) * 1000);
    const b = await web.player(page);
    const taskB = await mainThreadSeconds(devtools);
    const gpuB = gpuProcessSeconds();
    const wall = (Date.now() - started) / 1000;
    const fps = (b.frames - a.frames) / wall;
    console.log(`browser: WebGL2 drawn by ${browser.rv3Renderer}`);
    console.log(`browser: ${fps.toFixed(1)} fps at ${web.kWidth}x${web.kHeight} ` +
                `(${b.frames - a.frames} frames in ${wall.toFixed(1)} s)`);
    console.log(`browser: first frame ${first.firstFrameMs.toFixed(0)} ms after the click`);
    console.log(`browser: the page's main thread (the player) busy ${(100 * (taskB - taskA) / wall).toFixed(0)} % ` +
                `of the time; the GPU process (WebGL2) ${((gpuB - gpuA) / wall).toFixed(2)} ` +
                `cores`);
    const kept = fps / Number(nativeFps);
    console.log(`the browser keeps ${(100 * kept).toFixed(0)} % of the native frame rate (at least 50 % asked): ` +
                `${kept >= 0.5 ? 'yes' : 'NO'}`);
    console.log(`first frame under 1.5 s: ${first.firstFrameMs >= 0 && first.firstFrameMs < 1500 ? 'yes' : 'NO'}`);
  } finally {
    await browser.close();
    site.stop();
  }
}

// Seconds the page's main thread has spent in tasks.
async function mainThreadSeconds(devtools) {
  const { metrics } = await devtools.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// CPU seconds of Chromium's GPU process, which draws WebGL.
function gpuProcessSeconds() {
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let command;
    try {
      command = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1');
    } catch {
      continue;
    }
    if (!command.includes('--type=gpu-process')) continue;
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks
  }
  return NaN;
}

main().catch((e) => {
  console.error(`web_figures: ${e.message}`);
  process.exit(1);
});
