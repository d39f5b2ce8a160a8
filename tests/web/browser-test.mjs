// Plays the browser build (build/web) by touch in headless Chromium, as a
// phone held sideways would: the menu, a new game, the story cards, a walk,
// the key picked up and dragged from the inventory bar onto the door, the
// browser's back into the menu (which saves), and after a reload "continue"
// back into the level with the key used; then a phone held upright. The page
// is served on 127.0.0.1 by a server of the test's own, which stops with it;
// the whole run has a time limit. Screenshots of each step go to
// build/screenshots/web-*.png, and the figures of the run (frame rates,
// frame times, time to the menu, the page's weight) to build/web-figures.json.
//
//   node browser-test.mjs [WEB_FOLDER]     (CHROMIUM=path picks the browser)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const webFolder = path.resolve(process.argv[2] || path.join(repo, 'build', 'web'));
const shots = path.join(repo, 'build', 'screenshots');
const kTimeLimitMs = 240_000;

// --- The server: the build's files only, nothing outside the folder.
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve(folder) {
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      name = '';
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(folder, '.' + path.posix.normalize(name));
    if (!name || !file.startsWith(folder + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'content-type': kTypes[path.extname(file)] || 'application/octet-stream',
        'cache-control': 'no-store',
        // A page isolated from other origins gets a finer clock, for the
        // figures of the game's own work per frame.
        'cross-origin-opener-policy': 'same-origin',
        'cross-origin-embedder-policy': 'require-corp',
      });
      response.end(bytes);
    });
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server)));
}

// The page's files in bytes, as they lie and compressed as a server would
// send them (gzip -9).
function pageWeight(folder) {
  const weight = {};
  for (const name of fs.readdirSync(folder).sort()) {
    const bytes = fs.readFileSync(path.join(folder, name));
    weight[name] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return weight;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// --- Helpers over the page's window.tapquest.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(what, probe, timeoutMs = 15_000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(everyMs);
  }
}

// One object as the state dump has it, by path, or null.
const object = (page, wanted) => page.evaluate((wanted) => window.tapquest.object(wanted), wanted);
const activeScene = (page) => page.evaluate(() => (window.tapquest.ready ? window.tapquest.scene() : null));
// The paths of the active objects under a prefix.
const paths = (page, prefix) => page.evaluate((prefix) => window.tapquest.paths(prefix), prefix);
const where = (page, name) => page.evaluate((name) => window.tapquest.where(name), name);
const worldPoint = (page, x, y) => page.evaluate((x, y) => window.tapquest.worldPoint(x, y), x, y);

// Where a world object takes a finger on the page: the middle of its 2D
// collider (which may sit off the object's own point, as a door's stands
// on its sill), else the object's point.
async function colliderMiddle(page, name) {
  const found = await object(page, name);
  if (!found) return null;
  const collider = found.components.find((component) => /Collider2D$/.test(component.type));
  const offset = (collider && collider.fields.offset) || [0, 0];
  return worldPoint(page, found.position[0] + offset[0], found.position[1] + offset[1]);
}

async function tapAt(page, point, what) {
  if (!point) throw new Error('nothing to tap: ' + what);
  await page.touchscreen.tap(point[0], point[1]);
}

// A touch drag through `points` in small steps, a frame or two apart, as a
// finger moves.
async function drag(page, points, steps = 10) {
  await page.touchscreen.touchStart(points[0][0], points[0][1]);
  await sleep(50);
  for (let leg = 1; leg < points.length; ++leg) {
    const [from, to] = [points[leg - 1], points[leg]];
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
      await sleep(35);
    }
  }
  await sleep(50);
  await page.touchscreen.touchEnd();
}

// The game's 16:9 view inside the page, in CSS pixels, less a margin.
async function viewRect(page, margin = 24) {
  const [width, height] = await page.evaluate(() => [innerWidth, innerHeight]);
  const w = Math.min(width, (height * 16) / 9);
  const h = (w * 9) / 16;
  return { left: (width - w) / 2 + margin, top: (height - h) / 2 + margin, right: (width + w) / 2 - margin,
    bottom: (height + h) / 2 - margin };
}

// Where to tap to walk toward `target` (world units): its point on the
// page, or, when that lies outside the view, the point where the line to it
// from the hero leaves the view.
async function towards(page, target) {
  const view = await viewRect(page);
  const goal = await worldPoint(page, target[0], target[1]);
  const hero = await where(page, 'Player');
  if (!goal || !hero) return null;
  const inside = (p) => p[0] >= view.left && p[0] <= view.right && p[1] >= view.top && p[1] <= view.bottom;
  if (inside(goal)) return goal;
  let t = 1;
  for (const [from, to, low, high] of [[hero[0], goal[0], view.left, view.right], [hero[1], goal[1], view.top, view.bottom]]) {
    if (to > high) t = Math.min(t, (high - from) / (to - from));
    if (to < low) t = Math.min(t, (low - from) / (to - from));
  }
  return [hero[0] + (goal[0] - hero[0]) * t, hero[1] + (goal[1] - hero[1]) * t];
}

