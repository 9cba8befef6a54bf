// The synthesizer on the game's own effects: each as long as described, at the common loudness
// with its peak under the ceiling, the same every time it is made; the ambience loops without a
// seam; effects that cannot be made as loud as the others are refused with a reason.
#include "audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_format.h"
#include "audio/loudness.h"
#include "tests/audio/case_names.h"

namespace {

std::vector<SoundDescription> GameEffects() {
    std::ifstream in(std::string(ZEMA_SOURCE_DIR) + "/assets/sounds/effects.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SoundDescription> effects;
    std::string error;
    EXPECT_TRUE(SoundDescriptions::Parse(text.str(), effects, error)) << error;
    return effects;
}

SoundDescription One(const std::string& text) {
    std::vector<SoundDescription> effects;
    std::string error;
    EXPECT_TRUE(SoundDescriptions::Parse(text, effects, error)) << error;
    return effects.empty() ? SoundDescription{} : effects[0];
}

}  // namespace

TEST(SoundSynth, EveryGameEffectHasItsLengthLoudnessAndPeak) {
    const std::vector<SoundDescription> effects = GameEffects();
    // Every cue of the game has its effect.
    for (const char* name :
         {"bred", "hatched", "population", "died", "deleted", "lineup", "start", "winner", "record",
          "stopped", "stone", "notice", "panel_open", "panel_close", "ambience"}) {
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [&](const SoundDescription& e) {
            return e.name == name;
        })) << name;
    }
    for (const SoundDescription& effect : effects) {
        SCOPED_TRACE(effect.name);
        std::vector<float> samples;
        std::string reason;
        ASSERT_TRUE(SoundSynth::Make(effect, samples, reason)) << reason;
        EXPECT_EQ(samples.size(),
                  static_cast<std::size_t>(std::llround(effect.length * AudioFormat::kSampleRate)));
        const Loudness loudness = Loudness::Measure(samples.data(), samples.size());
        EXPECT_NEAR(loudness.rmsDb, Loudness::kTargetRmsDb, 0.01);
        EXPECT_LE(loudness.peakDb, Loudness::kPeakCeilingDb);
        // A one-shot effect begins and ends quietly: no click at either end.
        if (effect.loopFade == 0.0) {
            EXPECT_LT(std::fabs(samples.front()), 0.02f);
            EXPECT_LT(std::fabs(samples.back()), 0.02f);
        }
    }
}

TEST(SoundSynth, MakesTheSameSamplesEveryTime) {
    for (const SoundDescription& effect : GameEffects()) {
        EXPECT_EQ(SoundSynth::Render(effect), SoundSynth::Render(effect)) << effect.name;
    }
}

TEST(SoundSynth, ALoopLeadsFromItsLastSampleToItsFirstWithoutAJump) {
    const SoundDescription effect =
        One("effect hum 1 loop 0.25\nsaw for=1.25 freq=97\nnoise for=1.25 gain=-20\nend\n");
    const std::vector<float> samples = SoundSynth::Render(effect);
    ASSERT_EQ(samples.size(), 48000u);
    // The step across the seam is no larger than the steps inside the sound.
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largest);
    // Without the fade, the saw's cut at 1 s would be a jump of about its whole height.
    const SoundDescription cut = One("effect hum 1\nsaw for=1 freq=97\nend\n");
    const std::vector<float> plain = SoundSynth::Render(cut);
    EXPECT_GT(std::fabs(plain.front() - plain.back()), 0.5f);
}

TEST(SoundSynth, AToneSlidesFromItsFirstPitchToItsLast) {
    const SoundDescription effect = One("effect slide 1\nsquare for=1 freq=100..400\nend\n");
    const std::vector<float> samples = SoundSynth::Render(effect);
    // Count the square's rising edges in the first and the last tenth of a second.
    auto edges = [&](std::size_t from, std::size_t to) {
        int count = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            count += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;
        }
        return count;
    };
    EXPECT_NEAR(edges(0, 4800), 10 * std::pow(4.0, 0.05), 2);
    EXPECT_NEAR(edges(43200, 48000), 10 * std::pow(4.0, 0.95), 2);
}

struct Unmakeable {
    const char* what;
    const char* text;
    const char* reason;
};

class SoundSynthRefuses : public ::testing::TestWithParam<Unmakeable> {};

TEST_P(SoundSynthRefuses, WithAReason) {
    const Unmakeable& c = GetParam();
    std::vector<float> samples;
    std::string reason;
    EXPECT_FALSE(SoundSynth::Make(One(c.text), samples, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, SoundSynthRefuses,
    ::testing::Values(
        // A lone click in a quiet stretch: as loud as the others it would peak far above full
        // scale.
        Unmakeable{
            "spiky",
            "effect click 0.2\nnoise at=0 for=0.001\nsine at=0 for=0.2 freq=50 gain=-60\nend\n",
            "would peak at"},
        // A tone below the ear's reach filtered away to nothing.
        Unmakeable{
            "silent",
            "effect nothing 0.1\nsine for=0.1 freq=20 highpass=20000 gain=-60 decay=0.0001\nend\n",
            "is silent"}),
    WhatOf<Unmakeable>);
