/*
 * Reads the effect language line by line into a list of descriptions. Each line loses its comment
 * and is split into words, and the first word decides what it is: the start of an effect, its end,
 * or a layer. The effect being read is held apart in an optional and joins the output at its
 * 'end', so the output has finished effects only. The first fault stops the reading and empties
 * the output.
 */
#include "audio/sound_description.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/char_conv.h"

namespace {

// The words are views, so they're valid only as long as the parsed text. Carriage returns count as
// blanks, which lets files with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be a number, so '3s' is refused rather than read as 3. Values that aren't
// finite are refused here because a NaN would slip through range checks written as v < low || v >
// high: both comparisons are false for it.
std::optional<double> Number(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = CharConv::FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool GoodName(std::string_view name) {
    if (name.empty() || name.size() > 32) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

std::optional<Waveform> WaveNamed(std::string_view word) {
    if (word == "sine") {
        return Waveform::Sine;
    }
    if (word == "triangle") {
        return Waveform::Triangle;
    }
    if (word == "square") {
        return Waveform::Square;
    }
    if (word == "saw") {
        return Waveform::Saw;
    }
    if (word == "noise") {
        return Waveform::Noise;
    }
    return std::nullopt;
}

// Reads one "key=value" of a layer; an empty result is success.
std::string ReadKey(std::string_view word, SoundLayer& layer, bool& haveFor, bool& haveFreq) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos) {
        return "expected key=value, found '" + std::string(word) + "'";
    }
    const std::string_view key = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    if (key == "freq") {
        // '1800..2400' splits at index 4 into 1800 and 2400. Without dots, substr takes the whole
        // value and the end pitch equals the start, a steady tone.
        const std::size_t dots = value.find("..");
        const auto from = Number(value.substr(0, dots));
        const auto to = dots == std::string_view::npos ? from : Number(value.substr(dots + 2));
        if (!from || !to) {
            return "freq needs Hz or Hz..Hz, found '" + std::string(value) + "'";
        }
        // The lower limit also keeps freqFrom above zero, which the synth's slide divides by.
        for (const double f : {*from, *to}) {
            if (f < SoundDescriptions::kMinFrequency || f > SoundDescriptions::kMaxFrequency) {
                return "freq must lie within 20 to 20000 Hz";
            }
        }
        layer.freqFrom = *from;
        layer.freqTo = *to;
        haveFreq = true;
        return "";
    }
    const auto number = Number(value);
    if (!number) {
        return "'" + std::string(key) + "' needs a number, found '" + std::string(value) + "'";
    }
    const double v = *number;
    // Each row ties a key to its field in this layer and to its inclusive limits, so a new key
    // with a single number needs just a row here. A key given twice overwrites the earlier value.
    struct Range {
        std::string_view key;
        double* target;
        double low;
        double high;
    };
    const Range ranges[] = {
        {"at", &layer.at, 0.0, SoundDescriptions::kMaxLength},
        {"for", &layer.length, 0.001, SoundDescriptions::kMaxLength},
        {"gain", &layer.gainDb, -60.0, 0.0},
        {"attack", &layer.attack, 0.0, SoundDescriptions::kMaxLength},
        {"release", &layer.release, 0.0, SoundDescriptions::kMaxLength},
        {"decay", &layer.decay, 0.0, SoundDescriptions::kMaxLength},
        {"lowpass", &layer.lowpass, SoundDescriptions::kMinFrequency,
         SoundDescriptions::kMaxFrequency},
        {"highpass", &layer.highpass, SoundDescriptions::kMinFrequency,
         SoundDescriptions::kMaxFrequency},
        {"tremolo", &layer.tremolo, 0.1, 100.0},
    };
    for (const Range& range : ranges) {
        if (range.key == key) {
            if (v < range.low || v > range.high) {
                return "'" + std::string(key) + "' is out of range";
            }
            *range.target = v;
            if (key == "for") {
                haveFor = true;
            }
            return "";
        }
    }
    return "unknown key '" + std::string(key) + "'";
}

}  // namespace