// Touch taps on the ground walk the hero to `target` (world units), as far
// as the view shows at a time. The end of the intro hands the controls
// over: a tap before that is not taken, so one that moved nothing is made
// again, and so is one after a walk that ended short of the target.
async function walkTo(page, target, within = 1.2) {
  let standing = null;
  await until(
    'the hero to walk to ' + target.join(', '),
    async () => {
      const now = (await object(page, 'Player')).position;
      if (Math.hypot(now[0] - target[0], now[1] - target[1]) < within) return true;
      if (!standing || Math.hypot(now[0] - standing[0], now[1] - standing[1]) < 1e-3) {
        const point = await towards(page, target);
        if (process.env.TAPQUEST_TEST_LOG) console.log('walk: tap at', point, 'hero at', now);
        await tapAt(page, point, 'the ground');
      }
      standing = now;
      return false;
    },
    30_000,
    700,
  );
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, `web-${name}.png`) });
}

// Frames the page draws in `ms`, counted by the browser itself.
async function framesPerSecond(page, ms) {
  return page.evaluate(
    (ms) =>
      new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const tick = (now) => {
          if (now - start >= ms) done((frames * 1000) / (now - start));
          else {
            ++frames;
            requestAnimationFrame(tick);
          }
        };
        requestAnimationFrame(tick);
      }),
    ms,
  );
}

const timing = (page) => page.evaluate(() => window.tapquest.timing());

async function openGame(page, url) {
  const opened = Date.now();
  await page.goto(url);
  await until('the menu', () => page.evaluate(() => window.tapquest && window.tapquest.ready), 60_000);
  const menu = await until('the menu scene', async () => (await activeScene(page)) === 'MenuScene');
  return { menu, ms: Date.now() - opened, pageMs: await page.evaluate(() => window.tapquest.menuAfterMs) };
}

