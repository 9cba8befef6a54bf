/*
 * Mixes a looping bed and a fixed set of one-shot voices into interleaved stereo floats, then
 * applies one gliding master gain and clamps the sum. Play and SetBed keep pointers to clips, not
 * copies, so a clip must outlive its playing. A null clip marks a free voice; Play fills such
 * slots and Mix frees them when their clip runs out.
 */
#include "audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/sound_clip.h"

namespace {

constexpr double kOne = 4294967296.0;  // 2^32: one sample in the voices' fixed point
constexpr float kMinRate = 0.25f;
constexpr float kMaxRate = 4.0f;

// std::clamp lets NaN through, so values are checked before clamping. An infinite value also
// becomes the fallback, not the nearer limit.
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

void AudioMixer::Play(const SoundClip& clip, float gain, float pan, float rate) {
    gain = std::clamp(Finite(gain, 0.0f), 0.0f, 1.0f);
    // An inaudible request leaves before a slot is chosen, so it cannot cut off a playing voice.
    if (clip.samples.empty() || gain <= 0.0f) {
        return;
    }
    Voice* slot = nullptr;
    for (Voice& voice : voices_) {
        if (voice.clip == nullptr) {
            slot = &voice;
            break;
        }
    }
    // With all voices busy the quietest gives way, and among equals the oldest: gains 0.5, 0.2,
    // 0.2 started in that order lose the second. The new sound takes the slot even if it is
    // quieter still.
    if (slot == nullptr) {
        slot = &voices_[0];
        for (Voice& voice : voices_) {
            if (voice.gain < slot->gain ||
                (voice.gain == slot->gain && voice.order < slot->order)) {
                slot = &voice;
            }
        }
    }
    pan = std::clamp(Finite(pan, 0.0f), -1.0f, 1.0f);
    rate = std::clamp(Finite(rate, 1.0f), kMinRate, kMaxRate);
    // Equal-power panning: -1 to 1 becomes 0 to a quarter turn, so left and right squared add up
    // to gain squared. Centre gives each side about 0.707 of the gain.
    const double angle = (static_cast<double>(pan) + 1.0) * std::numbers::pi / 4.0;
    slot->clip = &clip;
    slot->position = 0;
    // A rate of 1.5 becomes 6442450944, one and a half samples for each output frame.
    slot->step = static_cast<std::uint64_t>(std::llround(static_cast<double>(rate) * kOne));
    slot->gain = gain;
    slot->left = gain * static_cast<float>(std::cos(angle));
    slot->right = gain * static_cast<float>(std::sin(angle));
    slot->order = ++started_;
}

void AudioMixer::SetBed(const SoundClip* clip, float gain) {
    // Naming the current bed again keeps its place, so the gain can change without a restart.
    if (clip != bed_) {
        bedPosition_ = 0;
    }
    bed_ = clip != nullptr && !clip->samples.empty() ? clip : nullptr;
    bedGain_ = std::clamp(Finite(gain, 0.0f), 0.0f, 1.0f);
}

void AudioMixer::SetMaster(float gain, bool now) {
    masterTarget_ = std::clamp(Finite(gain, 0.0f), 0.0f, 1.0f);
    if (now) {
        master_ = masterTarget_;
    }
}

// The master gain and its target are left as they are.
void AudioMixer::Clear() {
    voices_.fill(Voice{});
    bed_ = nullptr;
    bedPosition_ = 0;
}

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

// Adds to what `out` already holds and returns false once the clip is used up. Position and step
// hold whole samples in the upper 32 bits and the fraction in the lower 32.
bool AudioMixer::MixVoice(Voice& voice, float* out, int frames) {
    const float* samples = voice.clip->samples.data();
    const std::uint64_t count = voice.clip->samples.size();
    const std::uint64_t end = count << 32;
    std::uint64_t position = voice.position;
    const std::uint64_t step = voice.step;
    const float left = voice.left;
    const float right = voice.right;
    if (step == (std::uint64_t{1} << 32) && (position & 0xFFFFFFFFu) == 0) {
        // As recorded, on whole samples: no interpolation.
        const std::uint64_t first = position >> 32;
        // With 400 samples left and 960 frames asked for, only 400 are mixed.
        const auto take = static_cast<int>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), count - first));
        const float* in = samples + first;
        for (int i = 0; i < take; ++i) {
            out[2 * i] += in[i] * left;
            out[2 * i + 1] += in[i] * right;
        }
        voice.position = position + (static_cast<std::uint64_t>(take) << 32);
        return voice.position < end;
    }
    int i = 0;
    for (; i < frames && position < end; ++i) {
        const std::uint64_t index = position >> 32;
        const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const float a = samples[index];
        // Past the last sample the neighbour is silence, which avoids reading beyond the clip. A
        // quarter of the way from 0.4 to 0.8 gives 0.5.
        const float b = index + 1 < count ? samples[index + 1] : 0.0f;
        const float sample = a + (b - a) * fraction;
        out[2 * i] += sample * left;
        out[2 * i + 1] += sample * right;
        position += step;
    }
    voice.position = position;
    return position < end;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    if (frames <= 0) {
        return;
    }
    // Holding glides to silence but keeps masterTarget_, so a release glides back to it.
    const float target = held_ ? 0.0f : masterTarget_;
    // Voices and bed keep their positions during a hold once the glide has ended. A master at zero
    // without a hold still moves them on.
    if (master_ == 0.0f && target == 0.0f && held_) {
        // Held and silent: nothing moves.
        return;
    }
    if (bed_ != nullptr && bedGain_ > 0.0f) {
        const std::size_t count = bed_->samples.size();
        const float* samples = bed_->samples.data();
        for (int i = 0; i < frames; ++i) {
            const float sample = samples[bedPosition_] * bedGain_;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            if (++bedPosition_ == count) {
                bedPosition_ = 0;
            }
        }
    } else if (bed_ != nullptr) {
        // A silent bed keeps running: from 900 in a clip of 1000, 960 frames lead to 860.
        bedPosition_ = (bedPosition_ + static_cast<std::size_t>(frames)) % bed_->samples.size();
    }
    for (Voice& voice : voices_) {
        if (voice.clip != nullptr && !MixVoice(voice, out, frames)) {
            voice = Voice{};
        }
    }
    // The master gain: a straight glide towards its target, kRampSamples for the whole way.
    const float stepSize = 1.0f / static_cast<float>(kRampSamples);
    float master = master_;
    int i = 0;
    // min and max land exactly on the target, so this equality test ends the glide; the loop below
    // applies the settled gain to the remaining frames.
    for (; i < frames && master != target; ++i) {
        master = master < target ? std::min(master + stepSize, target)
                                 : std::max(master - stepSize, target);
        out[2 * i] = std::clamp(out[2 * i] * master, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * master, -1.0f, 1.0f);
    }
    for (int k = 2 * i; k < 2 * frames; ++k) {
        out[k] = std::clamp(out[k] * master, -1.0f, 1.0f);
    }
    master_ = master;
}