bool SoundDescriptions::Parse(std::string_view text, std::vector<SoundDescription>& out,
                              std::string& error) {
    out.clear();
    std::optional<SoundDescription> open;
    int lineNumber = 0;
    // Returns false so that a check can end with return fail(...). The line number is captured by
    // reference, so the message has the line being read at the time of the call.
    auto fail = [&](const std::string& what) {
        error = std::to_string(lineNumber) + ": " + what;
        out.clear();
        return false;
    };
    std::size_t start = 0;
    // The last line, even an empty one, has no newline: end becomes the size and start the size
    // plus 1, which ends the loop. An empty text thus counts as one blank line and succeeds with
    // no effects.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "effect") {
            if (open) {
                return fail("effect '" + open->name + "' has no 'end'");
            }
            if (words.size() != 3 && !(words.size() == 5 && words[3] == "loop")) {
                return fail("expected 'effect NAME SECONDS [loop SECONDS]'");
            }
            if (!GoodName(words[1])) {
                return fail("an effect's name is 1 to 32 of a-z, 0-9 and '_'");
            }
            // Looking through the finished effects is enough, since no other effect can be open at
            // this point.
            for (const SoundDescription& done : out) {
                if (done.name == words[1]) {
                    return fail("the effect '" + done.name + "' is described twice");
                }
            }
            const auto length = Number(words[2]);
            if (!length || *length < 0.01 || *length > kMaxLength) {
                return fail("an effect lasts 0.01 to 10 seconds");
            }
            SoundDescription effect;
            effect.name = std::string(words[1]);
            effect.length = *length;
            if (words.size() == 5) {
                const auto fade = Number(words[4]);
                // A 4 s loop may fade over 2 s at most, which leaves at least half of it
                // unblended.
                if (!fade || *fade <= 0.0 || *fade > *length / 2.0) {
                    return fail("a loop's fade lasts more than 0 and at most half the effect");
                }
                effect.loopFade = *fade;
            }
            open = std::move(effect);
            continue;
        }
        if (words[0] == "end") {
            if (!open) {
                return fail("'end' without an effect");
            }
            if (open->layers.empty()) {
                return fail("effect '" + open->name + "' has no layers");
            }
            out.push_back(std::move(*open));
            // Moving the contents out leaves the optional still engaged, so it has to be reset
            // before the next effect can open.
            open.reset();
            continue;
        }
        const auto wave = WaveNamed(words[0]);
        if (!wave) {
            return fail("unknown word '" + std::string(words[0]) +
                        "' (use effect, end, sine, triangle, square, saw or noise)");
        }
        if (!open) {
            return fail("a layer outside an effect");
        }
        if (open->layers.size() >= kMaxLayers) {
            return fail("an effect has at most 32 layers");
        }
        SoundLayer layer;
        layer.wave = *wave;
        bool haveFor = false;
        bool haveFreq = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (std::string reason = ReadKey(words[i], layer, haveFor, haveFreq); !reason.empty()) {
                return fail(reason);
            }
        }
        // These checks wait until the whole line is read, because the keys may come in any order.
        if (!haveFor) {
            return fail("a layer needs its length: for=SECONDS");
        }
        if (!haveFreq && layer.wave != Waveform::Noise) {
            return fail("a tone needs its pitch: freq=HZ");
        }
        // A loop's layers may run on into its fade, which is folded back into its start.
        if (layer.at + layer.length > open->length + open->loopFade + 1e-9) {
            return fail("the layer runs past the end of the effect");
        }
        // The 1e-9 forgives binary rounding: attack=0.1 and release=0.2 add up to slightly more
        // than for=0.3 and still pass.
        if (layer.attack + layer.release > layer.length + 1e-9) {
            return fail("attack and release are longer than the layer");
        }
        open->layers.push_back(layer);
    }
    if (open) {
        // After a closing newline the loop has counted one empty line more; stepping back names
        // the line which that newline ended.
        --lineNumber;
        return fail("effect '" + open->name + "' has no 'end'");
    }
    return true;
}
