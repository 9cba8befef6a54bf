// AudioFormat: the one sound format of the game: 48 kHz, two channels, and 960 sample frames
// for each frame of the game (50 a second).
#pragma once

namespace AudioFormat {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr int kFramesPerSecond = 50;
// Sample frames (one sample per channel) that each shown frame owns.
inline constexpr int kSamplesPerFrame = kSampleRate / kFramesPerSecond;

}  // namespace AudioFormat
