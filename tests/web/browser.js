// Drives the browser version in Debian's chromium, headless, through the DevTools protocol
// (puppeteer-core with the system's browser).
//
//   node browser.js replay URL SEED FRAMES SCRIPT_FILE OUT_DIR HOME [EXTRA]
//                                 dump.json and shot.png of a seeded replay in the page, with
//                                 HOME as the game's home folder (and EXTRA=... in the address)
//   node browser.js play URL POSITIONS_JSON                      a player's session
//   node browser.js code URL                                     a #code= link
//   node browser.js clipboard URL POSITIONS_JSON                 Ctrl+C and Ctrl+V
//   node browser.js links URL                                    the footer's links
//   node browser.js closing URL POSITIONS_JSON                   a tab hidden and closed, no F5
//   node browser.js bench URL BUGS SECONDS                       frame figures while playing
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const chromium = process.env.ZEMA_CHROMIUM || "/usr/bin/chromium";

function fail(message) {
  console.error("web test: " + message);
  process.exit(1);
}

async function open(profile) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--window-size=960,960",
           "--autoplay-policy=no-user-gesture-required",
           // Nothing leaves the machine: the footer's links open pages that fail to load.
           "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
    defaultViewport: { width: 960, height: 960 },
    protocolTimeout: 600000,
  });
}

// Runs `steps` in a browser of its own, with a profile of its own (so its storage starts
// empty) and a list for the page's console lines; closes it either way.
async function withBrowser(steps) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-web-"));
  const browser = await open(profile);
  try {
    await steps(browser, []);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

function listen(page, lines) {
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
}

async function waitFor(page, test, what, seconds, lines) {
  try {
    await page.waitForFunction(test, { timeout: seconds * 1000, polling: 100 });
  } catch (e) {
    fail("waited " + seconds + " s for " + what + "\n" + lines.join("\n"));
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Game frames run so far.
const framesRun = (page) => page.evaluate(() => Module.zbStats.frames);

async function waitFrames(page, count, lines) {
  const target = (await framesRun(page)) + count;
  await waitFor(page, `Module.zbStats.frames >= ${target}`, count + " game frames", 60, lines);
}

// Every saved population in the page's storage, newest last: { path, names, races }.
async function savedPopulations(page) {
  return page.evaluate(() => {
    const found = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const full = dir + "/" + name;
        const stat = FS.stat(full);
        if (FS.isDir(stat.mode)) {
          walk(full);
        } else if (name.endsWith(".json")) {
          const text = new TextDecoder().decode(FS.readFile(full));
          if (text.includes('"zemabugs-population"')) {
            const data = JSON.parse(text);
            found.push({ path: full, time: stat.mtime.getTime(),
                         names: data.bugs.map((b) => b.name).sort(),
                         races: data.bugs.map((b) => b.records.races) });
          }
        }
      }
    };
    walk("/home/web_user");
    return found.sort((a, b) => a.time - b.time || (a.path < b.path ? -1 : 1));
  });
}

async function replay([url, seed, frames, scriptFile, outDir, home, extra]) {
  const script = fs.readFileSync(scriptFile, "utf8");
  await withBrowser(async (browser, lines) => {
    const page = await browser.newPage();
    listen(page, lines);
    const address = url + "?seed=" + seed + "&frames=" + frames + "&home=" +
                    encodeURIComponent(home) + (extra ? "&" + extra : "") + "&script=" +
                    encodeURIComponent(script);
    await page.goto(address);
    await waitFor(page, "window.zbReplay && window.zbReplay.dump !== undefined", "the replay",
                  600, lines);
    const result = await page.evaluate(() => window.zbReplay);
    if (!result.dump || !result.screenshot) fail("the replay gave no dump or screenshot\n" + lines.join("\n"));
    fs.writeFileSync(path.join(outDir, "dump.json"), result.dump);
    fs.writeFileSync(path.join(outDir, "shot.png"), Buffer.from(result.screenshot, "base64"));
    const timing = await page.evaluate(() => Module.zbReplayMs || 0);
    fs.writeFileSync(path.join(outDir, "console.txt"), lines.join("\n") + "\n");
    if (timing) console.log("replay ms " + timing);
  });
}

// A mouse drag from one playfield point to another, in small steps as a hand would move.
// Each step waits for the game to run a frame: when the browser's animation frames stall, the
// page runs the frames it owes in one go, and a press, the moves and the release queued in that
// time would all reach the game in the same frame, which is no drag at all.
async function drag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await waitFrames(page, 2, []);
  await page.mouse.down();
  await waitFrames(page, 2, []);
  for (let i = 1; i <= 8; ++i) {
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / 8,
                          from[1] + ((to[1] - from[1]) * i) / 8);
    await waitFrames(page, 1, []);
  }
  await waitFrames(page, 2, []);
  await page.mouse.up();
}

