// Fuzz target: the bitmap font reader. The input is a font description and, from its first PNG
// signature on, the image that the description's Bitmap line names ("font.png"). Both are
// served as files through the engine's resource loader, read into an hgeFont on a headless
// engine, then measured and printed with every alignment, every glyph drawn at the corner
// and half off the screen, all rasterised by the headless painter: a glyph box that made a huge
// quad would run into the fuzzer's memory limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

constexpr std::string_view kPngSignature = "\x89PNG";

HGE* engine = nullptr;

// Texts as the game prints them, plus bytes no font of ours has a glyph for.
constexpr const char* kSamples[] = {
    "Bugs 12",
    "ZemaBugs - kelvarn.example\nPress N\n\nGeneration: 3",
    "?\r\t\x01\x7f\x80\xff \"%",
    "",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The font's one log line would otherwise fill a log file on every run.
    setenv("ZEMABUGS_LOG_FILE", "", 1);
    const std::filesystem::path& folder = FuzzScratch::Folder();
    std::filesystem::create_directories(folder / "graphics");
    if (chdir(folder.c_str()) != 0) {
        std::abort();
    }
    engine = hgeCreate(HGE_VERSION);
    hgeRunOptions options;
    options.headless = true;
    engine->System_Configure(options);
    engine->System_SetState(HGE_STATE_SCREEN_WIDTH, 960);
    engine->System_SetState(HGE_STATE_SCREEN_HEIGHT, 960);
    engine->System_SetState(HGE_STATE_TEXTURE_FILTER, true);
    if (!engine->System_Initiate()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find(kPngSignature);
    if (split == std::string_view::npos) {
        split = size;
    }
    FuzzScratch::Write("graphics/font.fnt", data, split);
    FuzzScratch::Write("graphics/font.png", data + split, size - split);

    hgeFont font("graphics\\font.fnt");
    engine->Gfx_BeginScene();
    engine->Gfx_Clear(0);
    font.SetColor(0xFFFFFF00);
    for (const char* sample : kSamples) {
        (void)font.GetStringWidth(sample);
        for (int align = 0; align < 4; ++align) {
            font.Render(480.0f, 100.0f * static_cast<float>(align), align, sample);
        }
    }
    font.Printf(10.0f, 900.0f, TEXT_RIGHT, "Bugs %d %s %0.2f", 101, "zbugbug", 0.5);
    char every[256];
    for (int i = 1; i < 256; ++i) {
        every[i - 1] = static_cast<char>(i == '\n' ? ' ' : i);
    }
    every[255] = '\0';
    font.Render(0.0f, 0.0f, TEXT_LEFT, every);
    font.Render(-100.0f, 480.0f, TEXT_CENTRE, every);
    engine->Gfx_EndScene();
    return 0;
}
