// WavFile: the RIFF WAVE files of the game's sound: 16-bit PCM at 48 kHz, written from float
// samples and read back with every length checked against the bytes there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class WavFile {
  public:
    static constexpr int kSampleRate = 48000;
    // The longest sound the game reads: a minute of mono (longer files are refused).
    static constexpr std::size_t kMaxReadFrames = 60u * 48000u;

    // A whole file: a 44-byte header and the samples, `channels` interleaved, each clamped to
    // [-1, 1] and rounded to 16 bits.
    static std::string Encode(const float* samples, std::size_t frames, int channels);
    // The same from samples already in 16 bits.
    static std::string Encode(const std::int16_t* samples, std::size_t frames, int channels);
    // The header alone, for `dataBytes` bytes of 16-bit samples.
    static std::string Header(std::size_t dataBytes, int channels);

    // What a file holds.
    struct Content {
        int channels = 0;
        int sampleRate = 0;
        // Interleaved, in [-1, 1).
        std::vector<float> samples;
    };
    // Reads a 16-bit PCM file at 48 kHz with one or two channels. False with a short reason
    // for anything else: not RIFF/WAVE, chunks running past the end, another format, rate or
    // sample size, no data, more than kMaxReadFrames.
    static bool Decode(std::string_view bytes, Content& out, std::string& reason);
};
