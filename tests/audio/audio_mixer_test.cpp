// The mixer: where each voice is heard, which voice gives way when all are busy, the master
// gain's glide, holding still while paused, the looping bed, and what it does with bad input.
#include "audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sound_clip.h"
#include "tests/audio/case_names.h"

namespace {

constexpr int kBlock = 960;

// A clip holding one value throughout, so a mix tells which voices play and how loud.
SoundClip Constant(float value, std::size_t length) {
    SoundClip clip;
    clip.samples.assign(length, value);
    return clip;
}

struct Mixed {
    std::vector<float> stereo;
    float Left(int i) const { return stereo[2 * static_cast<std::size_t>(i)]; }
    float Right(int i) const { return stereo[2 * static_cast<std::size_t>(i) + 1]; }
};

Mixed MixBlock(AudioMixer& mixer, int frames = kBlock) {
    Mixed out;
    out.stereo.assign(2 * static_cast<std::size_t>(frames), 99.0f);  // all overwritten
    mixer.Mix(out.stereo.data(), frames);
    return out;
}

}  // namespace

struct PanCase {
    float pan;
    float left;
    float right;
};

class MixerPan : public ::testing::TestWithParam<PanCase> {};

TEST_P(MixerPan, SharesTheVoiceBetweenTheEarsWithEqualPower) {
    const PanCase& c = GetParam();
    const SoundClip clip = Constant(0.5f, kBlock);
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, c.pan);
    const Mixed out = MixBlock(mixer);
    EXPECT_NEAR(out.Left(10), 0.5f * c.left, 1e-5f);
    EXPECT_NEAR(out.Right(10), 0.5f * c.right, 1e-5f);
    // Equal power wherever it stands.
    EXPECT_NEAR(c.left * c.left + c.right * c.right, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, MixerPan,
    ::testing::Values(PanCase{-1.0f, 1.0f, 0.0f}, PanCase{0.0f, 0.70710678f, 0.70710678f},
                      PanCase{1.0f, 0.0f, 1.0f}, PanCase{0.5f, 0.38268343f, 0.92387953f},
                      // Out of range and broken places are held to the field.
                      PanCase{-7.0f, 1.0f, 0.0f}, PanCase{NAN, 0.70710678f, 0.70710678f}));

TEST(Mixer, StartsAClipAtTheFirstSampleOfTheBlockAndStopsAtItsEnd) {
    SoundClip clip;
    for (int i = 0; i < 100; ++i) {
        clip.samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    }
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, -1.0f);
    const Mixed out = MixBlock(mixer);
    EXPECT_FLOAT_EQ(out.Left(0), 0.001f);
    EXPECT_FLOAT_EQ(out.Left(99), 0.1f);
    EXPECT_FLOAT_EQ(out.Left(100), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, AClipLongerThanABlockGoesOnInTheNext) {
    const SoundClip clip = Constant(0.25f, kBlock + 10);
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, -1.0f);
    MixBlock(mixer);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    const Mixed second = MixBlock(mixer);
    EXPECT_FLOAT_EQ(second.Left(9), 0.25f);
    EXPECT_FLOAT_EQ(second.Left(10), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, ARateAboveOnePlaysTheClipFasterAndShorter) {
    const SoundClip clip = Constant(0.5f, 400);
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, -1.0f, 2.0f);
    const Mixed out = MixBlock(mixer);
    EXPECT_NE(out.Left(199), 0.0f);
    EXPECT_EQ(out.Left(200), 0.0f);
}

// Eight voices of distinct levels are busy; a ninth comes. Each case says which of the eight
// must give way: the quietest, and among equally quiet ones the oldest.
struct DropCase {
    const char* what;
    std::vector<float> gains;  // of the eight, in the order they started
    int dropped;
};

class MixerVoiceLimit : public ::testing::TestWithParam<DropCase> {};

