#include "engine/image_codec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

void WriteToFile(void* context, void* data, int size) {
    if (size > 0) {
        std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<FILE*>(context));
    }
}

}  // namespace

std::optional<RgbaImage> ImageCodec::Decode(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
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

bool ImageCodec::WriteOpaquePng(const std::string& path, const RgbaImage& image) {
    if (path.empty() || image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != image.ByteCount()) {
        return false;
    }
    std::error_code probe;
    if (std::filesystem::is_directory(path, probe)) {
        return false;
    }
    // The game clears with a transparent colour; a viewer would show that as a checkerboard.
    std::vector<unsigned char> opaque = image.pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    const std::string temporary = path + ".part" + std::to_string(static_cast<long>(getpid()));
    // Open first: an unwritable place should fail before the costly encoding.
    std::unique_ptr<FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        return false;
    }
    const int encoded = stbi_write_png_to_func(&WriteToFile, file.get(), image.width, image.height,
                                               4, opaque.data(), image.width * 4);
    const bool written = encoded != 0 && std::ferror(file.get()) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
