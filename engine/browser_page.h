// BrowserPage: what the engine asks of the web page around the game: files to offer for
// download, links to open, the browser's clipboard and the frame loop. Outside a browser
// build every call does nothing (or answers "no").
#pragma once

#include <functional>
#include <string>

class BrowserPage {
  public:
    // True in the browser build.
    static bool Present();
    // The game wrote a file; the page offers the player's own files (screenshots, tables)
    // as downloads and keeps the saves in its storage.
    static void FileWritten(const std::string& path);
    // Opens a web address in a new tab; false when the page refused it (or there is none).
    static bool OpenLink(const std::string& url);
    // The text the page last took from the browser's clipboard (a paste) or put there.
    static bool GetClipboard(std::string& text);
    // Puts text on the browser's clipboard where the browser allows it, and keeps it for the
    // next paste inside the game in any case.
    static bool SetClipboard(const std::string& text);
    // Runs `frame` on every animation frame of the page until it returns a negative number;
    // it returns how many game frames it ran. Never returns in the browser (the page goes on
    // calling back). The page reads the loop's figures in Module.zbStats: animation frames,
    // game frames and the milliseconds spent in them.
    static void RunFrames(std::function<int()> frame);
    // `hidden` runs when the page is hidden (another tab, the browser minimised) or left (a
    // closed tab, another address): the last moment the game may save before the browser
    // closes it. The page copies what it wrote into the browser's storage right after.
    static void WhenHidden(std::function<void()> hidden);
};