TEST_P(MixerVoiceLimit, TheQuietestOldestVoiceGivesWay) {
    const DropCase& c = GetParam();
    ASSERT_EQ(c.gains.size(), static_cast<std::size_t>(AudioMixer::kMaxVoices));
    // Voice k plays the value 2^k / 1024, so the sum tells exactly which voices remain.
    std::vector<SoundClip> clips;
    for (int k = 0; k <= AudioMixer::kMaxVoices; ++k) {
        clips.push_back(Constant(static_cast<float>(1 << k) / 1024.0f, kBlock));
    }
    AudioMixer mixer;
    for (int k = 0; k < AudioMixer::kMaxVoices; ++k) {
        mixer.Play(clips[static_cast<std::size_t>(k)], c.gains[static_cast<std::size_t>(k)], -1.0f);
    }
    mixer.Play(clips[8], 1.0f, -1.0f);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
    float want = clips[8].samples[0];
    for (int k = 0; k < AudioMixer::kMaxVoices; ++k) {
        if (k != c.dropped) {
            want += clips[static_cast<std::size_t>(k)].samples[0] *
                    c.gains[static_cast<std::size_t>(k)];
        }
    }
    EXPECT_NEAR(MixBlock(mixer).Left(0), want, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, MixerVoiceLimit,
    ::testing::Values(
        DropCase{"all alike: the oldest", {1, 1, 1, 1, 1, 1, 1, 1}, 0},
        DropCase{"one quieter in the middle", {1, 1, 1, 0.5f, 1, 1, 1, 1}, 3},
        DropCase{"two as quiet: the older of them", {1, 0.9f, 0.25f, 1, 1, 0.25f, 1, 1}, 2},
        DropCase{"the newest is the quietest", {1, 1, 1, 1, 1, 1, 1, 0.1f}, 7}),
    WhatOf<DropCase>);

TEST(Mixer, TheMasterGainGlidesToSilenceAndBackWithoutAJump) {
    const SoundClip clip = Constant(0.5f, 10 * kBlock);
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, -1.0f);
    mixer.SetMaster(0.0f);
    const Mixed fading = MixBlock(mixer);
    for (int i = 1; i < kBlock; ++i) {
        ASSERT_LE(fading.Left(i), fading.Left(i - 1) + 1e-7f) << i;
        ASSERT_LE(fading.Left(i - 1) - fading.Left(i), 0.5f / AudioMixer::kRampSamples + 1e-6f);
    }
    EXPECT_EQ(fading.Left(AudioMixer::kRampSamples), 0.0f);
    const Mixed silent = MixBlock(mixer);
    for (float sample : silent.stereo) {
        ASSERT_EQ(sample, 0.0f);
    }
    mixer.SetMaster(1.0f);
    const Mixed back = MixBlock(mixer);
    EXPECT_GT(back.Left(1), 0.0f);
    EXPECT_FLOAT_EQ(back.Left(AudioMixer::kRampSamples + 1), 0.5f);
}

TEST(Mixer, AMasterSetAtOnceMakesTheFirstBlockSilent) {
    const SoundClip clip = Constant(0.5f, kBlock);
    AudioMixer mixer;
    mixer.SetMaster(0.0f, true);
    mixer.Play(clip, 1.0f, 0.0f);
    for (float sample : MixBlock(mixer).stereo) {
        ASSERT_EQ(sample, 0.0f);
    }
}

TEST(Mixer, HeldVoicesWaitWhereTheyAreAndGoOnWhenLetGo) {
    SoundClip clip;
    for (int i = 0; i < 4 * kBlock; ++i) {
        clip.samples.push_back(static_cast<float>(i) / 10000.0f);
    }
    AudioMixer mixer;
    mixer.Play(clip, 1.0f, -1.0f);
    MixBlock(mixer);
    mixer.SetHeld(true);
    MixBlock(mixer);  // glides down, still moving
    for (int block = 0; block < 5; ++block) {
        for (float sample : MixBlock(mixer).stereo) {
            ASSERT_EQ(sample, 0.0f);
        }
    }
    mixer.SetHeld(false);
    const Mixed resumed = MixBlock(mixer);
    // After the glide up, the clip goes on from where the held blocks left it: two blocks in.
    const int i = AudioMixer::kRampSamples + 5;
    EXPECT_FLOAT_EQ(resumed.Left(i), clip.samples[static_cast<std::size_t>(2 * kBlock + i)]);
}

TEST(Mixer, TheBedLoopsAcrossBlocksWithoutAGap) {
    SoundClip bed;
    for (int i = 0; i < 700; ++i) {
        bed.samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    }
    AudioMixer mixer;
    mixer.SetBed(&bed, 1.0f);
    const Mixed first = MixBlock(mixer);
    const Mixed second = MixBlock(mixer);
    EXPECT_FLOAT_EQ(first.Left(699), 0.7f);
    EXPECT_FLOAT_EQ(first.Left(700), 0.001f);
    // 1920 samples in: 1920 mod 700 = 520.
    EXPECT_FLOAT_EQ(second.Left(kBlock - 1), bed.samples[(2 * kBlock - 1) % 700]);
    mixer.SetBed(nullptr, 1.0f);
    for (float sample : MixBlock(mixer).stereo) {
        ASSERT_EQ(sample, 0.0f);
    }
}

TEST(Mixer, LoudSumsAreHeldToFullScale) {
    const SoundClip clip = Constant(0.9f, kBlock);
    AudioMixer mixer;
    for (int k = 0; k < 3; ++k) {
        mixer.Play(clip, 1.0f, -1.0f);
    }
    EXPECT_EQ(MixBlock(mixer).Left(5), 1.0f);
}

TEST(Mixer, IgnoresEmptyClipsSilentGainsAndBrokenNumbers) {
    const SoundClip empty;
    const SoundClip clip = Constant(0.5f, kBlock);
    AudioMixer mixer;
    mixer.Play(empty, 1.0f, 0.0f);
    mixer.Play(clip, 0.0f, 0.0f);
    mixer.Play(clip, NAN, 0.0f);
    mixer.Play(clip, -3.0f, 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    mixer.Play(clip, 1.0f, 0.0f, NAN);  // a broken rate plays as recorded
    mixer.SetMaster(INFINITY, true);
    const Mixed out = MixBlock(mixer);
    EXPECT_TRUE(std::isfinite(out.Left(0)));
    mixer.Mix(nullptr, 0);
    std::vector<float> spare(2);
    mixer.Mix(spare.data(), -5);
}