async function play([url, positionsFile]) {
  // Where the seeded first bugs hatch, as the desktop build puts them.
  const positions = JSON.parse(fs.readFileSync(positionsFile, "utf8"));
  await withBrowser(async (browser, lines) => {
    const page = await browser.newPage();
    listen(page, lines);
    await page.goto(url + "?seed=" + positions.seed);
    await waitFor(page, "Module.zbStats && Module.zbStats.frames > 5", "the game to run", 120, lines);
    // Any key hurries the intro on; the first bugs hatch at once.
    await page.keyboard.press("Enter");
    await waitFor(page, "Module.zbStats.frames > 0", "the intro", 10, lines);
    await sleep(300);
    await drag(page, positions.first, positions.second);
    await waitFrames(page, 25, lines);
    // A race with R, run to its end.
    await page.keyboard.press("KeyR");
    await waitFrames(page, 900, lines);
    await page.keyboard.press("F5");
    await waitFrames(page, 10, lines);
    await waitFor(page, "(Module.zbStored || 0) > 1", "the storage", 10, lines);
    const saved = await savedPopulations(page);
    if (saved.length === 0) fail("F5 left no population in the browser's storage\n" + lines.join("\n"));
    const first = saved[saved.length - 1];
    if (first.names.length !== 6) fail("expected 6 bugs after breeding, saved " + JSON.stringify(first));
    if (!first.races.some((r) => r >= 1)) fail("the race left no record: " + JSON.stringify(first));
    console.log("saved " + first.names.length + " bugs: " + first.names.join(" "));
    // F12 and Ctrl+S hand their files to the browser as downloads.
    await page.keyboard.press("F12");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyS");
    await page.keyboard.up("Control");
    await waitFrames(page, 10, lines);
    const downloads = await page.evaluate(() => Module.zbDownloads);
    if (!downloads.some((f) => /\/zemabugs-[0-9-]+\.png$/.test(f)) ||
        !downloads.some((f) => f.endsWith("/zemabugs-stats.csv"))) {
      fail("F12 and Ctrl+S offered " + JSON.stringify(downloads) + "\n" + lines.join("\n"));
    }

    await page.reload();
    await waitFor(page, "Module.zbStats && Module.zbStats.frames > 5", "the game after the reload", 120, lines);
    await page.keyboard.press("Enter");
    await waitFrames(page, 10, lines);
    // The page saved again as it went for the reload, as a closing window does: with F5's save
    // kept as the earlier one, F9 lists both, newest first, and Enter loads the newest. (With one
    // save, F9 loads it at once.) The next F5 writes this game's population again.
    const offered = await savedPopulations(page);
    await page.keyboard.press("F9");
    await waitFrames(page, 10, lines);
    if (offered.length > 1) {
      await page.keyboard.press("Enter");
      await waitFrames(page, 10, lines);
    }
    await page.keyboard.press("F5");
    await waitFrames(page, 10, lines);
    await sleep(1500);
    const after = await savedPopulations(page);
    const last = after[after.length - 1];
    if (JSON.stringify(last.names) !== JSON.stringify(first.names)) {
      fail("F9 after the reload did not bring the bugs back: " + JSON.stringify(after) + "\n" + lines.join("\n"));
    }
    console.log("after the reload F9 found " + last.names.join(" "));
  });
}

