// The reactions' figure in headless Chromium (called by
// scripts/web_reaction_figures.sh): native against browser at a few times
// of sequence 2 published by rv3 --web.
//   node web_reaction_figures.js SOURCE_DIR RV3 CHROMIUM WORK_DIR [TIME_MS...]
'use strict';

const fs = require('fs');
const path = require('path');
const web = require(path.join(__dirname, '../tests/web/browser_test.js'));

async function main() {
  const [source, rv3, chromium, out, ...asked] = process.argv.slice(2);
  const o = { source, rv3, chromium, out };
  const site = path.join(out, 'site');
  const written = web.runRv3(o, ['--web', '2', site, '--data', source], out);
  if (written.status !== 0) throw new Error(`rv3 --web failed: ${written.stderr || written.error}`);
  const { kick, between } = web.kickTimes(fs.readFileSync(path.join(site, 'show/data/sceneseq0.bands')), 4000, 14000);
  const times = asked.length ? asked.map(Number) : [kick, between, 2000, 9000, 16500, 22000, 28000];
  const kickNative = path.join(out, `native-${kick}.png`);
  web.renderFrame(o, site, kick, kickNative);
  const server = await web.serve(site);
  const browser = await web.openBrowser({ chromium });
  console.log(`WebGL2 drawn by ${browser.rv3Renderer}; kick at ${kick} ms, between kicks at ${between} ms`);
  console.log('time (ms) | native against browser, mean |difference| per channel (r, g, b) | ' +
              'native frame against the kick\'s');
  try {
    for (const time of times) {
      const native = path.join(out, `native-${time}.png`);
      if (time !== kick) web.renderFrame(o, site, time, native);
      const page = await web.openPage(browser, `${server.url}?t=${time}&still=1`, []);
      await web.clickToPlay(page);
      await web.sleep(1000);
      const shot = await (await page.$('canvas')).screenshot({ type: 'png' });
      const same = await web.comparePictures(page, shot, fs.readFileSync(native));
      const apart = await web.comparePictures(page, fs.readFileSync(native), fs.readFileSync(kickNative));
      const text = (m) => m.mean.map((v) => v.toFixed(2)).join(', ');
      console.log(`${time} | ${text(same)} | ${text(apart)}`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(`web_reaction_figures: ${e.message}`);
  process.exit(1);
});
