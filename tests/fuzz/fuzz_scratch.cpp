/*
 * Gives the process one folder named after its process id and writes whole files into it. The
 * folder is made by the first call of Folder and lives in a function's static object, whose
 * destructor removes it.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Owns the folder; a static, so the folder goes when libFuzzer ends the process normally.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("zema_fuzz_" + std::to_string(static_cast<long>(getpid())));
        // An earlier process with the same id may have left files here.
        fs::remove_all(path_, ec);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy's destructor would remove the folder while the other object still names it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

const fs::path& FuzzScratch::Folder() {
    static const ScratchFolder folder;
    return folder.Path();
}

void FuzzScratch::Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();  // a harness that cannot write its input would fuzz nothing
    }
    // For size 0 the "wb" open has already left an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fclose(file);
}
