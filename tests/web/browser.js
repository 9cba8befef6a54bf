// Drives the browser version in Debian's chromium, headless, through the DevTools protocol
// (puppeteer-core with the system's browser).
//
//   node browser.js replay URL SEED FRAMES SCRIPT_FILE OUT_DIR HOME [EXTRA]
//                                 dump.json and shot.png of a seeded replay in the page, with
//                                 HOME as the game's home folder (and EXTRA=... in the address)
//   node browser.js play URL POSITIONS_JSON                      a player's session
//   node browser.js code URL                                     a #code= link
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
           "--autoplay-policy=no-user-gesture-required"],
    defaultViewport: { width: 960, height: 960 },
    protocolTimeout: 600000,
  });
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
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-web-"));
  const browser = await open(profile);
  const lines = [];
  try {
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
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A mouse drag from one playfield point to another, in small steps as a hand would move.
async function drag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  for (let i = 1; i <= 8; ++i) {
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / 8,
                          from[1] + ((to[1] - from[1]) * i) / 8);
    await sleep(20);
  }
  await page.mouse.up();
}

async function play([url, positionsFile]) {
  // Where the seeded first bugs hatch, as the desktop build puts them.
  const positions = JSON.parse(fs.readFileSync(positionsFile, "utf8"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-web-"));
  const browser = await open(profile);
  const lines = [];
  try {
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
    await page.keyboard.press("F9");
    await waitFrames(page, 10, lines);
    // One save: F9 loads it at once. The next F5 writes this game's population again.
    await page.keyboard.press("F5");
    await waitFrames(page, 10, lines);
    await sleep(1500);
    const after = await savedPopulations(page);
    const last = after[after.length - 1];
    if (JSON.stringify(last.names) !== JSON.stringify(first.names)) {
      fail("F9 after the reload did not bring the bugs back: " + JSON.stringify(after) + "\n" + lines.join("\n"));
    }
    console.log("after the reload F9 found " + last.names.join(" "));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A #code= link: a good code hatches its bug beside the five; one that fails its check (one
// character wrong) leaves the five alone.
async function code([url]) {
  const cases = [
    { code: "BQ3AXJ96", bugs: 6, hatched: true },
    { code: "BQ3AXJ9E", bugs: 5, hatched: false },
  ];
  for (const c of cases) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-web-"));
    const browser = await open(profile);
    const lines = [];
    try {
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
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
}

async function bench([url, bugs, seconds]) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zb-web-"));
  const browser = await open(profile);
  const lines = [];
  try {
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
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const [command, ...rest] = process.argv.slice(2);
const commands = { replay, play, code, bench };
if (!commands[command]) fail("unknown command " + command);
commands[command](rest).catch((error) => fail(error.stack || String(error)));
