// NormalRelativePath: a relative path as the game writes it, or as an archive stores it, in the
// one form the pack and the fonts index: slash-separated, with no empty or "." parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Either separator splits the path. A ".." part could only mean "outside the folder", so such
// a path gives nothing, as does a path with no part left.
std::optional<std::string> NormalRelativePath(std::string_view path);
