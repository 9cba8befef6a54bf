/*
 * Renders a described effect to samples and levels it. Render adds the layers into one buffer of
 * doubles, folds a loop's tail into its start and narrows to float; Make measures that result and
 * scales it to the common RMS, or refuses it with a reason. Within a layer the order is wave,
 * low-pass, high-pass, then envelope and gain.
 */
#include "audio/sound_synth.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "audio/audio_format.h"
#include "audio/loudness.h"

namespace {

constexpr double kRate = AudioFormat::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small noise source of our own, so an effect sounds the same wherever it is made.
class Noise {
  public:
    // Shifts and xors can't leave zero, so a zero seed would repeat one value for ever and is
    // swapped for another.
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// The layer's index is mixed in so that two noise layers of one effect differ. Renaming an effect
// or reordering its layers changes its noise.
std::uint32_t Seed(const std::string& name, std::size_t layer) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return (hash ^ static_cast<std::uint32_t>(layer)) * 16777619u;
}

// The phase counts in cycles, from 0 up to 1. The triangle goes from -1 at 0 through 0 at 0.25 to
// 1 at 0.5, and back.
double Wave(Waveform wave, double phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Waveform::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Saw:
            return 2.0 * phase - 1.0;
        case Waveform::Noise:
            break;
    }
    return 0.0;
}

// The share of the gap to its input that a one-pole filter closes per sample: a cutoff at a tenth
// of the sample rate gives about 0.47.
double FilterCoefficient(double cutoff) {
    return 1.0 - std::exp(-kTwoPi * cutoff / kRate);
}

void AddLayer(const SoundLayer& layer, const std::string& name, std::size_t index,
              std::vector<double>& out) {
    const auto first = static_cast<std::size_t>(std::llround(layer.at * kRate));
    const auto count = static_cast<std::size_t>(std::llround(layer.length * kRate));
    const double gain = std::pow(10.0, layer.gainDb / 20.0);
    const double lowA = layer.lowpass > 0.0 ? FilterCoefficient(layer.lowpass) : 1.0;
    const double highA = layer.highpass > 0.0 ? FilterCoefficient(layer.highpass) : 0.0;
    Noise noise(Seed(name, index));
    double phase = 0.0;
    double low = 0.0;
    double slow = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        double sample = 0.0;
        if (layer.wave == Waveform::Noise) {
            sample = noise.Next();
        } else {
            sample = Wave(layer.wave, phase);
            // The slide is even in pitch: from 400 to 1600 Hz it is at 800 halfway. Adding up the
            // phase step by step keeps the wave unbroken while the pitch moves.
            const double freq = layer.freqFrom * std::pow(layer.freqTo / layer.freqFrom, progress);
            phase += freq / kRate;
            phase -= std::floor(phase);
        }
        low += lowA * (sample - low);
        sample = low;
        if (highA > 0.0) {
            // The high-pass is what remains once a slowly following average is taken away.
            slow += highA * (sample - slow);
            sample -= slow;
        }
        double envelope = 1.0;
        if (layer.attack > 0.0 && t < layer.attack) {
            envelope *= t / layer.attack;
        }
        const double left = layer.length - t;
        if (layer.release > 0.0 && left < layer.release) {
            envelope *= left / layer.release;
        }
        if (layer.decay > 0.0) {
            envelope *= std::exp(-t / layer.decay);
        }
        if (layer.tremolo > 0.0) {
            envelope *= 0.5 - 0.5 * std::cos(kTwoPi * layer.tremolo * t);
        }
        out[first + i] += gain * envelope * sample;
    }
}

}  // namespace

std::vector<float> SoundSynth::Render(const SoundDescription& effect) {
    const auto length = static_cast<std::size_t>(std::llround(effect.length * kRate));
    const auto fade = static_cast<std::size_t>(std::llround(effect.loopFade * kRate));
    // A loop is made longer by its fade, and the part past its end is faded into its start,
    // so the last sample leads on to the first.
    std::vector<double> sum(length + fade, 0.0);
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        AddLayer(effect.layers[i], effect.name, i, sum);
    }
    // At i = 0 the start is wholly the sample that followed the end, which joins the seam. With a
    // fade of 4 samples the tail weighs 1, 0.75, 0.5 and 0.25. A one-shot has no fade and skips
    // this.
    for (std::size_t i = 0; i < fade; ++i) {
        const double in = static_cast<double>(i) / static_cast<double>(fade);
        sum[i] = sum[i] * in + sum[length + i] * (1.0 - in);
    }
    std::vector<float> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        samples[i] = static_cast<float>(sum[i]);
    }
    return samples;
}

bool SoundSynth::Make(const SoundDescription& effect, std::vector<float>& samples,
                      std::string& reason) {
    samples = Render(effect);
    const Loudness raw = Loudness::Measure(samples.data(), samples.size());
    // Levelling near-silence would take a gain of over 100 dB. An effect with no samples measures
    // -200 and ends here too.
    if (raw.rmsDb < -120.0) {
        reason = "effect '" + effect.name + "' is silent";
        return false;
    }
    const double gainDb = Loudness::kTargetRmsDb - raw.rmsDb;
    // One gain moves RMS and peak alike: a raw RMS of -20 needs +6 dB, which takes a peak of -8 to
    // -2 and passes, while a peak of -5 would reach +1 and is refused.
    if (raw.peakDb + gainDb > Loudness::kPeakCeilingDb) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "effect '%s' would peak at %+.1f dBFS at the common loudness (ceiling "
                      "%.0f dBFS): make it less spiky",
                      effect.name.c_str(), raw.peakDb + gainDb, Loudness::kPeakCeilingDb);
        reason = text;
        return false;
    }
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& sample : samples) {
        sample *= gain;
    }
    return true;
}