async function run(browser, url) {
  const figures = {};
  const problems = [];
  const page = await browser.newPage();
  page.on('console', (message) => {
    const line = message.text();
    if (process.env.TAPQUEST_TEST_LOG) console.log('page: ' + line);
    // The game's log comes through stderr, so as console errors: only its
    // errors count, and the software GL's performance notes do not.
    if (message.type() !== 'error' || /^\[(info|warning)\]/.test(line) || /WebGL|GPU stall|swiftshader/i.test(line)) return;
    problems.push(line);
  });
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

  // The menu of a first visit: no save, so no "continue".
  const first = await openGame(page, url);
  figures.menuAfterMs = first.pageMs;
  figures.menuSeenMs = first.ms;
  await sleep(500);
  await shot(page, '1-menu');
  const continueAtFirst = await object(page, 'Menu/Continue');
  if (!continueAtFirst || continueAtFirst.activeInHierarchy) throw new Error('a first visit offers "continue"');
  figures.menuFps = await framesPerSecond(page, 2000);

  // New game, then the story cards tapped through.
  await tapAt(page, await where(page, 'Menu/NewGame'), 'New game');
  await until('the story cards', async () => (await activeScene(page)) === 'StoryCards');
  await sleep(800);
  await shot(page, '2-story');
  await until(
    'the first level after the cards',
    async () => {
      if ((await activeScene(page)) === 'Level_1_1') return true;
      // Between the cards and the level the transition scene shows.
      const card = await where(page, 'Story/TapArea');
      if (card) await tapAt(page, card, 'the story card');
      return false;
    },
    30_000,
    1200,
  );

  // The intro walks the hero in; then a touch on the ground walks him on.
  const hero = async () => (await object(page, 'Player')).position;
  let last = await hero();
  await until(
    'the hero to stand still after the intro',
    async () => {
      const now = await hero();
      const still = Math.hypot(now[0] - last[0], now[1] - last[1]) < 1e-3;
      last = now;
      return still;
    },
    20_000,
    700,
  );
  await shot(page, '3-level');
  const before = await hero();
  const target = [-4, -2.1];
  await timing(page);  // the count starts here
  await walkTo(page, target);
  figures.walk = await timing(page);
  const after = await hero();
  if (Math.hypot(after[0] - before[0], after[1] - before[1]) < 1) throw new Error('the hero did not walk');
  await shot(page, '4-walked');
  figures.levelFps = await framesPerSecond(page, 3000);

  // The key: a tap walks the hero there and picks it up; the hat shows the
  // inventory bar with the key in it.
  let keyStanding = null;
  await until(
    'the key picked up',
    async () => {
      const key = await object(page, 'Key');
      if (!key || !key.activeInHierarchy) return true;
      const now = await hero();
      if (!keyStanding || Math.hypot(now[0] - keyStanding[0], now[1] - keyStanding[1]) < 1e-3)
        await tapAt(page, await colliderMiddle(page, 'Key'), 'the key');
      keyStanding = now;
      return false;
    },
    25_000,
    1500,
  );
  // The door lies east, out of view: walks east by touch bring it in, and a
  // tap on it walks the hero there.
  await walkTo(page, [10, -1]);
  await tapAt(page, await colliderMiddle(page, 'EastDoor'), 'the door');
  let doorStanding = null;
  await until(
    'the hero at the door',
    async () => {
      const now = await hero();
      const still = doorStanding && Math.hypot(now[0] - doorStanding[0], now[1] - doorStanding[1]) < 1e-3;
      doorStanding = now;
      return still && now[0] > 10;
    },
    25_000,
    700,
  );
  await tapAt(page, await where(page, 'Camera/Hat'), 'the hat');
  const slot = await until(
    'the key in the inventory bar',
    async () => (await paths(page, 'GameplayHUD/InventoryBar/')).find((name) => name.endsWith('/Icon')),
    10_000,
    250,
  );
  await sleep(800);
  await shot(page, '5-key-picked');

  // Dragged by touch from the bar onto the door, the key opens it. The
  // finger starts sideways along the bar, as a thumb does, before it
  // leaves the bar for the door.
  const door = await colliderMiddle(page, 'EastDoor');
  const icon = await where(page, slot);
  await drag(page, [icon, [icon[0] + 120, icon[1]], door]);
  await until('the door to open', async () => {
    const open = await object(page, 'EastDoor/Open');
    return open && open.activeInHierarchy;
  });
  await sleep(500);
  await shot(page, '6-door-open');

  // The browser's back asks whether to go back to the menu; yes saves the
  // game on the way. The save reaches the browser's storage; after a reload
  // "continue" is offered and takes the game back to the level, the key used.
  await page.goBack({ timeout: 5_000 }).catch(() => {});
  const yes = 'GameplayHUD/ConfirmDialog/Panel/Yes';
  await until('the question after the back gesture', async () => {
    const found = await object(page, yes);
    return found && found.activeInHierarchy;
  }, 5_000);
  await sleep(500);
  await shot(page, '7-back-asks');
  await tapAt(page, await where(page, yes), 'yes');
  await until('the menu again', async () => (await activeScene(page)) === 'MenuScene', 20_000);
  await until('the save in the browser\'s storage', async () => !(await page.evaluate(() => window.tapquest.storing())));
  await page.reload();
  await until('the menu after the reload', () => page.evaluate(() => window.tapquest && window.tapquest.ready), 60_000);
  const offered = await until('"continue" after the reload', async () => {
    const found = await object(page, 'Menu/Continue');
    return found && found.activeInHierarchy;
  });
  if (!offered) throw new Error('no "continue" after the reload');
  await sleep(500);
  await shot(page, '8-continue');
  await tapAt(page, await where(page, 'Menu/Continue'), 'Continue');
  await until('the level again', async () => (await activeScene(page)) === 'Level_1_1', 20_000);
  await sleep(1500);
  const doorAgain = await object(page, 'EastDoor/Open');
  if (!doorAgain || !doorAgain.activeInHierarchy) throw new Error('the level came back with the door closed');
  const keyAgain = await object(page, 'Key');
  if (keyAgain && keyAgain.activeInHierarchy) throw new Error('the level came back with the key on the ground');
  const bar = (await paths(page, 'GameplayHUD/InventoryBar/')).filter((name) => name.endsWith('/Icon'));
  if (bar.length) throw new Error('the used key is back in the bar: ' + bar.join(', '));
  await shot(page, '9-continued');
  await page.close();

  // A phone held upright is asked to turn.
  const upright = await browser.newPage();
  await upright.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await openGame(upright, url);
  const asks = await upright.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  await shot(upright, '10-upright');
  if (!asks) throw new Error('an upright phone is not asked to turn');
  await upright.close();

  if (problems.length) throw new Error('the page reported errors:\n  ' + problems.join('\n  '));
  return figures;
}

async function main() {
  if (!fs.existsSync(path.join(webFolder, 'index.html'))) throw new Error(webFolder + ': no index.html (run make web)');
  fs.mkdirSync(shots, { recursive: true });
  // Pictures of an earlier run would pass for this one's.
  for (const name of fs.readdirSync(shots)) if (/^web-.*\.png$/.test(name)) fs.rmSync(path.join(shots, name));
  const server = await serve(webFolder);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  const limit = setTimeout(() => {
    console.error('browser test: over the time limit of ' + kTimeLimitMs / 1000 + ' s');
    process.exit(1);
  }, kTimeLimitMs);
  try {
    const figures = await run(browser, url);
    figures.weight = pageWeight(webFolder);
    fs.writeFileSync(path.join(repo, 'build', 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log('browser test: ' + JSON.stringify(figures));
    console.log('1 passed, 0 failed');
  } finally {
    clearTimeout(limit);
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error('browser test: ' + (error.stack || error));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
