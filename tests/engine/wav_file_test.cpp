// WAV files: what we write reads back sample for sample with a header any player reads, values
// past full scale are held to it, and every broken or foreign file is refused with a reason
// instead of being read past its end.
#include "engine/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds the value from the highest byte down, so it reads little-endian on any host: bytes 80 BB
// 00 00 give 0xBB80, or 48000. The caller must make sure four bytes exist at the offset, as the
// indexing is unchecked.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Without the unsigned cast, a byte of 0x80 or more could sign-extend and set all the bits
        // above it.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Overwrites four bytes in place, lowest first, so the length and all later offsets stay as they
// were.
void PutU32At(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Interleaved left and right samples, peaking at 0.8 so that clamping never alters them. The
// broken cases below patch this result at fixed offsets, which relies on the header being exactly
// 44 bytes.
std::string Stereo(std::size_t frames) {
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.8f;
    }
    return WavFile::Encode(samples.data(), frames, 2);
}

}  // namespace

TEST(WavFile, WritesAHeaderOfSixteenBitStereoAt48kHz) {
    const std::string bytes = Stereo(960);
    ASSERT_EQ(bytes.size(), 44u + 960u * 4u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 3884 bytes in all give 3876.
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32At(bytes, 24), 48000u);
    EXPECT_EQ(U32At(bytes, 28), 48000u * 4u);  // bytes a second
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(U32At(bytes, 40), 960u * 4u);
}

TEST(WavFile, ReadsBackWhatItWroteAndHoldsLoudValuesToFullScale) {
    const float samples[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -7.0f, NAN};
    const std::string bytes = WavFile::Encode(samples, 8, 1);
    WavFile::Content content;
    std::string reason;
    ASSERT_TRUE(WavFile::Decode(bytes, content, reason)) << reason;
    EXPECT_EQ(content.channels, 1);
    const float want[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f};
    ASSERT_EQ(content.samples.size(), 8u);
    // The tolerance is one 16-bit step, because 1.0 has no exact 16-bit value: the highest, 32767,
    // reads back as 32767/32768.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(content.samples[i], want[i], 1.0f / 32768.0f) << i;
    }
    // Two interleaved frames, decoded into the same content as before: samples[1] was 0.5 there,
    // so the check for -1.0 also shows that old samples are replaced, not appended to.
    const std::int16_t raw[] = {32767, -32768, 1, -1};
    const std::string exact = WavFile::Encode(raw, 2, 2);
    ASSERT_TRUE(WavFile::Decode(exact, content, reason)) << reason;
    EXPECT_EQ(content.channels, 2);
    EXPECT_FLOAT_EQ(content.samples[1], -1.0f);
    EXPECT_FLOAT_EQ(content.samples[2], 1.0f / 32768.0f);
}

TEST(WavFile, PassesOverChunksItDoesNotKnowIncludingOddOnes) {
    std::string bytes = Stereo(10);
    // A 3-byte "LIST" chunk (padded to 4) between the format and the samples.
    bytes.insert(36, std::string("LIST\x03\x00\x00\x00"
                                 "abc"
                                 "\x00",
                                 12));
    // The insertion added 12 bytes (8 of chunk header, 3 of data, 1 of padding), so the outer size
    // must grow with them, from 76 to 88.
    PutU32At(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    WavFile::Content content;
    std::string reason;
    ASSERT_TRUE(WavFile::Decode(bytes, content, reason)) << reason;
    EXPECT_EQ(content.samples.size(), 20u);
}

// The name becomes the test's suffix, so it may hold only letters, digits and underscores. The
// maker is a plain function pointer, so its lambda cannot capture.
struct BrokenWav {
    const char* what;
    std::string (*make)();
    const char* reason;
};

class WavFileRefuses : public ::testing::TestWithParam<BrokenWav> {};

TEST_P(WavFileRefuses, WithAReason) {
    WavFile::Content content;
    std::string reason;
    EXPECT_FALSE(WavFile::Decode(GetParam().make(), content, reason));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavFileRefuses,
    ::testing::Values(
        BrokenWav{"empty", [] { return std::string(); }, "not a RIFF WAVE"},
        BrokenWav{"png", [] { return std::string("\x89PNG\r\n\x1a\n....", 12); },
                  "not a RIFF WAVE"},
        BrokenWav{"data_past_the_end",
                  [] {
                      std::string b = Stereo(100);
                      // The data chunk still announces 400 bytes, but 399 remain.
                      b.resize(b.size() - 1);
                      return b;
                  },
                  "runs past the end"},
        BrokenWav{"huge_chunk_size",
                  [] {
                      std::string b = Stereo(100);
                      // Added to the data offset 44 in 32 bits, this size would wrap round to 28
                      // and seem to fit.
                      PutU32At(b, 40, 0xFFFFFFF0u);
                      return b;
                  },
                  "runs past the end"},
        BrokenWav{"float_samples",
                  [] {
                      std::string b = Stereo(10);
                      // The low byte of the format tag: 1 is PCM, 3 is floating point.
                      b[20] = 3;
                      return b;
                  },
                  "not 16-bit PCM"},
        BrokenWav{"eight_bits",
                  [] {
                      std::string b = Stereo(10);
                      b[34] = 8;
                      return b;
                  },
                  "not 16-bit PCM"},
        BrokenWav{"six_channels",
                  [] {
                      std::string b = Stereo(10);
                      b[22] = 6;
                      return b;
                  },
                  "not mono or stereo"},
        BrokenWav{"44_1_kHz",
                  [] {
                      std::string b = Stereo(10);
                      PutU32At(b, 24, 44100);
                      return b;
                  },
                  "not 48000"},
        BrokenWav{"short_format",
                  [] {
                      std::string b = Stereo(10);
                      // The chunk must hold 16 bytes of fields, yet now claims 8.
                      PutU32At(b, 16, 8);
                      return b;
                  },
                  "too short"},
        BrokenWav{"no_samples", [] { return WavFile::Header(0, 2); }, "no samples"},
        BrokenWav{"samples_before_format",
                  [] {
                      // The explicit length keeps the embedded zero bytes: 12 of RIFF header, 8 of
                      // chunk header and 4 of data.
                      return std::string(
                          "RIFF\x10\x00\x00\x00WAVEdata\x04\x00\x00\x00\x01\x02\x03\x04", 24);
                  },
                  "before their format"},
        BrokenWav{"no_format_at_all", [] { return std::string("RIFF\x04\x00\x00\x00WAVE", 12); },
                  "no format chunk"}),
    [](const ::testing::TestParamInfo<BrokenWav>& param) { return std::string(param.param.what); });
