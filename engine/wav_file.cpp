/*
 * Builds 16-bit PCM WAVE files as byte strings and reads them back into float samples, all in
 * memory. Both Encode overloads start from Header and append interleaved samples, low byte first.
 * Decode walks the chunks in file order, needs the format before the samples and finishes at the
 * first data chunk.
 */
#include "engine/wav_file.h"

#include <algorithm>
#include <cmath>

namespace {

// 12 bytes of RIFF header, 8 + 16 for the format chunk and 8 to open the data chunk.
constexpr std::size_t kHeaderBytes = 44;
constexpr int kPcm = 1;
constexpr int kBits = 16;

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void PutU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

// Reads the highest byte first so each shift makes room for the next. The caller must make sure
// four bytes exist at `at`; the cast to unsigned char stops bytes from 0x80 up being
// sign-extended.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint32_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8);
}

std::int16_t ToSample(float value) {
    if (!(value == value)) {  // NaN is silence
        return 0;
    }
    // Full scale is symmetric: 1 becomes 32767 and -1 becomes -32767, so -32768 is never written.
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
}

}  // namespace

std::string WavFile::Header(std::size_t dataBytes, int channels) {
    std::string out;
    out.reserve(kHeaderBytes);
    // Bytes per frame: stereo gives 2 * 16 / 8 = 4, and so 192000 bytes a second at 48000 frames.
    const auto blockAlign = static_cast<std::uint32_t>(channels * kBits / 8);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 400 bytes of samples give
    // 436.
    PutU32(out, static_cast<std::uint32_t>(36 + dataBytes));
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, kPcm);
    PutU16(out, static_cast<std::uint32_t>(channels));
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBits);
    out += "data";
    PutU32(out, static_cast<std::uint32_t>(dataBytes));
    return out;
}

std::string WavFile::Encode(const std::int16_t* samples, std::size_t frames, int channels) {
    // A frame is one sample for each channel, so `samples` must hold frames * channels values.
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    std::string out = Header(count * 2, channels);
    out.reserve(kHeaderBytes + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        PutU16(out, static_cast<std::uint16_t>(samples[i]));
    }
    return out;
}

std::string WavFile::Encode(const float* samples, std::size_t frames, int channels) {
    const std::size_t count = frames * static_cast<std::size_t>(channels);
    std::string out = Header(count * 2, channels);
    out.reserve(kHeaderBytes + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        PutU16(out, static_cast<std::uint16_t>(ToSample(samples[i])));
    }
    return out;
}

// `out` is written only once every check has passed, so a failed read leaves it unchanged and sets
// `reason` instead.
bool WavFile::Decode(std::string_view bytes, Content& out, std::string& reason) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        reason = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    int channels = 0;
    std::size_t at = 12;
    // Fewer than eight bytes left over cannot hold a chunk header, so they are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap,
        // whereas adding a huge size to body could on a 32-bit build.
        if (size > bytes.size() - body) {
            reason = "the chunk '" + std::string(id) + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            // The fields read below end at byte 16; a longer format chunk is accepted and its
            // extra bytes are skipped.
            if (size < 16) {
                reason = "the format chunk is too short";
                return false;
            }
            const std::uint32_t format = U16(bytes, body);
            channels = static_cast<int>(U16(bytes, body + 2));
            const std::uint32_t rate = U32(bytes, body + 4);
            const std::uint32_t bits = U16(bytes, body + 14);
            if (format != kPcm || bits != kBits) {
                reason = "not 16-bit PCM";
                return false;
            }
            if (channels != 1 && channels != 2) {
                reason = "not mono or stereo";
                return false;
            }
            if (rate != static_cast<std::uint32_t>(kSampleRate)) {
                reason = "not 48000 samples a second";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The channel count is needed to size a frame, and would still be 0 here, making the
            // division below invalid.
            if (!haveFormat) {
                reason = "the samples come before their format";
                return false;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
            // An incomplete last frame is dropped: 10 bytes of stereo make 2 frames and leave 2
            // bytes unread.
            const std::size_t frames = size / frameBytes;
            if (frames == 0) {
                reason = "it holds no samples";
                return false;
            }
            // Checked before the resize so that the length of the file cannot demand an unbounded
            // allocation.
            if (frames > kMaxReadFrames) {
                reason = "it is longer than a minute";
                return false;
            }
            out.channels = channels;
            out.sampleRate = kSampleRate;
            out.samples.resize(frames * static_cast<std::size_t>(channels));
            for (std::size_t i = 0; i < out.samples.size(); ++i) {
                const auto value = static_cast<std::int16_t>(U16(bytes, body + 2 * i));
                // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below 1, so a
                // sample encoded from 1.0 reads back slightly smaller.
                out.samples[i] = static_cast<float>(value) / 32768.0f;
            }
            return true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    // Reached only when no data chunk was found.
    reason = haveFormat ? "it holds no samples" : "it has no format chunk";
    return false;
}
