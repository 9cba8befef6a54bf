/*
 * Packs a folder into an AES-encrypted ZIP archive with libzip. WritePack checks its arguments,
 * has ListFiles collect and sort the files, writes the archive under a partial name and renames it
 * over the output once it is complete. An empty list takes a separate route that writes the
 * archive bytes directly. Failures come back as a missing result with the reason in `error`.
 */
#include "tools/make_pack/pack_writer.h"

#include "engine/resource_pack.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every entry gets the same time stamp (1 January 1980, the earliest a ZIP entry can carry),
// so packing the same files again changes nothing but the encryption salts.
constexpr zip_uint16_t kDosTime = 0;
// A DOS date holds the years since 1980 from bit 9 up, the month from bit 5 and the day in the low
// bits, so this is 0 + 32 + 1 = 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

struct PackFile {
    std::string entryName;
    fs::path source;
};

bool IsHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return !name.empty() && name.front() == '.';
}

// Two error codes keep two kinds of failure apart: `ec` ends the walk and is reported, while
// `query` collects the failures of single checks, which merely leave a file out.
std::optional<std::vector<PackFile>> ListFiles(const fs::path& directory, const fs::path& skip,
                                               std::string& error) {
    std::vector<PackFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, ec);
    // The loop is written out because a range-based for would advance with the throwing operator.
    // A failed increment sets `ec`, which is tested before the iterator is used again.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // A file that vanished or a dangling link is simply not a file to pack.
        std::error_code query;
        if (IsHidden(entry.path())) {
            if (entry.is_directory(query)) {
                // Skipping the entry alone would not stop the walk from going into a hidden
                // folder, and files in it without a dot of their own would be packed.
                it.disable_recursion_pending();
            }
            continue;
        }
        // Folders are passed over here as entries, but the walk still descends into them.
        if (!entry.is_regular_file(query)) {
            continue;
        }
        // This compares the files themselves and not the spelling of their paths, so the old pack
        // is recognised even when output and directory are written differently.
        if (!skip.empty() && fs::equivalent(entry.path(), skip, query)) {
            continue;  // never pack an earlier copy of the pack itself
        }
        const std::uintmax_t size = entry.file_size(ec);
        if (ec) {
            break;
        }
        if (size > ResourcePack::kMaxEntrySize) {
            error = entry.path().string() + " is larger than a pack entry may be (64 MiB)";
            return std::nullopt;
        }
        // For the directory assets, the file assets/img/bug.png becomes img/bug.png, with forward
        // slashes on every platform.
        files.push_back(
            {entry.path().lexically_relative(directory).generic_string(), entry.path()});
    }
    if (ec) {
        error = "cannot list " + directory.string() + ": " + ec.message();
        return std::nullopt;
    }
    // The order of a directory walk is unspecified, so sorting by name is what makes the entry
    // order repeatable.
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.entryName < b.entryName; });
    return files;
}

// libzip writes nothing at all for an archive without entries; the game still wants a file
// it can open, so an empty folder gives the bare end-of-archive record.
bool WriteEmptyArchive(const fs::path& path) {
    // The four given bytes are the record's signature. The other 18 are zero-filled, which states
    // no entries, no directory and no comment.
    static const char kEndOfCentralDirectory[22] = {'P', 'K', 5, 6};
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(kEndOfCentralDirectory, sizeof kEndOfCentralDirectory);
    file.close();
    return static_cast<bool>(file);
}

// Once zip_open has succeeded, each way out must end the handle, either by a successful zip_close
// or by zip_discard.
bool WriteArchive(const fs::path& path, const std::vector<PackFile>& files,
                  const std::string& password, std::string& error) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        // A failed open leaves no archive to ask for a message, so the text is made from the
        // returned code.
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = "cannot create " + path.string() + ": " + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    for (const PackFile& file : files) {
        // Offset 0 and length -1 select the whole file.
        zip_source_t* source = zip_source_file(zip, file.source.c_str(), 0, -1);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(zip, file.entryName.c_str(), source, 0);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it
            // still belongs to this function and must be freed here.
            if (source != nullptr) {
                zip_source_free(source);
            }
            error = "cannot add " + file.source.string() + ": " + zip_strerror(zip);
            // The message is built before this call because the text from zip_strerror belongs to
            // the archive being discarded.
            zip_discard(zip);
            return false;
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (zip_file_set_encryption(zip, entry, ZIP_EM_AES_256, password.c_str()) != 0 ||
            zip_file_set_dostime(zip, entry, kDosTime, kDosDate, 0) != 0) {
            error = "cannot set up " + file.entryName + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
    }
    // The files are read, compressed and encrypted only now.
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so its error can still be read and it still
        // has to be discarded.
        error = "cannot write " + path.string() + ": " + zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace

bool IsValidPackPassword(std::string_view password) {
    return password.size() == 4 && std::all_of(password.begin(), password.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

std::optional<std::size_t> WritePack(const fs::path& output, const fs::path& directory,
                                     const std::string& password, std::string& error) {
    if (!IsValidPackPassword(password)) {
        error = "the pack password must be four characters from A-Z and 0-9";
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        error = directory.string() + " is not a folder";
        return std::nullopt;
    }
    if (output.empty() || fs::is_directory(output, ec)) {
        error = "the output " + output.string() + " must be a file name";
        return std::nullopt;
    }
    // The skip path is set only when the output already exists, since there is otherwise no
    // earlier pack to find in the folder.
    const fs::path skip = fs::exists(output, ec) ? output : fs::path();
    std::optional<std::vector<PackFile>> files = ListFiles(directory, skip, error);
    if (!files) {
        return std::nullopt;
    }

    fs::path partial = output;
    partial += ".partial";
    const bool written = files->empty() ? WriteEmptyArchive(partial)
                                        : WriteArchive(partial, *files, password, error);
    if (!written) {
        // WriteEmptyArchive has no way to give a reason, so its failure gets a general message
        // here, while one from WriteArchive is kept.
        if (error.empty()) {
            error = "cannot write " + partial.string();
        }
        fs::remove(partial, ec);
        return std::nullopt;
    }
    // The rename replaces an existing output in one step, and the partial file sits in the same
    // folder, so no copy between file systems is needed.
    fs::rename(partial, output, ec);
    if (ec) {
        error = "cannot move the pack into place at " + output.string() + ": " + ec.message();
        // `ec` is reused here, so the message above has to be built from it first.
        fs::remove(partial, ec);
        return std::nullopt;
    }
    return files->size();
}
