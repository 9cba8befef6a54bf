/*
 * Converts float stereo to 16-bit samples in memory, up to kMaxFrames, and counts the frames
 * beyond that as lost; with keep_ false it does neither.
 */
#include "engine/memory_audio_device.h"

#include <algorithm>
#include <cmath>

MemoryAudioDevice::MemoryAudioDevice(bool keep, int leadFrames) : keep_(keep) {
    if (keep_ && leadFrames > 0) {
        const std::size_t lead = std::min(static_cast<std::size_t>(leadFrames), kMaxFrames);
        lost_ = static_cast<std::size_t>(leadFrames) - lead;
        samples_.assign(lead * 2, 0);
    }
}

void MemoryAudioDevice::Submit(const float* stereo, int frames) {
    if (!keep_ || frames <= 0) {
        return;
    }
    const std::size_t have = samples_.size() / 2;
    const std::size_t room = have < kMaxFrames ? kMaxFrames - have : 0;
    const std::size_t take = std::min(room, static_cast<std::size_t>(frames));
    lost_ += static_cast<std::size_t>(frames) - take;
    for (std::size_t i = 0; i < take * 2; ++i) {
        // std::clamp would let NaN through, so non-finite input becomes silence first; 1.0 then
        // gives 32767 and -1.0 gives -32767.
        const float value = std::isfinite(stereo[i]) ? std::clamp(stereo[i], -1.0f, 1.0f) : 0.0f;
        samples_.push_back(static_cast<std::int16_t>(std::lrint(value * 32767.0f)));
    }
}
