#include "stable/race_class.h"

#include <string>

#include "stable/genome_code.h"

namespace {

using K = RaceKind;

// The rivals were chosen with the race model so that each class's fastest rival sits at a set
// distance above the fastest time its kind allows (kBestRaceTimes), in the time that decides
// the class: about 48 % for rank 1 (a fresh population's winner often beats it, a bred second
// generation mostly does), 28 % for rank 2 (a good third generation), 10 % for rank 3 and 3 %
// for the top class, just outside a gold medal's 2 %, so winning it takes a bug bred to the
// top of its racing genes. The other two rivals run about 3 % and 6 % slower than the fastest.
// Every rival finishes all three kinds of race, lives long enough for any race, and the bugs
// of one stable share its colours. tests/stable/race_class_test.cpp holds them to this.
constexpr RaceClass kClasses[] = {
    {K::Plain, 1, "Clover Patch", {"3VE797W7", "3VCJQZ3D", "3VEXZMEY"}},
    {K::Plain, 2, "Millbrook Stable", {"44K7WFQN", "44KJK3CN", "44MJFBEU"}},
    {K::Plain, 3, "Ashgrove Racers", {"3WMHZF54", "3WMM4WA9", "3WKR8M5G"}},
    {K::Plain, 4, "Quicksilver Court", {"3YP4GYKT", "3YP7HSDP", "3YP95ZAP"}},
    {K::Endurance, 1, "Long Meadow", {"43Q53PKC", "43P3K7QF", "43QAKJDY"}},
    {K::Endurance, 2, "Fernhill Stayers", {"456B8723", "456GJEZH", "456GDZE3"}},
    {K::Endurance, 3, "Highmoor Stable", {"3X7JAVRB", "3X6WXPSV", "3X6P6MRE"}},
    {K::Endurance, 4, "Evergreen Marathon", {"4478NHM4", "4479AE7R", "4478WMMM"}},
    {K::Stone, 1, "Pebble Lane", {"3YCQVGKR", "3YA9USNM", "3YCNDT9R"}},
    {K::Stone, 2, "Rockford Stable", {"42ET3PW8", "42JQUPVN", "42GGQ57R"}},
    {K::Stone, 3, "Boulder Ridge", {"3ZNM9VG8", "3ZKS642K", "3ZKWHJ73"}},
    {K::Stone, 4, "Granite Crown", {"42JR664R", "42JZTQA5", "42JFCCU4"}},
};

}  // namespace

namespace RaceClasses {

std::span<const RaceClass> All() {
    return kClasses;
}

const RaceClass* Find(RaceKind kind, int rank) {
    for (const RaceClass& raceClass : kClasses) {
        if (raceClass.kind == kind && raceClass.rank == rank) {
            return &raceClass;
        }
    }
    return nullptr;
}

bool Open(const RaceClass& raceClass, const std::array<int, kRaceKindCount>& won) {
    return raceClass.rank <= won[static_cast<std::size_t>(raceClass.kind)] + 1;
}

std::array<std::uint64_t, RaceClass::kRivals> RivalGenomes(const RaceClass& raceClass) {
    std::array<std::uint64_t, RaceClass::kRivals> genomes{};
    for (std::size_t i = 0; i < genomes.size(); ++i) {
        std::string reason;
        // The table's codes are checked by its test; a bad one would hatch the zero genome.
        GenomeCode::Parse(raceClass.codes[i], genomes[i], reason);
    }
    return genomes;
}

int RacesPerClass(RaceKind kind) {
    return kind == RaceKind::Endurance ? 3 : 1;
}

std::int32_t DecidingTime(const ExpectedTimes& times, RaceKind kind) {
    switch (kind) {
        case RaceKind::Plain:
            return times.plain;
        case RaceKind::Endurance:
            return times.endurance[2];
        case RaceKind::Stone:
            return times.stone;
    }
    return ExpectedTimes::kNever;
}

}  // namespace RaceClasses
