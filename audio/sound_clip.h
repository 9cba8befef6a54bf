// SoundClip: one effect ready to play: mono samples in [-1, 1] at the game's sample rate.
#pragma once

#include <string>
#include <vector>

struct SoundClip {
    std::string name;
    std::vector<float> samples;
};
