// The page around the game: turns the address into the game's arguments, keeps the saves in
// the browser's storage (IndexedDB), offers screenshots and tables as downloads, hands pastes
// to the game and keeps the browser's own keys away while the game has focus.
//
//   index.html                      play (saves kept in this browser)
//   index.html#code=BQ3AXK9D        play, hatching that bug when play begins
//   index.html?seed=3&bugs=300      play with a seed, or with more bugs
//   index.html?seed=3&script=TEXT   replay an input script headless with that seed, then hand
//                                   back the dump and screenshot (window.zbReplay)
//                                   (also frames=N, bugs=N, home=/path)
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const replay = params.has("script");
  const home = "/home/web_user";
  const statusLine = document.getElementById("status");

  function number(name) {
    const value = params.get(name);
    return value !== null && /^[0-9]{1,20}$/.test(value) ? value : null;
  }

  function gameArguments() {
    if (replay) {
      const args = ["--headless", "--input", "/replay/script.txt",
                    "--dump", "/replay/dump.json", "--screenshot", "/replay/shot.png"];
      for (const name of ["seed", "frames", "bugs"]) {
        const value = number(name);
        if (value !== null) args.push("--" + name, value);
      }
      return args;
    }
    const args = [];
    for (const name of ["seed", "bugs"]) {
      const value = number(name);
      if (value !== null) args.push("--" + name, value);
    }
    const code = /(?:^#|&)code=([^&]*)/.exec(location.hash);
    if (code) {
      let text = "";
      try { text = decodeURIComponent(code[1]); } catch (e) { text = code[1]; }
      // The game checks the code and says so when it is not one; a page of junk stays out.
      args.push("--hatch", text.slice(0, 64));
    }
    return args;
  }

  // The browser's keys that would otherwise leave the game: help, reload, full screen,
  // developer tools, focus moves, scrolling, the page's own save.
  const kept = new Set(["F1", "F5", "F11", "F12", "Tab", "Space", "ArrowUp", "ArrowDown",
                        "ArrowLeft", "ArrowRight"]);
  window.addEventListener("keydown", function (event) {
    if (kept.has(event.code) || ((event.ctrlKey || event.metaKey) && event.code === "KeyS")) {
      event.preventDefault();
    }
  }, { capture: true });

  // SDL keeps every key pressed with Ctrl from the browser, so the browser would never paste
  // on Ctrl+V. The page holds that key back from SDL until the browser has pasted, hands the
  // text to the game, and then lets the game see the key. When the browser pastes nothing (an
  // empty clipboard, or none allowed), the key goes on by itself a moment later.
  let heldPaste = null;
  function passPasteKey() {
    if (!heldPaste) return;
    const init = Object.assign({ key: "v", code: "KeyV", keyCode: 86, which: 86, bubbles: true,
                                 cancelable: true }, heldPaste);
    heldPaste = null;
    const event = new KeyboardEvent("keydown", init);
    Object.defineProperty(event, "keyCode", { get: function () { return 86; } });
    window.dispatchEvent(event);
  }
  window.addEventListener("keydown", function (event) {
    if (event.isTrusted && !replay && (event.ctrlKey || event.metaKey) && event.code === "KeyV" &&
        !event.repeat) {
      event.stopPropagation();
      heldPaste = { ctrlKey: event.ctrlKey, metaKey: event.metaKey, shiftKey: event.shiftKey,
                    altKey: event.altKey };
      setTimeout(passPasteKey, 100);
    }
  }, { capture: true });

  document.addEventListener("paste", function (event) {
    const text = event.clipboardData ? event.clipboardData.getData("text") : "";
    Module.zbPastes = (Module.zbPastes || 0) + 1;
    if (Module.ccall) Module.ccall("zb_page_paste", null, ["string"], [text]);
    event.preventDefault();
    passPasteKey();
  });

  let syncing = false;
  let syncAgain = false;
  function saveToStorage() {
    if (replay || typeof FS === "undefined") return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.log("zemabugs: the browser's storage refused the saves: " + error);
      Module.zbStored = (Module.zbStored || 0) + 1;
      if (syncAgain) { syncAgain = false; saveToStorage(); }
    });
  }

  // Writes every file of the player's folder to the storage in one transaction, whose writes
  // are all asked for before this returns: a page that is going away runs no later callback,
  // and FS.syncfs only starts writing once it has read the storage back.
  function storeNow() {
    const db = IDBFS.dbs[home];
    if (!db) {
      saveToStorage();
      return;
    }
    try {
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      IDBFS.getLocalSet(FS.lookupPath(home).node.mount, function (error, local) {
        if (error) throw error;
        for (const path of Object.keys(local.entries)) {
          IDBFS.loadLocalEntry(path, function (failed, entry) {
            if (!failed) store.put(entry, path);
          });
        }
      });
      // Committed now, not when this task ends: the page may not see it end.
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.log("zemabugs: the browser's storage refused the saves: " + e);
      saveToStorage();
    }
  }

  function download(path) {
    const name = path.slice(path.lastIndexOf("/") + 1);
    const bytes = FS.readFile(path);
    const type = name.endsWith(".png") ? "image/png" : "text/csv";
    const url = URL.createObjectURL(new Blob([bytes], { type: type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: gameArguments(),
    zbReplay: replay,
    zbStats: { rafs: 0, frames: 0, busyMs: 0 },
    zbDownloads: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    zbFileWritten: function (path) {
      if (replay) return;
      if (/\.(png|csv)$/.test(path)) {
        Module.zbDownloads.push(path);
        download(path);
      }
      saveToStorage();
    },
    preRun: [function () {
      if (replay) {
        Module.zbReplayStart = performance.now();
        // The home folder's name shows in the dump: a replay may take the desktop run's.
        const replayHome = params.get("home");
        if (replayHome && /^\/[A-Za-z0-9_.\/-]{1,200}$/.test(replayHome) && !replayHome.includes("..")) {
          ENV.HOME = replayHome;
        }
        FS.mkdir("/replay");
        FS.writeFile("/replay/script.txt", params.get("script"));
        return;
      }
      // The player's folders live in IndexedDB: a reload keeps the bugs.
      FS.mkdirTree(home);
      FS.mount(IDBFS, {}, home);
      addRunDependency("zb-storage");
      FS.syncfs(true, function (error) {
        if (error) console.log("zemabugs: the browser's storage could not be read: " + error);
        removeRunDependency("zb-storage");
      });
    }],
    postRun: [function () {
      statusLine.remove();
      if (!replay) {
        // Autosaves and saves land in files; the storage follows them within a second.
        setInterval(saveToStorage, 1000);
        // A hidden page may be closed without another word: the game saves as when its
        // window closes, and the storage takes the files at once.
        // Leaving the page hides it and then takes it down, with no frame between: the game
        // saves once for both, and the storage is written at both, the second time as the
        // page goes.
        let savedAtFrame = -1;
        function hidden() {
          if (savedAtFrame !== Module.zbStats.frames) {
            savedAtFrame = Module.zbStats.frames;
            try { Module._zb_page_hidden(); } catch (e) { console.log("zemabugs: " + e); }
          }
          storeNow();
        }
        document.addEventListener("visibilitychange", function () {
          if (document.visibilityState === "hidden") hidden();
        });
        window.addEventListener("pagehide", hidden);
        Module.canvas.focus();
        return;
      }
      function base64(bytes) {
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
      }
      function read(path) {
        try { return FS.readFile(path); } catch (e) { return null; }
      }
      // A headless run is one call of main: by now it has written its files, or never will.
      const dump = read("/replay/dump.json");
      const shot = read("/replay/shot.png");
      Module.zbReplayMs = performance.now() - Module.zbReplayStart;
      window.zbReplay = {
        dump: dump ? new TextDecoder().decode(dump) : null,
        screenshot: shot ? base64(shot) : null,
      };
      console.log("zemabugs: replay done");
    }],
  };
})();
