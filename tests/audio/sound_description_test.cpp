// The effects' descriptions: what a good one means, and every kind of bad one refused with the
// line and the reason.
#include "audio/sound_description.h"
#include "tests/audio/case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs SoundDescriptions::Parse on one text that must succeed, reading the filled effects field by
// field, and then on a table of texts that must fail. Each failing row must give a false return,
// an error opening with the row's reason and an empty list of effects. The row labels become test
// names through WhatOf, so they must still differ once spaces and punctuation have turned into
// underscores.
TEST(SoundDescriptions, ReadsEffectsLayersSlidesAndLoops) {
    // Besides the values, the text carries a comment line, a trailing comment, indentation, a
    // blank line and a last line without a newline, so a successful parse shows that these are
    // accepted too.
    const std::string text =
        "# two effects\n"
        "effect chirp 0.2   # a comment after\n"
        "  sine at=0 for=0.07 freq=1800..2400 attack=0.005 release=0.04\n"
        "\n"
        "  noise at=0.1 for=0.05 gain=-12 lowpass=3000 highpass=200 decay=0.02\n"
        "end\n"
        "effect bed 4 loop 1\n"
        "  triangle for=5 freq=110 tremolo=0.25\n"
        "end";
    std::vector<SoundDescription> effects;
    std::string error;
    ASSERT_TRUE(SoundDescriptions::Parse(text, effects, error)) << error;
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].name, "chirp");
    EXPECT_DOUBLE_EQ(effects[0].length, 0.2);
    // A header without a loop part leaves the fade at zero.
    EXPECT_DOUBLE_EQ(effects[0].loopFade, 0.0);
    ASSERT_EQ(effects[0].layers.size(), 2u);
    const SoundLayer& tone = effects[0].layers[0];
    EXPECT_EQ(tone.wave, Waveform::Sine);
    EXPECT_DOUBLE_EQ(tone.freqFrom, 1800.0);
    EXPECT_DOUBLE_EQ(tone.freqTo, 2400.0);
    EXPECT_DOUBLE_EQ(tone.release, 0.04);
    const SoundLayer& noise = effects[0].layers[1];
    EXPECT_EQ(noise.wave, Waveform::Noise);
    // The gain stays in decibels as written; it is not turned into a linear factor here.
    EXPECT_DOUBLE_EQ(noise.gainDb, -12.0);
    EXPECT_DOUBLE_EQ(noise.highpass, 200.0);
    // With 4 seconds of effect and 1 second of fade, the layer's for=5 reaches exactly to the end
    // of the fade.
    EXPECT_DOUBLE_EQ(effects[1].loopFade, 1.0);
    // A loop's layer may run on into its fade.
    EXPECT_DOUBLE_EQ(effects[1].layers[0].length, 5.0);
    // A single frequency fills both ends of the slide, so freq=110 is a slide that stands still.
    EXPECT_DOUBLE_EQ(effects[1].layers[0].freqFrom, effects[1].layers[0].freqTo);
}

struct BadDescription {
    const char* what;
    const char* text;
    const char* reason;  // the start of the error: "LINE: ..."
};

class SoundDescriptionsRefuse : public ::testing::TestWithParam<BadDescription> {};

TEST_P(SoundDescriptionsRefuse, WithTheLineAndTheReason) {
    const BadDescription& c = GetParam();
    std::vector<SoundDescription> effects;
    std::string error;
    EXPECT_FALSE(SoundDescriptions::Parse(c.text, effects, error));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the error begins with the reason. A row may therefore give just the opening of a longer
    // message.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_TRUE(effects.empty());
}

// Lines count from 1, and the number is where the fault is noticed: an effect without layers is
// reported at its 'end'. Several texts also lack an 'end', so their rows fix which fault is
// reported first. The sums behind some rows are at 0.5 + for 0.6 = 1.1 in a 1-second effect, and
// attack 0.08 + release 0.08 = 0.16 in a 0.1-second layer.
INSTANTIATE_TEST_SUITE_P(
    Faults, SoundDescriptionsRefuse,
    ::testing::Values(
        BadDescription{"unknown word", "effect a 1\nbuzz for=1 freq=100\nend\n",
                       "2: unknown word 'buzz'"},
        BadDescription{"layer outside an effect", "sine for=0.1 freq=440\n",
                       "1: a layer outside an effect"},
        BadDescription{"no end", "effect a 1\nsine for=0.1 freq=440\n", "2: effect 'a' has no"},
        BadDescription{"effect inside an effect", "effect a 1\neffect b 1\n",
                       "2: effect 'a' has no 'end'"},
        BadDescription{"end alone", "end\n", "1: 'end' without an effect"},
        BadDescription{"no layers", "effect a 1\nend\n", "2: effect 'a' has no layers"},
        BadDescription{"bad name", "effect Loud! 1\n", "1: an effect's name"},
        BadDescription{"name twice", "effect a 1\nsine for=1 freq=9e2\nend\neffect a 1\n",
                       "4: the effect 'a' is described twice"},
        BadDescription{"length missing", "effect a\n", "1: expected 'effect NAME SECONDS"},
        BadDescription{"length zero", "effect a 0\n", "1: an effect lasts"},
        BadDescription{"length too long", "effect a 11\n", "1: an effect lasts"},
        BadDescription{"length not a number", "effect a 1s\n", "1: an effect lasts"},
        BadDescription{"loop fade too long", "effect a 1 loop 0.8\n", "1: a loop's fade"},
        BadDescription{"tone without pitch", "effect a 1\nsine for=0.5\nend\n",
                       "2: a tone needs its pitch"},
        BadDescription{"layer without length", "effect a 1\nnoise gain=-3\nend\n",
                       "2: a layer needs its length"},
        BadDescription{"layer past the end", "effect a 1\nnoise at=0.5 for=0.6\nend\n",
                       "2: the layer runs past the end"},
        BadDescription{"pitch above hearing", "effect a 1\nsine for=1 freq=30000\nend\n",
                       "2: freq must lie within"},
        BadDescription{"slide to nothing", "effect a 1\nsine for=1 freq=440..0\nend\n",
                       "2: freq must lie within"},
        BadDescription{"half a slide", "effect a 1\nsine for=1 freq=440..\nend\n",
                       "2: freq needs Hz"},
        BadDescription{"gain above full", "effect a 1\nnoise for=1 gain=6\nend\n",
                       "2: 'gain' is out of range"},
        BadDescription{"infinite number", "effect a 1\nnoise for=inf\nend\n",
                       "2: 'for' needs a number"},
        BadDescription{"not a number", "effect a 1\nnoise for=0.1 decay=fast\nend\n",
                       "2: 'decay' needs a number"},
        BadDescription{"unknown key", "effect a 1\nnoise for=0.1 echo=3\nend\n",
                       "2: unknown key 'echo'"},
        BadDescription{"key without value", "effect a 1\nnoise for=0.1 lowpass\nend\n",
                       "2: expected key=value"},
        BadDescription{"ramps longer than the layer",
                       "effect a 1\nnoise for=0.1 attack=0.08 release=0.08\nend\n",
                       "2: attack and release are longer"}),
    WhatOf<BadDescription>);
