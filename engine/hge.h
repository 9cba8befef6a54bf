// The engine object: window, frame loop, timer, input, textures, drawing and the resource
// pack, behind one small set of calls. Game code sees only this header; SDL stays inside
// engine/. Two backends implement it: a real window, and a headless one that renders the same
// frames offscreen with a manual clock and scripted input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Interface version that callers pass to hgeCreate.
constexpr int HGE_VERSION = 0x160;

using HTEXTURE = std::uint32_t;
using HTARGET = std::uint32_t;

// One corner of a quad: screen position, depth, ARGB colour and texture coordinates (0..1).
struct hgeVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;
    std::uint32_t col = 0xFFFFFFFF;
    float tx = 0.0f;
    float ty = 0.0f;
};

// Four vertices (top-left, top-right, bottom-right, bottom-left), a texture and a blend mode.
struct hgeQuad {
    hgeVertex v[4];
    HTEXTURE tex = 0;
    int blend = 2;
};

// Blend mode 2: texture colour multiplied by vertex colour, alpha-blended over the frame.
constexpr int HGE_BLEND_DEFAULT = 2;

// State numbers understood by System_SetState.
enum hgeState : int {
    HGE_STATE_FRAME_FUNC = 1,
    HGE_STATE_RENDER_FUNC = 2,
    HGE_STATE_TITLE = 7,
    HGE_STATE_SCREEN_WIDTH = 8,
    HGE_STATE_SCREEN_HEIGHT = 9,
    HGE_STATE_SCREEN_BPP = 10,
    HGE_STATE_WINDOWED = 11,
    HGE_STATE_DEPTH_BUFFER = 12,
    HGE_STATE_TEXTURE_FILTER = 13,
    HGE_STATE_USE_SOUND = 18,
    HGE_STATE_FPS = 23,
    HGE_STATE_DONT_SUSPEND = 24,
    HGE_STATE_HIDE_MOUSE = 25,
    // Our own: a callback run once per shown frame before the frame function, also while the
    // game's time stands still (keys that steer time itself, screenshots).
    HGE_STATE_SHOWN_FRAME_FUNC = 100,
    // Our own: how many times each shown frame runs the frame function, all with the same
    // input: 0 stops the game's time, 1 is normal speed, up to kHgeMaxGameSpeed.
    HGE_STATE_GAME_SPEED = 101,
    // Our own: the audio function (hgeAudioCallback), run once per shown frame after the render
    // function to mix that frame's sound, whatever HGE_STATE_USE_SOUND says.
    HGE_STATE_AUDIO_FUNC = 102,
    // Our own: run between frames when the web page the game plays in is hidden, which is the
    // last the game hears before the browser may close it; the game saves there as it does
    // when its window closes. Never called outside a browser.
    HGE_STATE_HIDDEN_FUNC = 103,
};

// The most frame-function runs one shown frame may ask for.
constexpr int kHgeMaxGameSpeed = 16;

// Key codes of Input_GetKeyState and Input_GetKey. Letters and digits use their upper-case
// ASCII codes ('A' = 65, '0' = 48).
enum hgeKeyCode : int {
    HGE_KEY_LBUTTON = 1,
    HGE_KEY_RBUTTON = 2,
    HGE_KEY_BACKSPACE = 8,
    HGE_KEY_TAB = 9,
    HGE_KEY_ENTER = 13,
    HGE_KEY_ESCAPE = 27,
    HGE_KEY_SPACE = 32,
    HGE_KEY_LEFT = 37,
    HGE_KEY_UP = 38,
    HGE_KEY_RIGHT = 39,
    HGE_KEY_DOWN = 40,
    HGE_KEY_F1 = 112,
    HGE_KEY_F2 = 113,
    HGE_KEY_F3 = 114,
    HGE_KEY_F4 = 115,
    HGE_KEY_F5 = 116,
    HGE_KEY_F6 = 117,
    HGE_KEY_F7 = 118,
    HGE_KEY_F8 = 119,
    HGE_KEY_F9 = 120,
    HGE_KEY_F10 = 121,
    HGE_KEY_F11 = 122,
    HGE_KEY_F12 = 123,
    HGE_KEY_LSHIFT = 160,
    HGE_KEY_RSHIFT = 161,
    HGE_KEY_LCTRL = 162,
    HGE_KEY_RCTRL = 163,
    // The plus and minus keys of the main block and of the keypad alike.
    HGE_KEY_PLUS = 187,
    HGE_KEY_MINUS = 189,
    HGE_KEY_LEFTBRACKET = 219,
    HGE_KEY_RIGHTBRACKET = 221,
};

