// LibraryVersions: the versions of the libraries the game runs with, as loaded now rather than
// as built against, for --version and bug reports.
#pragma once

#include <string>

class LibraryVersions {
  public:
    // "SDL 2.26.5, libzip 1.9.2".
    static std::string Describe();
};
