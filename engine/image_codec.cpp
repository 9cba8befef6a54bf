#include "engine/image_codec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/output_file.h"

namespace {

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

void AppendToString(void* context, void* data, int size) {
    if (size > 0) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    }
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Whether every chunk up to the end chunk lies inside the file. The decoder grows its buffer to
// the length a data chunk declares before reading it, so a file of a hundred bytes declaring a
// chunk of two gigabytes would make it allocate two gigabytes.
bool ChunksFitInFile(const unsigned char* data, std::size_t size) {
    std::size_t pos = sizeof kPngSignature;
    while (size - pos >= 8) {
        const std::uint32_t length = BigEndian32(data + pos);
        if (length > size - pos - 8) {
            return false;
        }
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) {
            return true;
        }
        pos += 8 + std::size_t{length};
        if (size - pos < 4) {
            return true;  // cut off in a checksum: the decoder refuses it by itself
        }
        pos += 4;
    }
    return true;
}

}  // namespace

std::optional<RgbaImage> ImageCodec::Decode(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < sizeof kPngSignature ||
        size > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    // Every picture of the game is a PNG. The decoder would also take a dozen other formats,
    // each of them more code that a damaged pack could reach, so only PNG gets through.
    if (std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0 ||
        !ChunksFitInFile(data, size)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone decides how much the decoder allocates, so a tiny file could claim a
    // picture of gigabytes; such a claim is refused before decoding.
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 0 ||
        width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
        return std::nullopt;
    }
    std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4));
    if (!pixels || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels.get(), pixels.get() + image.ByteCount());
    return image;
}

std::optional<std::string> ImageCodec::EncodeOpaquePng(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != image.ByteCount()) {
        return std::nullopt;
    }
    // The game clears with a transparent colour; a viewer would show that as a checkerboard.
    std::vector<unsigned char> opaque = image.pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    std::string png;
    const int encoded = stbi_write_png_to_func(&AppendToString, &png, image.width, image.height, 4,
                                               opaque.data(), image.width * 4);
    if (encoded == 0) {
        return std::nullopt;
    }
    return png;
}

bool ImageCodec::WriteOpaquePng(const std::string& path, const RgbaImage& image, std::string& error,
                                bool replace) {
    // Refuse a place that cannot take the file before the costly encoding.
    if (!OutputFile::CheckWritable(path, {}, error)) {
        return false;
    }
    if (!replace) {
        struct stat existing {};
        if (::lstat(path.c_str(), &existing) == 0) {
            error = OutputFile::kAlreadyExists;
            return false;
        }
    }
    const std::optional<std::string> png = EncodeOpaquePng(image);
    if (!png) {
        error = "the picture could not be encoded";
        return false;
    }
    return replace ? OutputFile::Write(path, *png, error) : OutputFile::WriteNew(path, *png, error);
}
