// The README's pictures of the web player, from headless Chromium: the start
// screen of the bundled show, and the show playing from a running time in a
// window wider than the show, so that the page's bars show (called by
// scripts/make_web_screenshots.sh).
//   node make_web_screenshots.js PLAYER_DIR CHROMIUM IMAGES_DIR
'use strict';

const path = require('path');
const web = require(path.join(__dirname, '../tests/web/browser_test.js'));

async function main() {
  const [player, chromium, images] = process.argv.slice(2);
  const site = await web.serve(player);
  const browser = await web.openBrowser({ chromium });
  try {
    const log = [];
    const page = await web.openPage(browser, `${site.url}?t=42000`, log);
    await page.setViewport({ width: 800, height: 450 });
    await web.waitFor(page, 'the start screen', (p) => p.state === 'ready', 60000);
    await page.screenshot({ path: path.join(images, 'web_start.png') });
    await web.clickToPlay(page);
    await web.sleep(2500);
    await page.screenshot({ path: path.join(images, 'web_player.png') });
    const p = await web.player(page);
    console.log(`pictures at ${p.runningTime} ms of '${p.title}' in ${images}: web_start.png, web_player.png`);
  } finally {
    await browser.close();
    site.stop();
  }
}

main().catch((e) => {
  console.error(`make_web_screenshots: ${e.message}`);
  process.exit(1);
});
