#include "engine/headless_backend.h"

#include <algorithm>

#include "engine/painter_choice.h"

HeadlessBackend::HeadlessBackend(std::vector<std::pair<long long, hgeInputEvent>> script,
                                 const TextureTable& textures)
    : script_(std::move(script)), textures_(textures) {
    // Events of one frame keep their written order; only the frames are put in order.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

HeadlessBackend::~HeadlessBackend() {
    // The painter's textures belong to the renderer and must go before it.
    painter_ = nullptr;
    sdlPainter_.reset();
    renderer_.reset();
}

bool HeadlessBackend::Open(const EngineSettings& settings, std::string& error) {
    // A fixed step, the nominal frame time, keeps every run identical to the last.
    step_ = settings.fps > 0 ? 1.0f / static_cast<float>(settings.fps) : 0.02f;
    fullScreen_ = !settings.windowed;
    if (PainterChoiceFromEnvironment() == PainterChoice::Pixman) {
        pixmanPainter_ =
            std::make_unique<PixmanPainter>(settings.screenWidth, settings.screenHeight, textures_);
        if (!pixmanPainter_->Ready()) {
            error = "Cannot create the offscreen frame.";
            pixmanPainter_.reset();
            return false;
        }
        pixmanPainter_->SetFilter(settings.textureFilter);
        painter_ = pixmanPainter_.get();
        return true;
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, settings.screenWidth, settings.screenHeight,
                                                  32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) {
        error = std::string("Cannot create the offscreen frame: ") + SDL_GetError();
        return false;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        error = std::string("Cannot create the offscreen renderer: ") + SDL_GetError();
        surface_.reset();
        return false;
    }
    sdlPainter_ = std::make_unique<SdlPainter>(renderer_.get(), textures_);
    sdlPainter_->SetFilter(settings.textureFilter);
    painter_ = sdlPainter_.get();
    return true;
}

bool HeadlessBackend::PollInput(InputState& input, long long frame) {
    // A scripted close ends the run as a window's close button does: the frame's other events
    // still arrive, that frame does not run, and no later one does.
    while (nextEvent_ < script_.size() && script_[nextEvent_].first <= frame) {
        const hgeInputEvent& event = script_[nextEvent_].second;
        if (event.type == hgeInputEvent::Type::Close) {
            closed_ = true;
        }
        if (event.type == hgeInputEvent::Type::KeyDown && event.key == HGE_KEY_F11) {
            fullScreen_ = !fullScreen_;
        }
        input.Apply(event);
        ++nextEvent_;
    }
    return !closed_;
}

void HeadlessBackend::Present() {
    if (renderer_) {
        SDL_RenderFlush(renderer_.get());
    }
}
