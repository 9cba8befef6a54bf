// HeadlessEngineTest: a fresh headless engine for each test, with its log in a temporary
// folder and frame and render functions that each test can set to any callable.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/hge.h"

// A folder of its own under the system's temporary folder, removed with its contents.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

class HeadlessEngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the game's start-up states, configures headless with the options and initiates.
    void Initiate(hgeRunOptions options = {});
    // The pixel at (x, y) of the frame drawn so far, as ARGB.
    std::uint32_t Pixel(int x, int y);
    // Writes a width x height PNG whose every pixel is the given RGBA colour.
    static void WritePng(const std::filesystem::path& path, int width, int height,
                         std::uint32_t rgba);

    static std::function<bool()> onFrame;
    static std::function<void()> onRender;

    ScratchFolder scratch;
    HGE* hge = nullptr;
    std::string oldLogFile;
    bool hadLogFile = false;

  private:
    static bool FrameTrampoline() { return onFrame ? onFrame() : false; }
    static bool RenderTrampoline() {
        if (onRender) {
            onRender();
        }
        return false;
    }
};
