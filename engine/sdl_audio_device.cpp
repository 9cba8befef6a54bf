/*
 * Passes stereo float sound from the game to SDL through a ring buffer, without a lock. Submit
 * adds frames, and Callback, run by SDL on its audio thread, has Fill take them out. write_ and
 * read_ count the frames added and taken so far; each is stored by one side and only loaded by the
 * other, so Submit must not run on two threads at once.
 */
#include "engine/sdl_audio_device.h"

#include <algorithm>

namespace {

constexpr int kRate = 48000;
constexpr Uint16 kDeviceFrames = 512;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    // The device closes first, which ends the callbacks that use this object. The checks let a
    // half-opened one be destroyed after a failure in Open.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    device->subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so our side stays 48 kHz
    // float stereo.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->name_ = std::string("sdl:") + (driver != nullptr ? driver : "unknown");
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

void SdlAudioDevice::Submit(const float* stereo, int frames) {
    if (frames <= 0) {
        return;
    }
    const std::size_t write = write_.load(std::memory_order_relaxed);
    const std::size_t read = read_.load(std::memory_order_acquire);
    // With a ring of 8 frames, a write count of 10 and a read count of 6 leave room for 4, and the
    // next frame goes to slot 2.
    const std::size_t room = kRingFrames - (write - read);
    // A game running ahead of the card loses this frame's sound rather than piling up delay.
    if (static_cast<std::size_t>(frames) > room) {
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
        const std::size_t at = ((write + i) % kRingFrames) * 2;
        ring_[at] = stereo[2 * i];
        ring_[at + 1] = stereo[2 * i + 1];
    }
    // Published after the samples are in place, so Fill never sees a count that covers unwritten
    // slots.
    write_.store(write + static_cast<std::size_t>(frames), std::memory_order_release);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream),
                                             static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void SdlAudioDevice::Fill(float* out, std::size_t frames) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    const std::size_t write = write_.load(std::memory_order_acquire);
    const std::size_t take = std::min(frames, write - read);
    for (std::size_t i = 0; i < take; ++i) {
        const std::size_t at = ((read + i) % kRingFrames) * 2;
        out[2 * i] = ring_[at];
        out[2 * i + 1] = ring_[at + 1];
    }
    // SDL expects a full buffer: with 300 frames ready of 512, the last 212 become silence.
    std::fill(out + 2 * take, out + 2 * frames, 0.0f);
    read_.store(read + take, std::memory_order_release);
}
