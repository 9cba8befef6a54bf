/*
 * Drives the game's frame loop and stands between its callbacks and the platform backend, the
 * painter, the sound device and the resource packs. Initiate opens a backend, Start repeats
 * RunFrame, and RunFrame polls input, runs the callbacks and mixes the sound; drawing is bracketed
 * by BeginScene and EndScene. When the painter keeps its picture, a RepeatGate stands in front of
 * it to spot frames that repeat the last, so a change the draw calls do not show, such as a new
 * texture, must go through ForgetDrawnFrame. Textures and recorded sound outlive Shutdown.
 */
#include "engine/engine_core.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/printable_text.h"
#include "engine/browser_backend.h"
#include "engine/browser_page.h"
#include "engine/desktop_dialog.h"
#include "engine/engine_paths.h"
#include "engine/frame_wait.h"
#include "engine/headless_backend.h"
#include "engine/image_codec.h"
#include "engine/memory_audio_device.h"
#include "engine/output_file.h"
#include "engine/process_launcher.h"
#include "engine/resource_pack.h"
#include "engine/sdl_audio_device.h"
#include "engine/step_clock.h"
#include "engine/stop_signals.h"
#include "engine/wav_file.h"
#include "engine/window_backend.h"

namespace {

// The answer of a message box's OK button.
constexpr int kMessageBoxOk = 1;

// Screens larger than this are a typing error, not a wish; refuse them before allocating.
constexpr int kLargestScreenSide = 16384;

// The sound of one shown frame: 48 kHz at 50 frames a second.
constexpr int kAudioFramesPerFrame = 960;

// Lets a null C string stand for an empty one, since building a std::string from null is
// undefined.
std::string Text(const char* value) {
    return value != nullptr ? value : "";
}

// Whether a resource name climbs out of its folder: a ".." part between either separator.
bool LeavesItsFolder(std::string_view name) {
    std::size_t start = 0;
    // Parts are compared whole, so "a/../b" is refused while "a..b" passes. The <= lets an empty
    // last part be looked at too; start then becomes size + 1 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A file on disk standing in for a missing pack entry follows the pack's rules: no ".." in its
// name and at most ResourcePack::kMaxEntrySize bytes, counted while reading, since a special
// file may claim any size.
bool ReadLooseFile(const char* name, std::vector<unsigned char>& out) {
    out.clear();
    if (LeavesItsFolder(name)) {
        return false;
    }
    const std::string path = EnginePaths::FindFile(name);
    std::error_code error;
    // On failure file_size returns the largest value of its type, so a file that cannot be
    // measured is refused by the same comparison.
    if (path.empty() || std::filesystem::file_size(path, error) > ResourcePack::kMaxEntrySize) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    // The last, short read sets the stream's fail bit, but gcount still tells how many bytes came,
    // so they are appended before the loop ends. The limit is overshot by one buffer at most.
    while (in && out.size() <= ResourcePack::kMaxEntrySize) {
        in.read(buffer, sizeof buffer);
        out.insert(out.end(), buffer, buffer + in.gcount());
    }
    // Reaching the end of the file does not set the bad bit, so a normal end passes and a real
    // read error does not.
    if (in.bad() || out.size() > ResourcePack::kMaxEntrySize) {
        out.clear();
        return false;
    }
    return true;
}

// ZEMABUGS_REDRAW=always draws every frame, even one that repeats the last (for comparisons).
bool EnvironmentAsksRedraw() {
    const char* value = std::getenv("ZEMABUGS_REDRAW");
    return value != nullptr && std::strcmp(value, "always") == 0;
}

}  // namespace

EngineCore::EngineCore() : log_(EnginePaths::LogFile()) {}

EngineCore::~EngineCore() {
    Shutdown();
}

// Most flags are just stored; the filter and the hidden cursor are also passed on at once when
// there is something open to receive them.
void EngineCore::SetState(hgeState state, bool value) {
    switch (state) {
        case HGE_STATE_WINDOWED:
            settings_.windowed = value;
            break;
        case HGE_STATE_DEPTH_BUFFER:
            settings_.depthBuffer = value;
            break;
        case HGE_STATE_TEXTURE_FILTER:
            settings_.textureFilter = value;
            // The same draw calls look different under another filter, so the next frame must not
            // count as a repeat of the last.
            ForgetDrawnFrame();
            if (::Painter* painter = Painter()) {
                painter->SetFilter(value);
            }
            break;
        case HGE_STATE_USE_SOUND:
            settings_.useSound = value;
            break;
        case HGE_STATE_DONT_SUSPEND:
            settings_.dontSuspend = value;
            break;
        case HGE_STATE_HIDE_MOUSE:
            settings_.hideMouse = value;
            if (backend_) {
                backend_->SetCursorHidden(value);
            }
            break;
        default:
            break;
    }
}

void EngineCore::SetState(hgeState state, int value) {
    switch (state) {
        // Initiate opens the backend with these sizes, so they are frozen while it is open;
        // otherwise the settings would disagree with the surface in use.
        case HGE_STATE_SCREEN_WIDTH:
            if (!initiated_) {
                settings_.screenWidth = value;
            }
            break;
        case HGE_STATE_SCREEN_HEIGHT:
            if (!initiated_) {
                settings_.screenHeight = value;
            }
            break;
        case HGE_STATE_SCREEN_BPP:
            settings_.screenBpp = value;
            break;
        case HGE_STATE_FPS:
            settings_.fps = value;
            break;
        // 0 is a valid speed: frames are still shown but no game run happens in them, which
        // EndScene reports as time standing still.
        case HGE_STATE_GAME_SPEED:
            // Out of range asks nothing sensible: keep the speed the game runs at.
            if (value >= 0 && value <= kHgeMaxGameSpeed) {
                settings_.gameSpeed = value;
            }
            break;
        default:
            break;
    }
}

void EngineCore::SetState(hgeState state, const char* value) {
    if (state == HGE_STATE_TITLE) {
        settings_.title = Text(value);
        if (backend_) {
            backend_->SetTitle(settings_.title);
        }
    }
}

void EngineCore::SetState(hgeState state, hgeCallback value) {
    if (state == HGE_STATE_FRAME_FUNC) {
        settings_.frameFunc = value;
    } else if (state == HGE_STATE_RENDER_FUNC) {
        settings_.renderFunc = value;
    } else if (state == HGE_STATE_SHOWN_FRAME_FUNC) {
        settings_.shownFrameFunc = value;
    } else if (state == HGE_STATE_HIDDEN_FUNC) {
        settings_.hiddenFunc = value;
    }
}

void EngineCore::SetState(hgeState state, hgeAudioCallback value) {
    if (state == HGE_STATE_AUDIO_FUNC) {
        settings_.audioFunc = value;
    }
}

bool EngineCore::GetStateBool(hgeState state) const {
    switch (state) {
        case HGE_STATE_WINDOWED:
            // Once open, what the window is now: F11 and the desktop change it.
            return backend_ ? !backend_->FullScreen() : settings_.windowed;
        case HGE_STATE_DEPTH_BUFFER:
            return settings_.depthBuffer;
        case HGE_STATE_TEXTURE_FILTER:
            return settings_.textureFilter;
        case HGE_STATE_USE_SOUND:
            return settings_.useSound;
        case HGE_STATE_DONT_SUSPEND:
            return settings_.dontSuspend;
        case HGE_STATE_HIDE_MOUSE:
            return settings_.hideMouse;
        default:
            return false;
    }
}

int EngineCore::GetStateInt(hgeState state) const {
    switch (state) {
        case HGE_STATE_SCREEN_WIDTH:
            return settings_.screenWidth;
        case HGE_STATE_SCREEN_HEIGHT:
            return settings_.screenHeight;
        case HGE_STATE_SCREEN_BPP:
            return settings_.screenBpp;
        case HGE_STATE_FPS:
            return settings_.fps;
        case HGE_STATE_GAME_SPEED:
            return settings_.gameSpeed;
        default:
            return 0;
    }
}

std::string EngineCore::GetStateString(hgeState state) const {
    return state == HGE_STATE_TITLE ? settings_.title : std::string();
}

// Ignored once initiated, because the headless option chooses the backend, the clipboard and the
// sound device, and a change in the middle of a run would leave them at odds.
void EngineCore::Configure(const hgeRunOptions& options) {
    if (!initiated_) {
        options_ = options;
    }
}

// A second call during a run succeeds and changes nothing. The state of the new run is set only
// after the backend has opened, so a failed attempt leaves the engine uninitiated and can be
// repeated with other settings.
bool EngineCore::Initiate() {
    if (initiated_) {
        return true;
    }
    error_.clear();
    if (settings_.screenWidth <= 0 || settings_.screenHeight <= 0 ||
        settings_.screenWidth > kLargestScreenSide || settings_.screenHeight > kLargestScreenSide) {
        error_ = "Screen size " + std::to_string(settings_.screenWidth) + "x" +
                 std::to_string(settings_.screenHeight) + " is not possible.";
        return false;
    }
    // Held locally until Open succeeds, so a backend that failed to open is destroyed here and
    // never reaches backend_.
    std::unique_ptr<EngineBackend> backend;
    if (options_.headless) {
        backend = std::make_unique<HeadlessBackend>(options_.script, textures_);
    } else if (BrowserPage::Present()) {
        backend = std::make_unique<BrowserBackend>(textures_);
    } else {
        backend = std::make_unique<WindowBackend>(textures_);
    }
    if (!backend->Open(settings_, error_)) {
        return false;
    }
    backend_ = std::move(backend);
    gate_.reset();
    // Skipping a repeated frame relies on the old picture still being there, so a painter that
    // does not keep it gets no gate and each frame is drawn in full.
    if (Painter() != nullptr && Painter()->KeepsPicture() && !EnvironmentAsksRedraw()) {
        gate_ = std::make_unique<RepeatGate>();
    }
    // Input and counters start over with each run, so the first frame polled is frame 1 again.
    input_ = InputState();
    audio_.reset();
    frameCount_ = 0;
    gameFrameCount_ = 0;
    drawnFrameCount_ = 0;
    // Headless time is fixed, so it reads the same before the first frame as during any.
    delta_ = options_.headless ? backend_->BeginFrame() : 0.0f;
    initiated_ = true;
    return true;
}

void EngineCore::Shutdown() {
    // Textures stay: fonts and sprites free theirs when they are destroyed, which may be later.
    // The recorded sound stays too, for WriteAudio after the run; a sound card is let go.
    if (audio_ && !options_.headless) {
        audio_.reset();
    }
    gate_.reset();
    backend_.reset();
    // From here the screen size and the run options can be set again for another Initiate.
    initiated_ = false;
}

// A headless run, or a call before a backend exists, reads the clipboard kept in input_, so a
// script can supply the text and the desktop's own clipboard plays no part. With nothing there,
// the text comes back empty and the answer is false.
bool EngineCore::GetClipboard(std::string& text) {
    if (options_.headless || !backend_) {
        const auto& scripted = input_.Clipboard();
        text = scripted.value_or(std::string());
        return scripted.has_value();
    }
    return backend_->GetClipboard(text);
}

// Makes the same choice as GetClipboard, so text set in a headless run can be read back in it.
// Initiate replaces input_, and text kept there goes with it.
bool EngineCore::SetClipboard(const std::string& text) {
    if (options_.headless || !backend_) {
        input_.SetClipboard(text);
        return true;
    }
    return backend_->SetClipboard(text);
}

// Runs one shown frame and needs an open backend. False asks the caller to end its loop.
bool EngineCore::RunFrame() {
    delta_ = backend_->BeginFrame();
    input_.BeginFrame();
    // The number passed is one ahead because the counter rises only after polling succeeds; a
    // close request therefore leaves the counts as they were and nothing is rendered.
    if (!backend_->PollInput(input_, frameCount_ + 1)) {
        return false;
    }
    ++frameCount_;
    // Called once per shown frame, even at speed 0. If it answers true the game runs are skipped,
    // yet the frame is still rendered and its sound mixed before RunFrame returns false.
    bool stop = settings_.shownFrameFunc != nullptr && settings_.shownFrameFunc();
    // The speed is read once: a change made by a run takes effect from the next shown frame.
    const int runs = settings_.gameSpeed;
    // Kept for EndScene, which is reached from the render callback and cannot see the local value.
    gameRunsThisFrame_ = runs;
    // At speed 3 a shown frame adds 1 to frameCount_ and 3 to gameFrameCount_; if the second run
    // asks to stop, the third is skipped and only 2 are added.
    for (int run = 0; run < runs && !stop && settings_.frameFunc != nullptr; ++run) {
        ++gameFrameCount_;
        stop = settings_.frameFunc();
    }
    if (settings_.renderFunc != nullptr) {
        settings_.renderFunc();
    }
    MixAudio();
    input_.EndFrame();
    return !stop;
}

// Mixes one block per shown frame, however many game runs it held, so a higher game speed does not
// lengthen the sound. The device is made on the first frame that has an audio callback.
void EngineCore::MixAudio() {
    if (settings_.audioFunc == nullptr) {
        return;
    }
    if (!audio_) {
        if (options_.headless) {
            // The frames before this one were silent: frame F starts at sample F × 960.
            audio_ = std::make_unique<MemoryAudioDevice>(
                options_.recordAudio, static_cast<int>(frameCount_) * kAudioFramesPerFrame);
        } else {
            std::string error;
            audio_ = SdlAudioDevice::Open(error);
            if (audio_) {
                Log("Sound plays through " + audio_->Name() + ".");
            } else {
                Log("No sound device (" + error + "): the game plays on silent.");
                // The silent device fills audio_, so the opening is not tried again on the next
                // frame and the callback goes on being called as usual.
                audio_ = std::make_unique<SilentAudioDevice>();
            }
        }
        // Left and right alternate, so a block is 2 × 960 = 1920 floats. It is zeroed only here;
        // later calls hand the callback the previous block, which it has to overwrite rather than
        // add to.
        audioBlock_.assign(2 * kAudioFramesPerFrame, 0.0f);
    }
    settings_.audioFunc(audioBlock_.data(), kAudioFramesPerFrame);
    audio_->Submit(audioBlock_.data(), kAudioFramesPerFrame);
}

bool EngineCore::WriteAudio(const char* filename) {
    if (filename == nullptr || filename[0] == '\0') {
        error_ = "no file name given";
        return false;
    }
    // Null when no sound was ever mixed, and also when the device is of another kind; the latter
    // case is turned away by the check that follows.
    const auto* memory = dynamic_cast<const MemoryAudioDevice*>(audio_.get());
    if (!options_.headless || !options_.recordAudio) {
        error_ = "the sound is recorded only in a headless run that asks for it";
        return false;
    }
    // Stands in when there is no recording. Its length counts a frame 0, as the recording's start
    // offset does: 10 frames give 11 × 960 = 10560 sample frames, or 21120 values.
    std::vector<std::int16_t> silence;
    const std::vector<std::int16_t>* samples = &silence;
    if (memory != nullptr) {
        samples = &memory->Samples();
    } else {
        // Nothing was ever mixed: the run was silent from start to end.
        silence.assign(static_cast<std::size_t>(frameCount_ + 1) * kAudioFramesPerFrame * 2, 0);
    }
    // The vector counts single values, so its size is halved to give stereo sample frames.
    const std::string bytes = WavFile::Encode(samples->data(), samples->size() / 2, 2);
    if (!OutputFile::Write(filename, bytes, error_)) {
        return false;
    }
    // The file is already on disk at this point; the false answer warns that the end of the run is
    // not in it.
    if (memory != nullptr && memory->Lost() > 0) {
        error_ = "the run was longer than the " +
                 std::to_string(MemoryAudioDevice::kMaxFrames / 48000 / 60) +
                 " minutes of sound kept; the file holds the first of them";
        return false;
    }
    return true;
}

// False means that the setup was incomplete. A closed window, a stop asked for by the game, a
// signal or the frame limit all count as a normal end and give true.
bool EngineCore::Start() {
    if (!initiated_) {
        error_ = "System_Start: the engine is not initiated.";
        return false;
    }
    if (settings_.frameFunc == nullptr) {
        error_ = "System_Start: no frame function is set.";
        return false;
    }
    // Headless, Ctrl+C or a SIGTERM ends the run between frames, so it still writes its
    // dump and screenshot; a window gets the same signals from SDL as a close request.
    if (!options_.headless && BrowserPage::Present()) {
        // The page's animation frames drive the game: each runs the game frames due by then,
        // at exactly the frame rate whatever the display's own rate.
        BrowserPage::WhenHidden([this] {
            if (settings_.hiddenFunc != nullptr) {
                settings_.hiddenFunc();
            }
        });
        // This comes after WhenHidden because in the browser it does not return. The clock lives
        // inside the lambda, which is mutable so that the clock can keep its progress from one
        // animation frame to the next.
        BrowserPage::RunFrames([this, clock = StepClock(settings_.fps)]() mutable {
            const int due = clock.Advance(static_cast<double>(FrameWait::Now()) / 1e6);
            for (int run = 0; run < due; ++run) {
                if (!RunFrame()) {
                    return -1;
                }
            }
            // Zero is an ordinary answer when no game frame was due yet, as happens on a display
            // faster than the frame rate; only a negative one ends the loop.
            return due;
        });
        return true;
    }
    // Lives as long as the loop and the screenshot after it; outside headless runs it stays null
    // and the signal check is skipped.
    std::unique_ptr<StopSignals> stopSignals;
    if (options_.headless) {
        stopSignals = std::make_unique<StopSignals>();
    }
    for (;;) {
        // Checked before each frame, so a limit of 3 runs frames 1 to 3, a limit of 0 runs none,
        // and a negative one means no limit.
        if (options_.headless && options_.frameLimit >= 0 && frameCount_ >= options_.frameLimit) {
            break;
        }
        if (stopSignals && StopSignals::Requested()) {
            Log("Stopped by a signal after frame " + std::to_string(frameCount_) + ".");
            break;
        }
        if (!RunFrame()) {
            break;
        }
    }
    // Taken whichever way the loop ended. A failure is logged but does not change what Start
    // returns.
    if (options_.headless && !options_.screenshotPath.empty() &&
        !Snapshot(options_.screenshotPath.c_str(), true)) {
        Log("Cannot write the screenshot " + ShownPath(options_.screenshotPath));
    }
    return true;
}

// Lets a caller drive a headless run frame by frame. The frame limit and stop signals are not
// looked at here, and false means either that the call was refused or that the run should end.
bool EngineCore::StepFrame() {
    if (!initiated_ || !options_.headless) {
        return false;
    }
    return RunFrame();
}

// Keeps the text in messages_ whether or not a box appears. Headless, or when no box can be shown,
// it goes to stderr instead, and the answer is OK in each case, so a headless run never waits for
// a click.
int EngineCore::MessageBox(const char* text, const char* caption, unsigned style) {
    const std::string body = Text(text);
    const std::string title = Text(caption);
    messages_.push_back(body);
    if (options_.headless || !DesktopDialog::Show(body, title, (style & HGE_MB_ICONERROR) != 0)) {
        const std::string line = title.empty() ? body : title + ": " + body;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return kMessageBoxOk;
}

bool EngineCore::Launch(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return false;
    }
    // The command line is noted and reported as a success, without starting a program.
    if (options_.headless) {
        launches_.push_back(argv);
        return true;
    }
    return ProcessLauncher::LaunchDetached(argv);
}

bool EngineCore::Snapshot(const char* filename, bool replace) {
    ::Painter* painter = Painter();
    if (filename == nullptr || filename[0] == '\0') {
        error_ = "no file name given";
        return false;
    }
    RgbaImage frame;
    // Draw calls the gate may still be holding have to reach the painter before its pixels are
    // read.
    if (gate_ && painter != nullptr) {
        gate_->Flush(*painter);
    }
    if (painter == nullptr || !painter->ReadPixels(frame)) {
        error_ = "no frame to save";
        return false;
    }
    return ImageCodec::WriteOpaquePng(filename, frame, error_, replace);
}

bool EngineCore::AttachPack(const char* filename, const char* password) {
    if (filename == nullptr || filename[0] == '\0') {
        return false;
    }
    return packs_.Attach(filename, Text(password));
}

bool EngineCore::ReadResource(const char* filename, std::vector<unsigned char>& out) const {
    if (filename == nullptr || filename[0] == '\0') {
        return false;
    }
    // Packs are asked first, so an entry in one wins over a file on disk with the same name.
    if (packs_.Read(filename, out)) {
        return true;
    }
    return ReadLooseFile(filename, out);
}

void* EngineCore::LoadResource(const char* filename, std::uint32_t* size) {
    if (size != nullptr) {
        *size = 0;
    }
    std::vector<unsigned char> data;
    // The size must fit in 32 bits together with the spare byte: at most UINT32_MAX - 1 bytes of
    // data, in a block of UINT32_MAX.
    if (!ReadResource(filename, data) || data.size() > UINT32_MAX - 1u) {
        return nullptr;
    }
    // One spare zero byte after the data lets text readers stop safely.
    auto block = std::make_unique<unsigned char[]>(data.size() + 1);
    // An empty resource still gets a block of one byte, so its pointer is not null and differs
    // from a failure. The copy is skipped because the vector's data may be null.
    if (!data.empty()) {
        std::memcpy(block.get(), data.data(), data.size());
    }
    block[data.size()] = 0;
    if (size != nullptr) {
        *size = static_cast<std::uint32_t>(data.size());
    }
    // The address is taken before the move, which leaves block empty. The map keeps ownership
    // under that address until FreeResource, so the caller must not delete it.
    void* result = block.get();
    resources_[result] = std::move(block);
    return result;
}

// An address that is not in the map, null included, is ignored.
void EngineCore::FreeResource(void* resource) {
    resources_.erase(resource);
}

HTEXTURE EngineCore::LoadTexture(const char* filename, std::uint32_t size) {
    std::optional<RgbaImage> image;
    if (filename != nullptr && size != 0) {
        // With a size the name is the image itself, already in memory.
        image = ImageCodec::Decode(reinterpret_cast<const unsigned char*>(filename), size);
    } else {
        // A null name ends up here whatever the size, and ReadResource refuses it, so the result
        // is 0.
        std::vector<unsigned char> data;
        if (ReadResource(filename, data)) {
            image = ImageCodec::Decode(data.data(), data.size());
        }
    }
    if (!image) {
        return 0;
    }
    // Reached only with a decoded image, so a failed load does not cost a redraw.
    ForgetDrawnFrame();
    const HTEXTURE handle = textures_.Add(std::move(*image));
    // The painter can be told only now, since the handle comes from the table. Without a painter
    // the texture is still stored and its handle returned.
    if (::Painter* painter = Painter()) {
        painter->Prepare(handle);
    }
    return handle;
}

void EngineCore::FreeTexture(HTEXTURE texture) {
    // The gate and the painter let go of the texture before its image leaves the table.
    ForgetDrawnFrame();
    if (::Painter* painter = Painter()) {
        painter->Forget(texture);
    }
    textures_.Remove(texture);
}

// An unknown handle answers 0, as TextureHeight does, so a caller that divides by the size must
// check it first.
int EngineCore::TextureWidth(HTEXTURE texture) const {
    const RgbaImage* image = textures_.Find(texture);
    return image != nullptr ? image->width : 0;
}

int EngineCore::TextureHeight(HTEXTURE texture) const {
    const RgbaImage* image = textures_.Find(texture);
    return image != nullptr ? image->height : 0;
}

bool EngineCore::BeginScene(HTARGET target) {
    // Only the window (or the offscreen frame) can be drawn to.
    ::Painter* painter = Painter();
    if (target != 0 || painter == nullptr) {
        return false;
    }
    // The gate has to learn of the new frame before its first draw call, so that EndFrame can
    // judge the frame as a whole.
    if (gate_) {
        gate_->BeginFrame(*painter);
    }
    return true;
}

void EngineCore::EndScene() {
    if (!backend_) {
        return;
    }
    ::Painter* painter = Painter();
    // False from EndFrame means that the frame repeated the last one: the backend keeps showing
    // the old picture and drawnFrameCount_ stays, though frameCount_ has already risen.
    if (gate_ && painter != nullptr && !gate_->EndFrame(*painter)) {
        backend_->PresentUnchanged(gameRunsThisFrame_ == 0);
        return;
    }
    ++drawnFrameCount_;
    backend_->Present();
}

// Without a gate there is nothing to forget, as each frame is drawn anyway.
void EngineCore::ForgetDrawnFrame() {
    if (::Painter* painter = Painter(); gate_ && painter != nullptr) {
        gate_->Forget(*painter);
    }
}

void EngineCore::Clear(std::uint32_t color) {
    // The recorder notes what the game asked for, before the gate has a say and even when there is
    // no painter.
    if (recorder_ != nullptr) {
        hgeDrawCall call;
        call.kind = hgeDrawCall::Kind::Clear;
        call.color = color;
        recorder_->push_back(call);
    }
    if (::Painter* painter = Painter()) {
        // While a gate exists, drawing must go through it: a call made straight to the painter
        // would change the kept picture without the gate knowing.
        if (gate_) {
            gate_->Clear(*painter, color);
        } else {
            painter->Clear(color);
        }
    }
}

// z goes into the record only; neither the gate nor the painter is given a depth for lines.
void EngineCore::RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z) {
    if (recorder_ != nullptr) {
        hgeDrawCall call;
        call.kind = hgeDrawCall::Kind::Line;
        call.x1 = x1;
        call.y1 = y1;
        call.x2 = x2;
        call.y2 = y2;
        call.z = z;
        call.color = color;
        recorder_->push_back(call);
    }
    if (::Painter* painter = Painter()) {
        if (gate_) {
            gate_->Line(*painter, x1, y1, x2, y2, color);
        } else {
            painter->Line(x1, y1, x2, y2, color);
        }
    }
}

