/*
 * Fixes the frame step from the settings and hands the clipboard to the page, leaving the rest to
 * WindowBackend.
 */
#include "engine/browser_backend.h"

#include "engine/browser_page.h"

BrowserBackend::BrowserBackend(const TextureTable& textures) : WindowBackend(textures) {}

bool BrowserBackend::Open(const EngineSettings& settings, std::string& error) {
    // 50 frames a second give 0.02, also the fallback for zero or less.
    step_ = settings.fps > 0 ? 1.0f / static_cast<float>(settings.fps) : 0.02f;
    return WindowBackend::Open(settings, error);
}

bool BrowserBackend::GetClipboard(std::string& text) {
    return BrowserPage::GetClipboard(text);
}

bool BrowserBackend::SetClipboard(const std::string& text) {
    return BrowserPage::SetClipboard(text);
}
