#include "engine/browser_page.h"

#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <memory>

namespace {

// The clipboard as the page last saw it.
struct PageClipboard {
    std::string text;
    bool held = false;
};

PageClipboard& Clipboard() {
    static PageClipboard clipboard;
    return clipboard;
}

std::function<void()>& HiddenHandler() {
    static std::function<void()> hidden;
    return hidden;
}

void CallFrame(void* argument) {
    auto* frame = static_cast<std::function<int()>*>(argument);
    const double start = emscripten_get_now();
    const int ran = (*frame)();
    if (ran < 0) {
        emscripten_cancel_main_loop();
        return;
    }
    EM_ASM(
        {
            const stats = Module.zbStats;
            if (stats) {
                stats.rafs += 1;
                stats.frames += $0;
                stats.busyMs += $1;
            }
        },
        ran, emscripten_get_now() - start);
}

}  // namespace

extern "C" {

// Called by the page when the player pastes text into it.
EMSCRIPTEN_KEEPALIVE void zb_page_paste(const char* text) {
    Clipboard().text = text != nullptr ? text : "";
    Clipboard().held = true;
}

// Called by the page when it is hidden or left, between animation frames.
EMSCRIPTEN_KEEPALIVE void zb_page_hidden() {
    if (HiddenHandler()) {
        HiddenHandler()();
    }
}

}  // extern "C"

bool BrowserPage::Present() {
    return true;
}

void BrowserPage::FileWritten(const std::string& path) {
    EM_ASM(
        {
            if (Module.zbFileWritten)
                Module.zbFileWritten(UTF8ToString($0));
        },
        path.c_str());
}

bool BrowserPage::OpenLink(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        return false;
    }
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), '_blank', 'noopener');
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
}

bool BrowserPage::GetClipboard(std::string& text) {
    text = Clipboard().held ? Clipboard().text : std::string();
    return Clipboard().held;
}

bool BrowserPage::SetClipboard(const std::string& text) {
    Clipboard().text = text;
    Clipboard().held = true;
    EM_ASM(
        {
            try {
                if (navigator.clipboard && navigator.clipboard.writeText) {
                    navigator.clipboard.writeText(UTF8ToString($0)).catch(function(){});
                }
            } catch (e) {
            }
        },
        text.c_str());
    return true;
}

void BrowserPage::RunFrames(std::function<int()> frame) {
    // The page owns the loop from here on: the function lives as long as the page.
    auto* kept = new std::function<int()>(std::move(frame));
    // A rate of 0 follows the page's animation frames; the loop never returns.
    emscripten_set_main_loop_arg(CallFrame, kept, 0, 1);
}

void BrowserPage::WhenHidden(std::function<void()> hidden) {
    HiddenHandler() = std::move(hidden);
}

#else

bool BrowserPage::Present() {
    return false;
}
void BrowserPage::FileWritten(const std::string& /*path*/) {}
bool BrowserPage::OpenLink(const std::string& /*url*/) {
    return false;
}
bool BrowserPage::GetClipboard(std::string& text) {
    text.clear();
    return false;
}
bool BrowserPage::SetClipboard(const std::string& /*text*/) {
    return false;
}
void BrowserPage::RunFrames(std::function<int()> frame) {
    while (frame() >= 0) {
    }
}
void BrowserPage::WhenHidden(std::function<void()> /*hidden*/) {}

#endif
