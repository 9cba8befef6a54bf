/*
 * Gives game code one shared, reference-counted engine object whose calls pass almost straight
 * through to the EngineCore it owns. hgeCreate makes the object on first use and counts each
 * successful caller; Release counts back down and destroys object and core together. Little is
 * done here rather than in the core: formatting log text, skipping null mouse-position pointers,
 * dropping the mipmap and original arguments, looking up programs and building queued key events.
 * Rules about the order of calls, such as System_Configure before System_Initiate, are not checked
 * at this level.
 */
#include "engine/hge.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/engine_core.h"
#include "engine/process_launcher.h"

namespace {

// The one engine object of the process; every hgeCreate hands out this same object.
HGE* g_engine = nullptr;

}  // namespace

// A version mismatch returns null before the count is touched, so such a caller has nothing to
// release. Every other call must be paired with one Release. The count is a plain int without a
// lock, so both belong on one thread.
HGE* hgeCreate(int version) {
    if (version != HGE_VERSION) {
        return nullptr;
    }
    if (g_engine == nullptr) {
        g_engine = new HGE();
    }
    ++g_engine->references_;
    return g_engine;
}

HGE::HGE() : core_(std::make_unique<EngineCore>()) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the full
// EngineCore type, which the header only declares.
HGE::~HGE() = default;

void HGE::Release() {
    if (--references_ <= 0) {
        // The global is cleared before the object goes, so a later hgeCreate builds a fresh engine
        // instead of handing out a dangling pointer. After the last Release the caller's own
        // pointer is dead too.
        if (g_engine == this) {
            g_engine = nullptr;
        }
        delete this;
    }
}

void HGE::System_SetState(hgeState state, bool value) {
    core_->SetState(state, value);
}
void HGE::System_SetState(hgeState state, int value) {
    core_->SetState(state, value);
}
// Without this overload a string literal would quietly convert to bool and pick the wrong state
// setter. A bare nullptr fits all three pointer overloads equally well, so a caller has to cast it
// to the type meant.
void HGE::System_SetState(hgeState state, const char* value) {
    core_->SetState(state, value);
}
void HGE::System_SetState(hgeState state, hgeCallback value) {
    core_->SetState(state, value);
}
void HGE::System_SetState(hgeState state, hgeAudioCallback value) {
    core_->SetState(state, value);
}
bool HGE::System_GetStateBool(hgeState state) const {
    return core_->GetStateBool(state);
}
int HGE::System_GetStateInt(hgeState state) const {
    return core_->GetStateInt(state);
}
std::string HGE::System_GetStateString(hgeState state) const {
    return core_->GetStateString(state);
}

void HGE::System_Configure(const hgeRunOptions& options) {
    core_->Configure(options);
}
bool HGE::System_Initiate() {
    return core_->Initiate();
}
void HGE::System_Shutdown() {
    core_->Shutdown();
}
bool HGE::System_Start() {
    return core_->Start();
}
bool HGE::System_StepFrame() {
    return core_->StepFrame();
}
const char* HGE::System_GetErrorMessage() const {
    return core_->ErrorMessage();
}

void HGE::System_Log(const char* format, ...) {
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    // Formatting uses up an argument list, and the text is formatted twice: once to measure it
    // through the copy, once to write it through args.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The measured length leaves out the terminating zero, hence the extra one: "%d bugs" with 12
    // measures 7 and takes 8 bytes. An empty result or a negative length, which reports a
    // formatting error, leaves a single zero byte, so the core is handed an empty string.
    std::vector<char> buffer(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    }
    va_end(args);
    core_->Log(buffer.data());
}

int HGE::System_MessageBox(const char* text, const char* caption, unsigned style) {
    return core_->MessageBox(text, caption, style);
}
bool HGE::System_Launch(const std::vector<std::string>& argv) {
    return core_->Launch(argv);
}
bool HGE::System_Snapshot(const char* filename) {
    return core_->Snapshot(filename, true);
}

// Differs from System_Snapshot only in the flag, which says whether an existing file may be
// replaced.
bool HGE::System_SnapshotNew(const char* filename) {
    return core_->Snapshot(filename, false);
}
long long HGE::System_GetFrameCount() const {
    return core_->FrameCount();
}
long long HGE::System_GetGameFrameCount() const {
    return core_->GameFrameCount();
}
long long HGE::System_GetDrawnFrameCount() const {
    return core_->DrawnFrameCount();
}
bool HGE::System_IsHeadless() const {
    return core_->Headless();
}
std::string HGE::System_GetAudioDevice() const {
    return core_->AudioDeviceName();
}
bool HGE::System_WriteAudio(const char* filename) {
    return core_->WriteAudio(filename);
}
const std::vector<std::string>& HGE::System_GetMessages() const {
    return core_->Messages();
}
const std::vector<std::vector<std::string>>& HGE::System_GetLaunches() const {
    return core_->Launches();
}