// Message box styles (bit flags).
enum hgeMessageBoxStyle : unsigned {
    HGE_MB_OK = 0,
    HGE_MB_ICONERROR = 0x10,
    HGE_MB_SYSTEMMODAL = 0x1000,
};

using hgeCallback = bool (*)();
// Mixes one shown frame's sound into `stereo`: `frames` sample frames of interleaved left and
// right floats in [-1, 1] at 48 kHz (960 per frame at 50 frames a second).
using hgeAudioCallback = void (*)(float* stereo, int frames);

// One scripted or injected input change. The headless backend applies these at frame starts.
struct hgeInputEvent {
    // Close: the window's close button (or the desktop's quit): the run ends before the frame.
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        PointerLeave,
        PointerEnter,
        Wheel,
        Clipboard,
        Text,
        Close,
        FocusLost,
        FocusGained
    };
    Type type = Type::MouseMove;
    int key = 0;  // key code for KeyDown/KeyUp (buttons are keys 1 and 2); notches for Wheel
    float x = 0.0f;
    float y = 0.0f;
    std::string text = {};  // Clipboard: the clipboard's new text; Text: the text typed (UTF-8)
};

// Options chosen on the command line before System_Initiate; the window backend ignores the
// headless-only ones.
struct hgeRunOptions {
    bool headless = false;
    long long frameLimit = -1;  // headless: stop after this many frames; -1 = never
    std::vector<std::pair<long long, hgeInputEvent>> script;  // (frame, event), frame >= 1
    std::string screenshotPath;  // written after the last frame when not empty
    bool recordAudio = false;    // headless: keep the sound heard, for System_WriteAudio
};

// A drawing call as the engine received it; tests collect these through Gfx_SetRecorder.
struct hgeDrawCall {
    enum class Kind { Quad, Line, Clear };
    Kind kind = Kind::Quad;
    hgeQuad quad;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    std::uint32_t color = 0;
};

class EngineCore;

class HGE {
  public:
    // Drops one reference; the last Release destroys the engine.
    void Release();

    void System_SetState(hgeState state, bool value);
    void System_SetState(hgeState state, int value);
    void System_SetState(hgeState state, const char* value);
    void System_SetState(hgeState state, hgeCallback value);
    void System_SetState(hgeState state, hgeAudioCallback value);
    bool System_GetStateBool(hgeState state) const;
    int System_GetStateInt(hgeState state) const;
    std::string System_GetStateString(hgeState state) const;

    // Our own configuration call: choose the backend and the headless run options. Call it
    // before System_Initiate; while the engine runs it is ignored.
    void System_Configure(const hgeRunOptions& options);

