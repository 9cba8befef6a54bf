// AudioMixer: the game's own mixer: a few effect voices and one looping bed (the ambience),
// each with its gain and stereo place, under one master gain, mixed block by block into
// interleaved stereo. Mixing allocates nothing and takes no lock: it runs once per shown frame
// on the game's thread, and what it makes is handed to the device.
#pragma once

#include <array>
#include <cstdint>

struct SoundClip;

class AudioMixer {
  public:
    static constexpr int kMaxVoices = 8;
    // Master gain changes (mute, volume, pause) glide over this many samples, so none clicks.
    static constexpr int kRampSamples = 480;

    // Starts a clip. gain: linear, 0 to 1; pan: -1 left to 1 right (equal power); rate: playback
    // speed, 1 as recorded (0.25 to 4). When every voice is busy the quietest gives way, the
    // oldest of the quietest first. Clips without samples and silent gains are ignored. The
    // clip must outlive its voice.
    void Play(const SoundClip& clip, float gain, float pan, float rate = 1.0f);
    // Loops the clip as the bed under the effects, at its gain (null stops it).
    void SetBed(const SoundClip* clip, float gain);
    // The master gain the output glides to. `now` sets it at once (at start).
    void SetMaster(float gain, bool now = false);
    // While held nothing advances: the voices and the bed wait where they are, and the output
    // glides down to silence.
    void SetHeld(bool held) { held_ = held; }
    // Stops every voice and the bed.
    void Clear();

    // Mixes `frames` sample frames into out (2 × frames floats), replacing what was there.
    void Mix(float* out, int frames);

    int ActiveVoices() const;

  private:
    struct Voice {
        const SoundClip* clip = nullptr;
        // Place in the clip and step per output sample, in 1/2^32 samples.
        std::uint64_t position = 0;
        std::uint64_t step = 0;
        float gain = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        std::uint64_t order = 0;
    };
    // Adds the voice's next `frames` samples into out; false when the clip ended.
    static bool MixVoice(Voice& voice, float* out, int frames);

    std::array<Voice, kMaxVoices> voices_{};
    const SoundClip* bed_ = nullptr;
    std::size_t bedPosition_ = 0;
    float bedGain_ = 0.0f;
    float master_ = 1.0f;
    float masterTarget_ = 1.0f;
    bool held_ = false;
    std::uint64_t started_ = 0;
};