// A #code= link: a good code hatches its bug beside the five; one that fails its check (one
// character wrong) leaves the five alone.
async function code([url]) {
  const cases = [
    { code: "BQ3AXJ96", bugs: 6, hatched: true },
    { code: "BQ3AXJ9E", bugs: 5, hatched: false },
  ];
  for (const c of cases) {
    await withBrowser(async (browser, lines) => {
      const page = await browser.newPage();
      listen(page, lines);
      await page.goto(url + "#code=" + c.code);
      await waitFor(page, "Module.zbStats && Module.zbStats.frames > 5", "the game to run", 120, lines);
      await page.keyboard.press("Enter");
      await waitFrames(page, 20, lines);
      await page.keyboard.press("F5");
      await waitFrames(page, 10, lines);
      await sleep(1500);
      const saved = await savedPopulations(page);
      const last = saved[saved.length - 1];
      if (!last || last.names.length !== c.bugs) {
        fail("#code=" + c.code + ": expected " + c.bugs + " bugs, saved " + JSON.stringify(saved) +
             "\n" + lines.join("\n"));
      }
      const codes = await page.evaluate((file) => JSON.parse(new TextDecoder().decode(FS.readFile(file))).bugs.map((b) => b.code), last.path);
      if (codes.includes(c.code) !== c.hatched) {
        fail("#code=" + c.code + ": the saved codes are " + codes.join(" "));
      }
      console.log("#code=" + c.code + ": " + (c.hatched ? "hatched beside " : "not hatched; ") +
                  (codes.length - (c.hatched ? 1 : 0)) + " bugs");
    });
  }
}

// The game after its intro, with the seeded first bugs.
async function startGame(page, address, lines) {
  await page.goto(address);
  await waitFor(page, "Module.zbStats && Module.zbStats.frames > 5", "the game to run", 120, lines);
  await page.keyboard.press("Enter");
  await waitFrames(page, 25, lines);
}

// F5, then the codes of the population it saved.
async function savedCodes(page, lines) {
  const stored = await page.evaluate(() => Module.zbStored || 0);
  await page.keyboard.press("F5");
  await waitFrames(page, 10, lines);
  await waitFor(page, `(Module.zbStored || 0) > ${stored}`, "the storage", 10, lines);
  const saved = await savedPopulations(page);
  if (saved.length === 0) fail("F5 left no population in the browser's storage\n" + lines.join("\n"));
  const file = saved[saved.length - 1].path;
  return page.evaluate((f) => JSON.parse(new TextDecoder().decode(FS.readFile(f))).bugs.map((b) => b.code), file);
}

async function withControl(page, key, options) {
  await page.keyboard.down("Control");
  await page.keyboard.down(key, options);
  await page.keyboard.up(key);
  await page.keyboard.up("Control");
}

