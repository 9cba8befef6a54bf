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

  // A page that goes away while it is shown may be taken down before IndexedDB has what the
  // game saved in its last moment. Those files also go into localStorage, whose writes the
  // browser keeps however soon the page goes; the next start puts them back into the folder
  // (unless the folder holds a newer copy) and on into IndexedDB, and then drops them.
  const pendingKey = "zemabugs.pending";
  // Characters; browsers keep about five million for a site. A larger set of files (a field of
  // thousands of bugs) is left to IndexedDB alone.
  const pendingLimit = 4 << 20;
  let stored = {};         // each file's modification time (ms) when IndexedDB last took it
  let pendingWrites = 0;   // records written to localStorage by this page

  // Every file and folder of the player's folder with its modification time, in ms.
  function folderTimes() {
    const times = {};
    IDBFS.getLocalSet(FS.lookupPath(home).node.mount, function (error, local) {
      if (error) throw error;
      for (const path of Object.keys(local.entries)) times[path] = +local.entries[path].timestamp;
    });
    return times;
  }

  function bytesToText(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return text;
  }

  function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  // Writes the files changed since IndexedDB last took them into localStorage, at once.
  function keepPending() {
    try {
      const files = [];
      let size = 0;
      const now = folderTimes();
      for (const path of Object.keys(now)) {
        if (stored[path] === now[path] || !FS.isFile(FS.stat(path).mode)) continue;
        const bytes = FS.readFile(path);
        size += bytes.length;
        if (size > pendingLimit) {
          console.log("zemabugs: the last saves are too large to keep aside; IndexedDB alone has them");
          return;
        }
        files.push({ path: path, mtime: now[path], data: bytesToText(bytes) });
      }
      if (files.length === 0) return;
      localStorage.setItem(pendingKey, JSON.stringify({ version: 1, files: files }));
      pendingWrites += 1;
    } catch (e) {
      console.log("zemabugs: could not keep the last saves aside: " + e);
    }
  }

  // Puts the files a page kept aside back into the folder; true when there was a record.
  function restorePending() {
    let record = null;
    try {
      record = JSON.parse(localStorage.getItem(pendingKey) || "null");
    } catch (e) {
      console.log("zemabugs: the saves kept aside are unreadable and were dropped: " + e);
      record = undefined;
    }
    if (record === null) return false;
    if (!record || record.version !== 1 || !Array.isArray(record.files)) return true;
    for (const file of record.files) {
      // Only files of the player's own folder, as this page wrote them.
      if (!file || typeof file.path !== "string" || typeof file.data !== "string" ||
          typeof file.mtime !== "number" || !file.path.startsWith(home + "/") ||
          file.path.split("/").some((part) => part === ".." || part === ".")) {
        continue;
      }
      try {
        let current = null;
        try { current = FS.stat(file.path); } catch (e) { current = null; }
        if (current && +current.mtime >= file.mtime) continue;
        FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf("/")));
        FS.writeFile(file.path, textToBytes(file.data));
        FS.utime(file.path, file.mtime, file.mtime);
        console.log("zemabugs: brought back " + file.path + " from the last moment of the page before");
      } catch (e) {
        console.log("zemabugs: could not bring back " + file.path + ": " + e);
      }
    }
    return true;
  }

  let syncing = false;
  let syncAgain = false;
  function saveToStorage() {
    if (replay || typeof FS === "undefined") return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    let taking = null;
    try { taking = folderTimes(); } catch (e) { taking = null; }
    const covers = pendingWrites;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        console.log("zemabugs: the browser's storage refused the saves: " + error);
      } else {
        if (taking) stored = taking;
        // IndexedDB now has every file kept aside, unless another record came meanwhile.
        if (covers === pendingWrites) {
          try { localStorage.removeItem(pendingKey); } catch (e) { /* none to drop */ }
        }
      }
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
        try { stored = folderTimes(); } catch (e) { stored = {}; }
        if (restorePending()) saveToStorage();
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
          keepPending();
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
