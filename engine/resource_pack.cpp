#include "engine/resource_pack.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/relative_path.h"

namespace {

std::string FoldCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Whether libzip can decrypt the entry at all. Asked before opening, because libzip 1.7 leaks
// the reader it has half built when an entry names an encryption it does not know.
bool EncryptionSupported(const zip_stat_t& st) {
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || st.encryption_method == ZIP_EM_NONE ||
           zip_encryption_method_supported(st.encryption_method, 0) != 0;
}

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

}  // namespace

struct ResourcePack::Archive {
    zip_t* zip = nullptr;
    std::string password;
    std::unordered_map<std::string, zip_uint64_t> exact;
    std::unordered_map<std::string, zip_uint64_t> folded;

    Archive() = default;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive() {
        if (zip != nullptr) {
            zip_discard(zip);
        }
    }

    const char* Password() const { return password.empty() ? nullptr : password.c_str(); }

    std::optional<zip_uint64_t> Find(std::string_view name) const {
        const std::optional<std::string> key = NormalRelativePath(name);
        if (!key) {
            return std::nullopt;
        }
        if (auto it = exact.find(*key); it != exact.end()) {
            return it->second;
        }
        if (auto it = folded.find(FoldCase(*key)); it != folded.end()) {
            return it->second;
        }
        return std::nullopt;
    }
};

ResourcePack::ResourcePack(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {}

ResourcePack::~ResourcePack() = default;

std::unique_ptr<ResourcePack> ResourcePack::Open(const std::string& path,
                                                 const std::string& password) {
    // An empty file is no pack, whatever a ZIP library might make of it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 ||
        ec) {
        return nullptr;
    }

    auto archive = std::make_unique<Archive>();
    int error = 0;
    archive->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive->zip == nullptr) {
        return nullptr;
    }
    archive->password = password;

    const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
    std::optional<zip_uint64_t> firstEncrypted;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive->zip, index, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
            continue;
        }
        const std::string_view stored(st.name);
        if (stored.empty() || stored.back() == '/') {
            continue;  // a folder entry holds no data
        }
        const std::optional<std::string> key = NormalRelativePath(stored);
        if (!key) {
            continue;
        }
        // The first entry under a name wins, as it does for an unpacking tool.
        archive->exact.emplace(*key, index);
        archive->folded.emplace(FoldCase(*key), index);
        if (!firstEncrypted && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
            st.encryption_method != ZIP_EM_NONE && EncryptionSupported(st)) {
            firstEncrypted = index;
        }
    }

    // Opening an encrypted entry checks the password against its verifier without reading the
    // data, so a wrong password is caught here rather than as a string of failed loads.
    if (firstEncrypted) {
        ZipFilePtr probe(
            zip_fopen_index_encrypted(archive->zip, *firstEncrypted, 0, archive->Password()));
        if (!probe) {
            const int code = zip_error_code_zip(zip_get_error(archive->zip));
            if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD) {
                return nullptr;
            }
        }
    }

    return std::unique_ptr<ResourcePack>(new ResourcePack(std::move(archive)));
}

bool ResourcePack::Read(std::string_view name, std::vector<unsigned char>& out) const {
    out.clear();
    const std::optional<zip_uint64_t> index = archive_->Find(name);
    if (!index) {
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_->zip, *index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        st.size > kMaxEntrySize || !EncryptionSupported(st)) {
        return false;
    }

    ZipFilePtr file(zip_fopen_index_encrypted(archive_->zip, *index, 0, archive_->Password()));
    if (!file) {
        return false;
    }
    std::vector<unsigned char> data(static_cast<std::size_t>(st.size));
    std::size_t total = 0;
    while (total < data.size()) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + total, data.size() - total);
        if (n <= 0) {
            return false;  // damaged, or shorter than its header says
        }
        total += static_cast<std::size_t>(n);
    }
    // Reading past the declared end must find nothing more; reaching the end is also what makes
    // libzip check the CRC or the authentication code of the entry.
    unsigned char extra = 0;
    if (zip_fread(file.get(), &extra, 1) != 0) {
        return false;
    }
    if (zip_fclose(file.release()) != 0) {
        return false;
    }
    out = std::move(data);
    return true;
}

std::size_t ResourcePack::EntryCount() const {
    return archive_->exact.size();
}

std::vector<std::string> ResourcePack::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(archive_->exact.size());
    for (const auto& entry : archive_->exact) {
        names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    return names;
}
