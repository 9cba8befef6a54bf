// Pixman picks processor-specific code at start (SSE2, SSSE3, ...). A busy frame must come out
// the same whichever code drew it, or screenshots and references would depend on the machine.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays the script headless with 300 bugs and saves the last frame as `shot`.
int PlayAndShoot(const fs::path& folder, const std::string& shot, const std::string& environment) {
    const std::string command =
        "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ZEMABUGS_PAINTER" +
        " XDG_STATE_HOME='" + (folder / "state").string() + "' " + environment + " '" +
        std::string(ZEMABUGS_BINARY) + "' --headless --seed 4 --bugs 300 --frames 90" +
        " --input script.txt --screenshot " + shot + " >/dev/null 2>'" +
        (folder / (shot + ".err")).string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PixmanCodePaths, ABusyFrameIsTheSameWithAndWithoutProcessorSpecificCode) {
    const fs::path folder =
        fs::temp_directory_path() / ("zema_pixman_paths_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Labels on, a race under way, the pointer over the crowd: sprites of every size and tint,
    // glyphs, bars and circles.
    std::ofstream(folder / "script.txt") << "2 key N down\n3 key N up\n22 key L down\n"
                                            "23 key L up\n40 key R down\n41 key R up\n"
                                            "60 mouse 480 600\n";
    ASSERT_EQ(PlayAndShoot(folder, "default.png", ""), 0) << ReadAll(folder / "default.png.err");
    ASSERT_EQ(PlayAndShoot(folder, "plain.png", "PIXMAN_DISABLE='sse2 ssse3 mmx fast'"), 0)
        << ReadAll(folder / "plain.png.err");

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* fast =
        stbi_load((folder / "default.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(fast, nullptr);
    int plainWidth = 0;
    int plainHeight = 0;
    unsigned char* plain =
        stbi_load((folder / "plain.png").c_str(), &plainWidth, &plainHeight, &channels, 4);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(width, plainWidth);
    ASSERT_EQ(height, plainHeight);
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::size_t differing = 0;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < bytes; i += 4) {
        differing += std::equal(fast + i, fast + i + 4, plain + i) ? 0 : 1;
        colours.insert((std::uint32_t{fast[i]} << 16) | (std::uint32_t{fast[i + 1]} << 8) |
                       fast[i + 2]);
    }
    stbi_image_free(fast);
    stbi_image_free(plain);
    EXPECT_EQ(differing, 0u);
    // A frame busy enough to take many of pixman's ways: hundreds of tints and their edges.
    EXPECT_GT(colours.size(), 1000u);
    fs::remove_all(folder);
}
