// EngineCore: the engine's state and the work behind every call of the HGE object: settings,
// the backend, textures, input, resources, the log and the frame loop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_device.h"
#include "engine/engine_backend.h"
#include "engine/engine_log.h"
#include "engine/engine_settings.h"
#include "engine/hge.h"
#include "engine/input_state.h"
#include "engine/pack_list.h"
#include "engine/repeat_gate.h"
#include "engine/texture_table.h"

class EngineCore {
  public:
    EngineCore();
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    void SetState(hgeState state, bool value);
    void SetState(hgeState state, int value);
    void SetState(hgeState state, const char* value);
    void SetState(hgeState state, hgeCallback value);
    void SetState(hgeState state, hgeAudioCallback value);
    bool GetStateBool(hgeState state) const;
    int GetStateInt(hgeState state) const;
    std::string GetStateString(hgeState state) const;

    void Configure(const hgeRunOptions& options);
    bool Initiate();
    void Shutdown();
    bool Start();
    bool StepFrame();
    const char* ErrorMessage() const { return error_.c_str(); }
    void Log(const std::string& line) { log_.Write(line); }
    int MessageBox(const char* text, const char* caption, unsigned style);
    bool Launch(const std::vector<std::string>& argv);
    // Writes the last drawn frame as a PNG; `replace` false never touches an existing file.
    // On failure ErrorMessage says why.
    bool Snapshot(const char* filename, bool replace);
    long long FrameCount() const { return frameCount_; }
    long long GameFrameCount() const { return gameFrameCount_; }
    long long DrawnFrameCount() const { return drawnFrameCount_; }
    bool Headless() const { return options_.headless; }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<std::vector<std::string>>& Launches() const { return launches_; }
    bool GetClipboard(std::string& text);
    bool SetClipboard(const std::string& text);
    std::string AudioDeviceName() const { return audio_ ? audio_->Name() : std::string(); }
    bool WriteAudio(const char* filename);

    bool AttachPack(const char* filename, const char* password);
    void* LoadResource(const char* filename, std::uint32_t* size);
    void FreeResource(void* resource);

    HTEXTURE LoadTexture(const char* filename, std::uint32_t size);
    void FreeTexture(HTEXTURE texture);
    int TextureWidth(HTEXTURE texture) const;
    int TextureHeight(HTEXTURE texture) const;

    float Delta() const { return delta_; }
    InputState& Input() { return input_; }

    bool BeginScene(HTARGET target);
    void EndScene();
    void Clear(std::uint32_t color);
    void RenderLine(float x1, float y1, float x2, float y2, std::uint32_t color, float z);
    void RenderQuad(const hgeQuad* quad);
    void SetRecorder(std::vector<hgeDrawCall>* sink) { recorder_ = sink; }
    bool ReadFrame(std::vector<std::uint32_t>& argb, int* width, int* height);

  private:
    // Reads a named resource from the attached packs, then from the file system.
    bool ReadResource(const char* filename, std::vector<unsigned char>& out) const;
    // One shown frame: pace, input, the shown-frame function, the frame function as many times
    // as the game speed asks (none while time stands still), the render function. False when
    // the loop must end.
    bool RunFrame();
    ::Painter* Painter() const { return backend_ ? backend_->Painter() : nullptr; }
    // Mixes the shown frame's sound and hands it to the device, opening the device at the
    // first frame that has an audio function.
    void MixAudio();
    // The painter's picture is about to stop matching the calls that drew it.
    void ForgetDrawnFrame();

    hgeRunOptions options_;
    EngineSettings settings_;
    std::unique_ptr<EngineBackend> backend_;
    std::unique_ptr<AudioDevice> audio_;
    // One shown frame's sound, mixed in place: never allocated during play.
    std::vector<float> audioBlock_;
    TextureTable textures_;
    InputState input_;
    EngineLog log_;
    PackList packs_;
    std::map<const void*, std::unique_ptr<unsigned char[]>> resources_;
    std::vector<std::string> messages_;
    std::vector<std::vector<std::string>> launches_;
    std::vector<hgeDrawCall>* recorder_ = nullptr;
    std::string error_;
    long long frameCount_ = 0;
    long long gameFrameCount_ = 0;
    int gameRunsThisFrame_ = 0;  // frame-function runs the current shown frame asked for
    long long drawnFrameCount_ = 0;
    // Set while the painter keeps its picture: a frame that repeats the last is not drawn.
    std::unique_ptr<RepeatGate> gate_;
    float delta_ = 0.0f;
    bool initiated_ = false;
};
