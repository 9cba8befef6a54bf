// SoundDescription: an effect written down in a few words, as tools/make_sounds reads it:
//
//   effect chirp 0.20            # name and length in seconds; "loop 0.5" after it makes a
//                                # seamless loop, the last 0.5 s faded into the start
//   sine at=0 for=0.07 freq=1800..2400 attack=0.005 release=0.04
//   noise at=0 for=0.05 gain=-12 lowpass=3000 decay=0.02
//   end
//
// Layers: sine, triangle, square, saw, noise. Keys: at (start, s), for (length, s, required),
// freq (Hz, "A..B" slides exponentially from A to B; required except for noise), gain (dB, -60
// to 0), attack and release (linear ramps at the ends, s), decay (exponential fall, time
// constant in s), lowpass and highpass (one-pole filters, Hz), tremolo (Hz, full depth).
// A loop's layers may run on for its fade past its end. '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    double at = 0.0;
    double length = 0.0;
    double freqFrom = 0.0;
    double freqTo = 0.0;
    double gainDb = 0.0;
    double attack = 0.0;
    double release = 0.0;
    double decay = 0.0;
    double lowpass = 0.0;
    double highpass = 0.0;
    double tremolo = 0.0;
};

struct SoundDescription {
    std::string name;
    double length = 0.0;
    // A loop's crossfade in seconds; 0 for a one-shot effect.
    double loopFade = 0.0;
    std::vector<SoundLayer> layers;
};

class SoundDescriptions {
  public:
    static constexpr double kMaxLength = 10.0;
    static constexpr double kMaxFrequency = 20000.0;
    static constexpr double kMinFrequency = 20.0;
    static constexpr std::size_t kMaxLayers = 32;

    // Reads every effect of a text. False with "LINE: what is wrong" for the first fault: an
    // unknown word or key, a bad or out-of-range number, a layer outside an effect or past its
    // end, a missing length or frequency, an effect without layers or without its "end", a
    // name used twice or not made of a-z, 0-9 and '_'.
    static bool Parse(std::string_view text, std::vector<SoundDescription>& out,
                      std::string& error);
};
