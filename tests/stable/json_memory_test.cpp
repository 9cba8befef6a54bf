// The reader's memory is bounded by the text's size, whatever the text's shape: this test's own
// operator new counts every byte the reader holds and its peak while it reads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/json_document.h"
#include "stable/population_file.h"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front, so a delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Take(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = heldBytes += size;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Give(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - kHeader;
    heldBytes -= *static_cast<std::size_t*>(block);
    std::free(block);
}

// The most bytes held at once while `read` runs, above what was held before.
template <typename Read>
std::size_t PeakOf(Read read) {
    const std::size_t before = heldBytes.load();
    peakBytes = before;
    read();
    return peakBytes.load() - before;
}

// Repeats `piece` inside `open` and `close` until the text holds about `bytes` bytes.
std::string Repeated(const std::string& open, const std::string& piece, const std::string& close,
                     std::size_t bytes) {
    std::string text = open;
    while (text.size() < bytes) {
        text += piece;
        text += ',';
    }
    text.back() = ' ';
    text += close;
    return text;
}

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "0";
    text.append(static_cast<std::size_t>(depth), '}');
    return text;
}

// What the bound allows a text of `size` bytes: seven times its size and 64 KiB.
std::size_t Bound(std::size_t size) {
    return 7 * size + (64u << 10);
}

}  // namespace

void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void operator delete(void* pointer) noexcept {
    Give(pointer);
}
void operator delete[](void* pointer) noexcept {
    Give(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Give(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Give(pointer);
}

// Every shape a hostile file could take, about 2 MB each: the document and the population
// reader stay within the bound whether they accept the text or refuse it.
TEST(JsonMemoryTest, ReadingAnyShapeStaysWithinSevenTimesTheText) {
    constexpr std::size_t kSize = 2u << 20;
    struct Shape {
        const char* what;
        std::string text;
    };
    const Shape shapes[] = {
        {"flat array of zeros", Repeated("[", "0", "]", kSize)},
        {"flat array of empty arrays", Repeated("[", "[]", "]", kSize)},
        {"flat array of small objects", Repeated("[", "{\"a\":0}", "]", kSize)},
        {"nested one-key objects", Repeated("[", Nested(63), "]", kSize)},
        {"one object of many keys",
         [] {
             std::string text = "{";
             for (int i = 0; text.size() < kSize; ++i) {
                 text += "\"" + std::to_string(i) + "\":0,";
             }
             text.back() = '}';
             return text;
         }()},
        {"escaped strings", Repeated("[", "\"\\n\\u00e9\"", "]", kSize)},
        {"one long string", "[\"" + std::string(kSize, 'x') + "\"]"},
        {"one long escaped string", "[\"" + Repeated("", "\\t", "", kSize) + "\"]"},
        {"one long number", "[1" + std::string(kSize, '0') + "]"},
        {"next id of endless digits",
         "{\"format\":\"zemabugs-population\",\"version\":1,\"nextId\":1" +
             std::string(kSize, '9') + ",\"records\":{},\"bugs\":[],\"lineage\":[]}"},
        {"lineage of small records",
         "{\"format\":\"zemabugs-population\",\"version\":1,\"nextId\":2,\"records\":{},"
         "\"bugs\":[],\"lineage\":" +
             Repeated("[", "{\"id\":1}", "]", kSize) + "}"},
        {"cut short", Repeated("[", "{\"a\":[0,0]}", "", kSize)},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const std::size_t size = shape.text.size();
        bool parsed = false;
        const std::size_t document = PeakOf([&] {
            JsonDocument read;
            std::string reason;
            parsed = JsonDocument::Parse(shape.text, read, reason);
        });
        EXPECT_LE(document, Bound(size)) << document << " bytes for " << size;
        const std::size_t population = PeakOf([&] {
            PopulationSnapshot snapshot;
            std::string reason;
            PopulationFile::Read(shape.text, snapshot, reason);
            EXPECT_LE(reason.size(), 3 * 200u) << reason.substr(0, 200);
        });
        EXPECT_LE(population, Bound(size)) << population << " bytes for " << size;
        // Counting the slot's bugs at start keeps nothing of the text.
        const std::size_t counting = PeakOf([&] {
            std::size_t bugs = 0;
            std::string reason;
            PopulationFile::CountBugs(shape.text, bugs, reason);
        });
        EXPECT_LE(counting, 1024u);
        std::printf("%-28s %8zu bytes: document %5.2f x, population reader %5.2f x%s\n", shape.what,
                    size, static_cast<double>(document) / static_cast<double>(size),
                    static_cast<double>(population) / static_cast<double>(size),
                    parsed ? "" : " (refused)");
    }
}

// A real file of 10,000 bugs reads within the same bound.
TEST(JsonMemoryTest, AFullPopulationReadsWithinTheBound) {
    PopulationSnapshot full;
    for (std::uint64_t id = 1; id <= PopulationFile::kMaxBugs; ++id) {
        SavedBug bug;
        bug.id = id;
        bug.name = "Bug-" + std::to_string(id);
        bug.genome = id * 7919 % (std::uint64_t{1} << 33);
        bug.life = 1.0f;
        full.bugs.push_back(bug);
    }
    full.nextId = PopulationFile::kMaxBugs + 1;
    const std::string text = PopulationFile::Write(full);
    PopulationSnapshot read;
    std::string reason;
    bool ok = false;
    const std::size_t peak = PeakOf([&] { ok = PopulationFile::Read(text, read, reason); });
    ASSERT_TRUE(ok) << reason;
    EXPECT_LE(peak, Bound(text.size()));
    std::printf("10,000 bugs: %zu bytes of text, %zu at the peak (%.2f x)\n", text.size(), peak,
                static_cast<double>(peak) / static_cast<double>(text.size()));
}
