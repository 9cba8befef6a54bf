// make_art: draws the game's images and writes them as PNG files.
//
//   make_art OUTPUT_DIR [--preview PREVIEW.png]
//
// OUTPUT_DIR receives kelvarn.png, cursor.png, bug.png and stone.png (the folder is made when
// missing). With --preview, a picture of all of them enlarged and tinted over the playfield's
// colour is written as well. The drawing is the same on every run.
#include <cstdio>
#include <string>

#include "tools/make_art/art_set.h"
#include "tools/make_art/preview.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: make_art OUTPUT_DIR [--preview PREVIEW.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outputDir;
    std::string previewPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "make_art: --preview needs a file name\n");
                return Usage();
            }
            previewPath = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "make_art: unknown option %s\n", arg.c_str());
            return Usage();
        } else if (outputDir.empty()) {
            outputDir = arg;
        } else {
            std::fprintf(stderr, "make_art: more than one output folder given\n");
            return Usage();
        }
    }
    if (outputDir.empty()) {
        return Usage();
    }

    const std::vector<ArtFile> art = MakeGameArt();
    std::string error;
    if (!WriteArt(art, outputDir, error)) {
        std::fprintf(stderr, "make_art: %s\n", error.c_str());
        return 1;
    }
    if (!previewPath.empty() && !WritePng(MakePreview(art), previewPath, error)) {
        std::fprintf(stderr, "make_art: %s\n", error.c_str());
        return 1;
    }
    for (const ArtFile& file : art) {
        std::printf("%s/%s (%d x %d)\n", outputDir.c_str(), file.name.c_str(), file.image.width,
                    file.image.height);
    }
    return 0;
}
