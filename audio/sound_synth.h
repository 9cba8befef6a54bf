// SoundSynth: the synthesizer of tools/make_sounds: turns an effect's description into its
// samples, levelled to the common loudness.
#pragma once

#include <string>
#include <vector>

#include "audio/sound_description.h"

class SoundSynth {
  public:
    // The raw sum of the layers, mono at the game's rate, as long as the effect (a loop's
    // crossfade already folded into its start).
    static std::vector<float> Render(const SoundDescription& effect);
    // Render, then scaled so the loudest 50 ms reach Loudness::kTargetRmsDb. False with a
    // reason when the effect is silent or its peak would then pass the ceiling (too spiky to
    // be as loud as the others).
    static bool Make(const SoundDescription& effect, std::vector<float>& samples,
                     std::string& reason);
};