void EngineCore::RenderQuad(const hgeQuad* quad) {
    if (quad == nullptr) {
        return;
    }
    if (recorder_ != nullptr) {
        hgeDrawCall call;
        call.kind = hgeDrawCall::Kind::Quad;
        // The quad is copied into the record, so the caller may reuse its own for the next call.
        call.quad = *quad;
        recorder_->push_back(call);
    }
    if (::Painter* painter = Painter()) {
        if (gate_) {
            gate_->Quad(*painter, *quad);
        } else {
            painter->Quad(*quad);
        }
    }
}

bool EngineCore::ReadFrame(std::vector<std::uint32_t>& argb, int* width, int* height) {
    ::Painter* painter = Painter();
    if (gate_ && painter != nullptr) {
        gate_->Flush(*painter);
    }
    RgbaImage frame;
    // On failure the caller's pixels and sizes are left as they were.
    if (painter == nullptr || !painter->ReadPixels(frame)) {
        return false;
    }
    argb.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = &frame.pixels[i * 4];
        // The picture stores bytes in the order red, green, blue, alpha, and the result wants
        // alpha on top: bytes 10 20 30 FF in hex become 0xFF102030.
        argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                  (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
    }
    if (width != nullptr) {
        *width = frame.width;
    }
    if (height != nullptr) {
        *height = frame.height;
    }
    return true;
}
