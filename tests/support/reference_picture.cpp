/*
 * Holds a frame against its reference by loading both as four-channel pixels and counting those
 * whose colour strays too far. Files that cannot be read and sizes that differ end the comparison
 * before any pixel is touched, so the loop can use one index for both buffers. When a rewrite is
 * asked for, the frame is copied over the reference and nothing is compared.
 */
#include "tests/support/reference_picture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A picture read back from a PNG, four bytes a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    // Memory from stb_image must go back through its own free function.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

bool ReadPicture(const fs::path& path, Picture& out) {
    int channels = 0;
    out.rgba.reset(stbi_load(path.string().c_str(), &out.width, &out.height, &channels, 4));
    return out.rgba != nullptr;
}

bool RewriteAsked() {
    const char* update = std::getenv("ZEMA_UPDATE_REFERENCE");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

}  // namespace

void ExpectLooksLikeReference(const fs::path& actual, const fs::path& reference,
                              const PictureTolerance& tolerance, const std::string& keptName) {
    if (RewriteAsked()) {
        fs::create_directories(reference.parent_path());
        fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    Picture got;
    Picture want;
    ASSERT_TRUE(ReadPicture(actual, got)) << actual;
    ASSERT_TRUE(ReadPicture(reference, want)) << reference;
    ASSERT_EQ(got.width, want.width) << reference;
    ASSERT_EQ(got.height, want.height) << reference;

    const std::size_t pixels = static_cast<std::size_t>(got.width) * got.height;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels * 4; i += 4) {
        // The first channel past the tolerance settles the pixel, so it counts once.
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{got.rgba.get()[i + c]} - int{want.rgba.get()[i + c]}) >
                tolerance.channel) {
                ++differing;
                break;
            }
        }
    }
    if (differing > tolerance.pixels) {
        const fs::path kept = fs::temp_directory_path() / keptName;
        // A failed copy must not throw, or the failure below would go unreported.
        std::error_code ignored;
        fs::copy_file(actual, kept, fs::copy_options::overwrite_existing, ignored);
        ADD_FAILURE() << differing << " of " << pixels << " pixels differ from " << reference
                      << "; this run's frame is kept at " << kept;
    }
}
