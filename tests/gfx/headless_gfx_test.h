// HeadlessGfxTest: a test fixture owning a headless engine that records every drawing call,
// with a scratch folder (the working directory during the test) for descriptions and images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hge.h"

class HeadlessGfxTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file below the scratch folder, creating folders on the way.
    void WriteFile(const std::string& relativePath, std::string_view contents) const;
    // Writes an opaque PNG of the given size, each pixel a colour that tells where it lies.
    void WritePng(const std::string& relativePath, int width, int height) const;
    // Writes a PNG and loads it as a texture.
    HTEXTURE MakeTexture(const std::string& relativePath, int width, int height);

    // The quads drawn since the last call, in drawing order; clears the record.
    std::vector<hgeQuad> TakeQuads();
    // Everything the engine logged since the last call.
    std::string TakeLog();

    // Frame size of the headless engine; 0 keeps the engine's own default.
    int screenWidth_ = 0;
    int screenHeight_ = 0;

    HGE* hge_ = nullptr;
    std::vector<hgeDrawCall> calls_;
    std::filesystem::path scratch_;

  private:
    std::filesystem::path previousDirectory_;
    std::filesystem::path logFile_;
    std::size_t logRead_ = 0;
};