    bool System_Initiate();
    void System_Shutdown();
    // Runs the frame loop until the window closes (or the headless frame limit is reached).
    bool System_Start();
    // Headless only: run exactly one frame (scripted input, frame function, render function).
    // Returns false when the frame function asked to stop.
    bool System_StepFrame();
    const char* System_GetErrorMessage() const;
    void System_Log(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Modal message box; headless answers OK at once and writes "caption: text" to stderr.
    int System_MessageBox(const char* text, const char* caption, unsigned style);
    // Starts a program with its arguments, without a shell and without waiting; headless
    // records the arguments instead. Returns false when it could not be started.
    bool System_Launch(const std::vector<std::string>& argv);
    // True when a program of that name is installed (found on PATH, or an executable path);
    // nothing is started, headless or not.
    bool System_FindProgram(const char* program);
    // Saves the last drawn frame as an opaque PNG; on failure System_GetErrorMessage says why.
    bool System_Snapshot(const char* filename);
    // As System_Snapshot, but fails rather than replace anything already at `filename`.
    bool System_SnapshotNew(const char* filename);
    // Frames shown since System_Initiate.
    long long System_GetFrameCount() const;
    // Runs of the frame function since System_Initiate: frames of game time.
    long long System_GetGameFrameCount() const;
    // Shown frames whose picture was drawn since System_Initiate. A frame whose drawing calls
    // repeat, one for one, those of the last drawn frame is not drawn again (where the
    // picture stays as drawn): the last picture stays on show.
    long long System_GetDrawnFrameCount() const;
    bool System_IsHeadless() const;
    // What plays the sound: "memory" headless, "none" when no device could be opened (the
    // game then plays on silent), else "sdl:<driver>"; empty before the first mixed frame.
    std::string System_GetAudioDevice() const;
    // Headless with recordAudio: writes the sound heard so far as a 16-bit 48 kHz stereo WAV
    // through the safe writer. Sample 0 is the engine's start; frame F's sound starts at
    // sample F × 960. False with System_GetErrorMessage saying why.
    bool System_WriteAudio(const char* filename);
    // The texts of every message box shown so far, oldest first.
    const std::vector<std::string>& System_GetMessages() const;
    // Headless: the argument lists that System_Launch was asked to start, oldest first.
    const std::vector<std::vector<std::string>>& System_GetLaunches() const;
    // The clipboard's text: the desktop's in a window, a scripted one headless (set by
    // Clipboard events and System_SetClipboard). False, with text emptied, when it holds none.
    bool System_GetClipboard(std::string& text);
    // Puts text on the clipboard; false when the desktop refused it.
    bool System_SetClipboard(const std::string& text);

    bool Resource_AttachPack(const char* filename, const char* password = nullptr);
    void* Resource_Load(const char* filename, std::uint32_t* size = nullptr);
    void Resource_Free(void* resource);

    HTEXTURE Texture_Load(const char* filename, std::uint32_t size = 0, bool mipmap = false);
    void Texture_Free(HTEXTURE texture);
    int Texture_GetWidth(HTEXTURE texture, bool original = false);
    int Texture_GetHeight(HTEXTURE texture, bool original = false);

    float Timer_GetDelta();

    void Input_GetMousePos(float* x, float* y);
    bool Input_IsMouseOver();
    // Whether the window has the keyboard focus (headless: until a scripted "focus lost").
    bool Input_HasFocus();
    // Held now, or pressed at some moment of this frame, so a tap shorter than a frame counts.
    bool Input_GetKeyState(int key);
    // The last key or mouse button pressed during this frame, 0 if none.
    int Input_GetKey();
    // Pressed during this frame (an edge: holding it does not repeat). The mouse buttons are
    // never hidden; keyboard keys are while text input is on (see Input_StartTextInput).
    bool Input_KeyDown(int key);
    // Pressed during this frame while either Ctrl was held, even if Ctrl was let go before
    // the frame began: a quick Ctrl+key counts as one.
    bool Input_KeyDownWithCtrl(int key);
    // Wheel notches turned during this frame; positive is up.
    int Input_GetMouseWheel();
    // While hidden, the mouse buttons read as not held and not pressed through
    // Input_GetKeyState and Input_GetKey, so the playfield ignores clicks meant for a panel.
    // The setting lasts until changed; the raw state stays readable.
    void Input_HideButtons(bool hidden);
    // Input_GetKeyState without hiding.
    bool Input_GetRawKeyState(int key);
    // Text input, for a name being typed. While it is on, what the keyboard types arrives as
    // text (Input_GetText), and the keyboard's keys read as neither held nor pressed through
    // every other Input_ call, so a typed letter never works as a command. Stopping it keeps
    // the keys hidden to the end of the frame (the Enter or Escape that ended it does nothing
    // else), and a key still held then stays hidden until it is let go. The mouse is never
    // hidden by it.
    void Input_StartTextInput();
    void Input_StopTextInput();
    bool Input_IsTextInput();
    // The text typed during this frame (UTF-8); empty when text input is off.
    const std::string& Input_GetText();
    // Pressed during this frame, read past the hiding of text input: the keys that edit the
    // text (Enter, Escape, Backspace).
    bool Input_TextKeyDown(int key);
    // Applies an input change now (headless tests; scripts go through the same path).
    void Input_ApplyEvent(const hgeInputEvent& event);
    // A key goes down (or up) at the start of the next shown frame, before that frame's own
    // input, as a player's hand would move it: every Input_ call of that frame and after reads
    // it so, and a key that goes down is pressed in that frame. The game plays its own keys
    // this way (a race class started as its race key starts a race).
    void Input_QueueKey(int key, bool down);

    bool Gfx_BeginScene(HTARGET target = 0);
    void Gfx_EndScene();
    void Gfx_Clear(std::uint32_t color);
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color = 0xFFFFFFFF,
                        float z = 0.5f);
    void Gfx_RenderQuad(const hgeQuad* quad);
    // Test hook: every drawing call is also appended to *sink while it is set (null stops).
    void Gfx_SetRecorder(std::vector<hgeDrawCall>* sink);
    // Test hook: the frame drawn so far as ARGB pixels, top row first; false before
    // System_Initiate.
    bool Gfx_ReadFrame(std::vector<std::uint32_t>& argb, int* width, int* height);

    HGE(const HGE&) = delete;
    HGE& operator=(const HGE&) = delete;

  private:
    friend HGE* hgeCreate(int version);
    HGE();
    ~HGE();
    std::unique_ptr<EngineCore> core_;
    int references_ = 0;
};

// Returns the one engine object, adding a reference; null for an unknown interface version.
HGE* hgeCreate(int version);
