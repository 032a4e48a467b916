// The web player's figures in headless Chromium (called by
// scripts/web_figures.sh): frames per second of the bundled show at 640x480
// and the time from the click on the start screen to the first frame.
//   node web_figures.js PLAYER_DIR CHROMIUM SECONDS NATIVE_FPS
'use strict';

const path = require('path');
const web = require(path.join(__dirname, '../tests/web/browser_test.js'));

async function main() {
  const [player, chromium, seconds, nativeFps] = process.argv.slice(2);
  const site = await web.serve(player);
  const browser = await web.openBrowser({ chromium });
  try {
    const log = [];
    const page = await web.openPage(browser, site.url, log);
    const first = await web.clickToPlay(page);
    await web.sleep(2000);  // past the start
    const a = await web.player(page);
    const started = Date.now();
    await web.sleep(Number(seconds) * 1000);
    const b = await web.player(page);
    const fps = ((b.frames - a.frames) * 1000) / (Date.now() - started);
    console.log(`browser: ${fps.toFixed(1)} fps at ${web.kWidth}x${web.kHeight} ` +
                `(${b.frames - a.frames} frames in ${((Date.now() - started) / 1000).toFixed(1)} s)`);
    console.log(`browser: first frame ${first.firstFrameMs} ms after the click`);
    const kept = fps / Number(nativeFps);
    console.log(`the browser keeps ${(100 * kept).toFixed(0)} % of the native frame rate (at least 50 % asked): ` +
                `${kept >= 0.5 ? 'yes' : 'NO'}`);
    console.log(`first frame under 1.5 s: ${first.firstFrameMs >= 0 && first.firstFrameMs < 1500 ? 'yes' : 'NO'}`);
  } finally {
    await browser.close();
    site.stop();
  }
}

main().catch((e) => {
  console.error(`web_figures: ${e.message}`);
  process.exit(1);
});
