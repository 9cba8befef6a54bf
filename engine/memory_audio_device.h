// MemoryAudioDevice: the headless run's sound: every shown frame's samples kept in memory as
// 16-bit stereo, to be written as a WAV file when the run ends. Sample 0 is the moment the
// engine started, so the sound of frame F starts at sample F × 960: the first 960 samples,
// before the first frame, are silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_device.h"

class MemoryAudioDevice : public AudioDevice {
  public:
    // At most this many sample frames are kept (15 minutes of play, about 170 MB); later frames
    // are counted as lost and the file written tells so.
    static constexpr std::size_t kMaxFrames = 15ull * 60ull * 48000ull;

    // `keep` false mixes and drops, as a headless run without an audio file does.
    explicit MemoryAudioDevice(bool keep, int leadFrames);

    void Submit(const float* stereo, int frames) override;
    std::string Name() const override { return "memory"; }

    // The interleaved 16-bit samples heard so far.
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    // Sample frames past kMaxFrames that were not kept.
    std::size_t Lost() const { return lost_; }

  private:
    bool keep_;
    std::vector<std::int16_t> samples_;
    std::size_t lost_ = 0;
};
