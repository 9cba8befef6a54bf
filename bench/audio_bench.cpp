// Mixing one shown frame's sound (960 sample frames of stereo) with every voice busy, as the
// game does once a frame, against a floor: eight mono clips summed into interleaved stereo
// with a gain per ear by the plainest loop there is, with no mixer around it. The game's mix
// must cost under 20 µs a frame and allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/audio_format.h"
#include "audio/audio_mixer.h"
#include "audio/sound_clip.h"
#include "bench/allocation_counter.h"

namespace {

constexpr int kFrame = AudioFormat::kSamplesPerFrame;
constexpr int kVoices = AudioMixer::kMaxVoices;

// Eight clips of ten seconds, so no voice ends while it is measured.
std::vector<SoundClip> Clips() {
    std::vector<SoundClip> clips(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        clips[static_cast<std::size_t>(v)].samples.resize(10 * AudioFormat::kSampleRate);
        for (std::size_t i = 0; i < clips[static_cast<std::size_t>(v)].samples.size(); ++i) {
            clips[static_cast<std::size_t>(v)].samples[i] =
                0.2f * std::sin(static_cast<float>(i) * 0.01f * static_cast<float>(v + 1));
        }
    }
    return clips;
}

// The game's mixer: eight voices placed across the field, half of them at another pitch (as
// bred children's chirps are), the garden's bed under them, the master gain gliding.
void BM_MixShownFrame(benchmark::State& state) {
    const std::vector<SoundClip> clips = Clips();
    AudioMixer mixer;
    std::vector<float> out(2 * kFrame);
    long long frames = 0;
    auto restart = [&] {
        mixer.Clear();
        mixer.SetBed(&clips[0], 0.1f);
        for (int v = 0; v < kVoices; ++v) {
            mixer.Play(clips[static_cast<std::size_t>(v)], 0.8f,
                       -1.0f + 2.0f * static_cast<float>(v) / (kVoices - 1),
                       state.range(0) != 0 && v % 2 == 1 ? 1.25f : 1.0f);
        }
    };
    restart();
    MeasureWithAllocations(state, "allocs_per_frame", [&] {
        // Voices end after ten seconds; start them again outside the count of frames that
        // matter (the same work as the first start).
        if (++frames % 400 == 0) {
            restart();
        }
        mixer.SetMaster(frames % 50 < 25 ? 0.49f : 0.5f);
        mixer.Mix(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    });
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_MixShownFrame)->Arg(0)->Arg(1)->ArgName("pitched")->Unit(benchmark::kMicrosecond);

// The floor: the same eight clips, gains and block, summed by a bare loop.
void BM_MixFloor(benchmark::State& state) {
    const std::vector<SoundClip> clips = Clips();
    std::vector<float> out(2 * kFrame);
    float left[kVoices];
    float right[kVoices];
    for (int v = 0; v < kVoices; ++v) {
        left[v] = 0.8f * (1.0f - static_cast<float>(v) / (kVoices - 1));
        right[v] = 0.8f - left[v];
    }
    std::size_t at = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2 * kFrame; ++i) {
            out[static_cast<std::size_t>(i)] = 0.0f;
        }
        for (int v = 0; v < kVoices; ++v) {
            const float* in = clips[static_cast<std::size_t>(v)].samples.data() + at;
            for (int i = 0; i < kFrame; ++i) {
                out[2 * static_cast<std::size_t>(i)] += in[i] * left[v];
                out[2 * static_cast<std::size_t>(i) + 1] += in[i] * right[v];
            }
        }
        at = (at + kFrame) % (9 * AudioFormat::kSampleRate);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
