// The one form under which the pack indexes its entries and a font names its textures: a name
// written by a person on any system finds its entry, and no name reaches outside its folder.
#include "core/relative_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct PathCase {
    const char* written;
    std::optional<std::string> normal;
};

TEST(NormalRelativePath, GivesTheIndexedFormOrNothing) {
    const PathCase cases[] = {
        {"font.png", "font.png"},
        {"graphics/font.png", "graphics/font.png"},
        // Either separator, doubled, leading or trailing.
        {"graphics\\font.png", "graphics/font.png"},
        {"\\graphics//fonts\\\\big.png/", "graphics/fonts/big.png"},
        {"/graphics/font.png", "graphics/font.png"},
        // "." parts go; a dot inside a part stays.
        {"./graphics/./font.png", "graphics/font.png"},
        {"graphics/.hidden/..png", "graphics/.hidden/..png"},
        {"...", "..."},
        // A ".." part anywhere leaves the folder: nothing, whatever follows or precedes it.
        {"..", std::nullopt},
        {"../outside.png", std::nullopt},
        {"..\\outside.png", std::nullopt},
        {"graphics/../../outside.png", std::nullopt},
        {"graphics/..", std::nullopt},
        // No part left.
        {"", std::nullopt},
        {"/", std::nullopt},
        {"./\\.", std::nullopt},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(NormalRelativePath(c.written), c.normal) << '"' << c.written << '"';
    }
}

}  // namespace