// Ctrl+C puts the code of the bug under the pointer on the browser's clipboard; Ctrl+V hatches
// what the browser's clipboard holds: that code again, then a code put there from outside.
async function clipboard([url, positionsFile]) {
  const positions = JSON.parse(fs.readFileSync(positionsFile, "utf8"));
  await withBrowser(async (browser, lines) => {
    await browser.defaultBrowserContext().overridePermissions(new URL(url).origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await browser.newPage();
    listen(page, lines);
    await startGame(page, url + "?seed=" + positions.seed, lines);
    await page.evaluate(() => navigator.clipboard.writeText("nothing yet"));
    await page.mouse.move(positions.first[0], positions.first[1]);
    await waitFrames(page, 5, lines);
    await withControl(page, "KeyC");
    await waitFrames(page, 5, lines);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const before = await savedCodes(page, lines);
    if (!/^[0-9A-Z]{8}$/.test(copied) || !before.includes(copied)) {
      fail("Ctrl+C put " + JSON.stringify(copied) + " on the clipboard; the bugs' codes are " +
           before.join(" ") + "\n" + lines.join("\n"));
    }
    const count = (codes, code) => codes.filter((c) => c === code).length;
    // The browser pastes only where the page lets it: the paste comes with the keys.
    await page.mouse.move(480, 700);
    await withControl(page, "KeyV", { commands: ["Paste"] });
    await waitFrames(page, 10, lines);
    const again = await savedCodes(page, lines);
    if (count(again, copied) !== count(before, copied) + 1 || again.length !== before.length + 1) {
      fail("Ctrl+V did not hatch " + copied + " again: " + before.join(" ") + " -> " + again.join(" ") +
           "\n" + lines.join("\n"));
    }
    const friend = "BQ3AXJ96";
    await page.evaluate((code) => navigator.clipboard.writeText(code), friend);
    await page.mouse.move(300, 700);
    await withControl(page, "KeyV", { commands: ["Paste"] });
    await waitFrames(page, 10, lines);
    const last = await savedCodes(page, lines);
    if (count(last, friend) !== count(again, friend) + 1) {
      fail("Ctrl+V did not hatch " + friend + " from the browser's clipboard: " + last.join(" ") +
           "\n" + lines.join("\n"));
    }
    console.log("clipboard: Ctrl+C copied " + copied + ", Ctrl+V hatched it and then " + friend);
  });
}

// A click on a footer link opens its page in a new tab; the game's tab stays where it was and
// goes on when it is shown again.
async function links([url, maker, engineMaker]) {
  await withBrowser(async (browser, lines) => {
    const page = await browser.newPage();
    listen(page, lines);
    await startGame(page, url + "?seed=3", lines);
    const cases = [
      { name: "maker", at: [40, 952], url: maker },
      { name: "engine maker", at: [930, 952], url: engineMaker },
    ];
    for (const c of cases) {
      const opened = browser.waitForTarget((t) => t.url() === c.url, { timeout: 20000 })
        .catch(() => null);
      await page.mouse.click(c.at[0], c.at[1]);
      const target = await opened;
      if (!target) {
        const seen = browser.targets().map((t) => t.url());
        fail("the " + c.name + "'s link opened no tab at " + c.url + ": " + JSON.stringify(seen) +
             "\n" + lines.join("\n"));
      }
      await page.bringToFront();
      if (page.url() !== url + "?seed=3") fail("the game's tab moved to " + page.url());
      const frames = await framesRun(page);
      await waitFrames(page, 25, lines);
      const tab = await target.page();
      if (tab) await tab.close();
      console.log("links: the " + c.name + "'s link opened " + c.url + "; the game ran on past frame " + frames);
    }
  });
}

// Bugs bred and never saved with F5 are kept when the page is left: the page saves when it is
// hidden, as the window does when it closes, and the next visit's F9 brings them back.
async function closing([url, positionsFile]) {
  const positions = JSON.parse(fs.readFileSync(positionsFile, "utf8"));
  const address = url + "?seed=" + positions.seed;
  const cases = [
    // The player turns to another tab, which hides the game's page, and closes the game's tab
    // later.
    { how: "a tab hidden, then closed", leave: async (page, browser) => {
      const other = await browser.newPage();
      await other.bringToFront();
      await waitFor(page, "document.visibilityState === 'hidden'", "the game's tab to be hidden", 10, []);
      await sleep(1500);
      await page.close({ runBeforeUnload: true });
    } },
    // The tab closed while the game is on show: the browser may take the page down before
    // IndexedDB has the files, so the page keeps them aside in localStorage too.
    { how: "a tab closed while shown", leave: async (page) => {
      await page.close({ runBeforeUnload: true });
    } },
    // The player types another address into the game's tab.
    { how: "the page left for another address", leave: async (page) => {
      await page.goto("about:blank");
    } },
  ];
  for (const c of cases) {
    // A browser of its own, so each case starts with an empty storage.
    await withBrowser(async (browser, lines) => {
      const left = await browser.newPage();
      listen(left, lines);
      await startGame(left, address, lines);
      await drag(left, positions.first, positions.second);
      await waitFrames(left, 25, lines);
      if ((await savedPopulations(left)).length !== 0) fail("a population was saved before " + c.how);
      await c.leave(left, browser);
      // The storage's write goes on a moment after the page.
      await sleep(3000);
      const page = await browser.newPage();
      listen(page, lines);
      await startGame(page, address, lines);
      const saved = await savedPopulations(page);
      const bred = saved[saved.length - 1];
      if (!bred || bred.names.length !== 6) {
        fail("after " + c.how + " the storage held " + JSON.stringify(saved) + "\n" + lines.join("\n"));
      }
      await page.keyboard.press("F9");
      await waitFrames(page, 10, lines);
      await savedCodes(page, lines);
      const after = await savedPopulations(page);
      const now = after[after.length - 1];
      if (JSON.stringify(now.names) !== JSON.stringify(bred.names)) {
        fail("after " + c.how + " F9 did not bring the bugs back: " + JSON.stringify(after) +
             "\n" + lines.join("\n"));
      }
      console.log("closing: after " + c.how + " F9 found " + now.names.join(" "));
    });
  }
}

// Saves kept aside in localStorage that this page did not write as it went (junk, another
// version, paths outside the player's folder) are dropped, and the game starts as usual.
async function keptAside([url]) {
  const cases = [
    { what: "junk", record: "{not json" },
    { what: "another version", record: JSON.stringify({ version: 9, files: [] }) },
    { what: "paths outside the player's folder", record: JSON.stringify({ version: 1, files: [
      { path: "/zb-outside", mtime: 1, data: "x" },
      { path: "/home/web_user/../zb-up", mtime: 1, data: "x" },
      { path: "/home/web_user/./zb-dot", mtime: 1, data: "x" },
      { path: 7, mtime: 1, data: "x" },
    ] }) },
  ];
  for (const c of cases) {
    await withBrowser(async (browser, lines) => {
      const page = await browser.newPage();
      listen(page, lines);
      await page.evaluateOnNewDocument((record) => {
        if (!sessionStorage.getItem("zb-test-set")) {
          sessionStorage.setItem("zb-test-set", "1");
          localStorage.setItem("zemabugs.pending", record);
        }
      }, c.record);
      await startGame(page, url + "?seed=11", lines);
      await waitFor(page, "localStorage.getItem('zemabugs.pending') === null",
                    "the record kept aside to be dropped", 10, lines);
      const strays = await page.evaluate(() => ["/zb-outside", "/zb-up", "/home/zb-up",
        "/home/web_user/zb-dot"].filter((p) => { try { FS.stat(p); return true; } catch (e) { return false; } }));
      if (strays.length !== 0) fail("a record of " + c.what + " wrote " + strays.join(", "));
      console.log("kept aside: a record of " + c.what + " was dropped; the game runs");
    });
  }
}

async function bench([url, bugs, seconds]) {
  await withBrowser(async (browser, lines) => {
    const page = await browser.newPage();
    listen(page, lines);
    await page.goto(url + "?seed=3&bugs=" + bugs);
    await waitFor(page, "Module.zbStats && Module.zbStats.frames > 5", "the game to run", 120, lines);
    await page.keyboard.press("Enter");
    await waitFrames(page, 50, lines);
    await page.keyboard.press("KeyL");
    await waitFrames(page, 50, lines);
    // Races keep the bugs moving (a field that stands still is drawn once): one every 4 s.
    const before = await page.evaluate(() => ({ ...Module.zbStats, now: performance.now() }));
    for (let left = Number(seconds) * 1000; left > 0; left -= 4000) {
      await page.keyboard.press("KeyR");
      await sleep(Math.min(left, 4000));
    }
    const after = await page.evaluate(() => ({ ...Module.zbStats, now: performance.now() }));
    const wall = (after.now - before.now) / 1000;
    const frames = after.frames - before.frames;
    console.log(JSON.stringify({
      bugs: Number(bugs), seconds: wall, gameFramesPerSecond: frames / wall,
      animationFramesPerSecond: (after.rafs - before.rafs) / wall,
      msPerGameFrame: (after.busyMs - before.busyMs) / frames,
    }));
  });
}

const [command, ...rest] = process.argv.slice(2);
const commands = { replay, play, code, clipboard, links, closing, keptAside, bench };
if (!commands[command]) fail("unknown command " + command);
commands[command](rest).catch((error) => fail(error.stack || String(error)));