bool HGE::Resource_AttachPack(const char* filename, const char* password) {
    return core_->AttachPack(filename, password);
}
void* HGE::Resource_Load(const char* filename, std::uint32_t* size) {
    return core_->LoadResource(filename, size);
}
void HGE::Resource_Free(void* resource) {
    core_->FreeResource(resource);
}

HTEXTURE HGE::Texture_Load(const char* filename, std::uint32_t size, bool /*mipmap*/) {
    return core_->LoadTexture(filename, size);
}
void HGE::Texture_Free(HTEXTURE texture) {
    core_->FreeTexture(texture);
}
int HGE::Texture_GetWidth(HTEXTURE texture, bool /*original*/) {
    return core_->TextureWidth(texture);
}
int HGE::Texture_GetHeight(HTEXTURE texture, bool /*original*/) {
    return core_->TextureHeight(texture);
}

float HGE::Timer_GetDelta() {
    return core_->Delta();
}

void HGE::Input_GetMousePos(float* x, float* y) {
    // Each pointer is tested on its own, so a caller may ask for just one coordinate.
    if (x != nullptr) {
        *x = core_->Input().MouseX();
    }
    if (y != nullptr) {
        *y = core_->Input().MouseY();
    }
}
bool HGE::Input_IsMouseOver() {
    return core_->Input().MouseOver();
}
bool HGE::Input_HasFocus() {
    return core_->Input().Focused();
}
bool HGE::Input_GetKeyState(int key) {
    return core_->Input().VisibleKeyState(key);
}
int HGE::Input_GetKey() {
    return core_->Input().VisibleKey();
}
bool HGE::Input_KeyDown(int key) {
    return core_->Input().Pressed(key);
}
bool HGE::Input_KeyDownWithCtrl(int key) {
    return core_->Input().PressedWithCtrl(key);
}
int HGE::Input_GetMouseWheel() {
    return core_->Input().Wheel();
}
void HGE::Input_HideButtons(bool hidden) {
    core_->Input().HideButtons(hidden);
}
// Reads KeyState where Input_GetKeyState reads VisibleKeyState, so it is the call for code that
// must see the buttons while they are hidden from the playfield.
bool HGE::Input_GetRawKeyState(int key) {
    return core_->Input().KeyState(key);
}
void HGE::Input_StartTextInput() {
    core_->Input().StartTextInput();
}
void HGE::Input_StopTextInput() {
    core_->Input().StopTextInput();
}
bool HGE::Input_IsTextInput() {
    return core_->Input().TextInput();
}
const std::string& HGE::Input_GetText() {
    return core_->Input().Typed();
}
bool HGE::Input_TextKeyDown(int key) {
    return core_->Input().RawPressed(key);
}
bool HGE::System_FindProgram(const char* program) {
    // The null test comes first and ends the expression, so Installed is never handed a null name.
    // This asks the launcher directly and touches no engine state.
    return program != nullptr && ProcessLauncher::Installed(program);
}
bool HGE::System_GetClipboard(std::string& text) {
    return core_->GetClipboard(text);
}
bool HGE::System_SetClipboard(const std::string& text) {
    return core_->SetClipboard(text);
}
void HGE::Input_ApplyEvent(const hgeInputEvent& event) {
    core_->Input().Apply(event);
}
void HGE::Input_QueueKey(int key, bool down) {
    hgeInputEvent event;
    event.type = down ? hgeInputEvent::Type::KeyDown : hgeInputEvent::Type::KeyUp;
    event.key = key;
    // Queue, not Apply as in Input_ApplyEvent: the change waits for the next shown frame instead
    // of altering the input the current frame is still reading.
    core_->Input().Queue(event);
}

bool HGE::Gfx_BeginScene(HTARGET target) {
    return core_->BeginScene(target);
}
void HGE::Gfx_EndScene() {
    core_->EndScene();
}
void HGE::Gfx_Clear(std::uint32_t color) {
    core_->Clear(color);
}
void HGE::Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z) {
    core_->RenderLine(x1, y1, x2, y2, color, z);
}
void HGE::Gfx_RenderQuad(const hgeQuad* quad) {
    core_->RenderQuad(quad);
}
void HGE::Gfx_SetRecorder(std::vector<hgeDrawCall>* sink) {
    core_->SetRecorder(sink);
}
bool HGE::Gfx_ReadFrame(std::vector<std::uint32_t>& argb, int* width, int* height) {
    return core_->ReadFrame(argb, width, height);
}
