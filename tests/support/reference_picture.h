// ReferencePicture: a frame the test just saved, held against a picture that was reviewed by eye
// and committed under tests/data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// How far a frame may stray from its reference and still pass.
struct PictureTolerance {
    // A pixel differs when one of its colour channels (alpha aside) is further off than this.
    int channel = 8;
    // How many differing pixels are still accepted.
    std::size_t pixels = 0;
};

// Compares the PNG at `actual` with the PNG at `reference`: the sizes must match and no more
// than `tolerance.pixels` pixels may differ. On a failure the frame is kept in the temporary
// folder as `keptName` and the message says where. With ZEMA_UPDATE_REFERENCE=1 the reference
// is rewritten from `actual` instead and the test is marked skipped, so that nobody mistakes a
// rewrite for a pass.
void ExpectLooksLikeReference(const std::filesystem::path& actual,
                              const std::filesystem::path& reference,
                              const PictureTolerance& tolerance, const std::string& keptName);
