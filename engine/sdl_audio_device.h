// SdlAudioDevice: the window run's sound card, through an SDL2 audio device at 48 kHz stereo.
// The game hands it each shown frame's mixed samples; the device's own thread takes them from a
// ring that needs no lock and no allocation, and plays silence when the ring runs dry.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio_device.h"

class SdlAudioDevice : public AudioDevice {
  public:
    // Frames of sound the ring holds before new frames are dropped (4 shown frames, 80 ms).
    static constexpr std::size_t kRingFrames = 4 * 960;

    ~SdlAudioDevice() override;
    // Opens the default device; null with SDL's reason when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);

    void Submit(const float* stereo, int frames) override;
    std::string Name() const override { return name_; }

  private:
    SdlAudioDevice() = default;
    static void Callback(void* self, Uint8* stream, int bytes);
    void Fill(float* out, std::size_t frames);

    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    std::string name_;
    // Interleaved stereo; the game writes at write_, the device reads at read_ (both count
    // sample frames and only grow).
    std::array<float, kRingFrames * 2> ring_{};
    std::atomic<std::size_t> write_{0};
    std::atomic<std::size_t> read_{0};
};
