// The sound bank reading the pack's WAV files: every cue's file by its name, stereo folded to
// mono, and a missing or broken file leaving only its own cue silent, with a reason.
#include "audio/sound_bank.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/wav_file.h"

// Fills an in-memory pack with a three-sample mono WAV for each cue, then replaces two entries and
// removes one before the bank loads it through a callback. The edits must follow the filling loop,
// which would otherwise put good files back over them. The reported problems and the clips are
// then checked together.
TEST(SoundBank, ReadsEachCuesFileAndSilencesOnlyTheBadOnes) {
    std::map<std::string, std::string> pack;
    for (int i = 0; i < kSoundCueCount; ++i) {
        const float samples[] = {0.5f, -0.25f, 0.125f};
        pack["sounds/" + std::string(SoundCueName(static_cast<SoundCue>(i))) + ".wav"] =
            WavFile::Encode(samples, 3, 1);
    }
    const float stereo[] = {0.5f, 0.25f, -0.5f, -0.25f};
    pack["sounds/winner.wav"] = WavFile::Encode(stereo, 2, 2);
    pack.erase("sounds/stone.wav");
    pack["sounds/notice.wav"] = "RIFF....WAVEjunk";

    SoundBank bank;
    const std::vector<std::string> problems =
        bank.Load([&](const std::string& name, std::string& bytes) {
            const auto found = pack.find(name);
            if (found == pack.end()) {
                return false;
            }
            bytes = found->second;
            return true;
        });
    ASSERT_EQ(problems.size(), 2u);
    // In alphabetical order notice would come before stone, so the problems are not expected
    // sorted by file name.
    EXPECT_EQ(problems[0], "sounds/stone.wav: not in the pack");
    EXPECT_EQ(problems[1].rfind("sounds/notice.wav: ", 0), 0u) << problems[1];

    EXPECT_EQ(bank.Clip(SoundCue::Bred).name, "bred");
    ASSERT_EQ(bank.Clip(SoundCue::Bred).samples.size(), 3u);
    EXPECT_NEAR(bank.Clip(SoundCue::Bred).samples[1], -0.25f, 1e-4f);
    ASSERT_EQ(bank.Clip(SoundCue::Winner).samples.size(), 2u);
    // Each mono sample is the mean of its left and right pair: (0.5 + 0.25) / 2 = 0.375, then
    // (-0.5 - 0.25) / 2 = -0.375.
    EXPECT_NEAR(bank.Clip(SoundCue::Winner).samples[0], 0.375f, 1e-4f);
    EXPECT_NEAR(bank.Clip(SoundCue::Winner).samples[1], -0.375f, 1e-4f);
    EXPECT_TRUE(bank.Clip(SoundCue::StoneHit).samples.empty());
    EXPECT_TRUE(bank.Clip(SoundCue::Notice).samples.empty());
}
