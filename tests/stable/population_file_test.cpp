// The population file: what is written reads back equal, and a file that is anything else is
// refused whole with its reason.
#include "stable/population_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "stable/genome_code.h"
#include "stable/population_stats.h"

namespace {

constexpr std::uint64_t kAllOnes = GenomeCode::kGenomeLimit - 1;

// Two hatched bugs, their child with records, and a dead grandparent still remembered.
PopulationSnapshot SmallPopulation() {
    // The refusal cases below search the written text of this population for exact pieces, so
    // changing a value here means changing the cases that name it. The order matters too: a, b and
    // c are "bug 1" to "bug 3" in the reasons, and g is "lineage record 1".
    PopulationSnapshot s;
    SavedBug a;
    a.id = 4;
    a.name = "Tavo";
    a.genome = 0;  // life trait 5000, stamina trait 1
    a.x = 100.0f;
    a.y = 859.0f;
    // Life and stamina sit exactly at what the genes allow, which must be accepted. The case with
    // life 5000.001 is refused: floats near 5000 lie about 0.0005 apart, so the excess is not
    // rounded away.
    a.life = 5000.0f;
    a.stamina = 1.0f;
    // The phase runs from 0 up to but not including 8: 7.99 is read, and the case that turns it
    // into 8 is refused.
    a.walkPhase = 7.99f;
    a.lineage.birthFrame = 301;
    SavedBug b;
    b.id = 5;
    b.name = "Mirek-2";
    b.genome = kAllOnes;
    // Positions are not held to the world's edges, so a negative one must read back; a position is
    // refused only when it is not a finite number.
    b.x = -0.1f;  // dragged off the edge
    b.y = 1.0e-7f;
    b.life = 314999.97f;
    b.stamina = 0.0f;
    b.generation = 3;
    // The order is hatched, parents, birth frame, cut, mutated bit. Parents 2 and 1 are neither
    // among the bugs nor among the ancestors, so a parent id without a record is allowed. The cut
    // of 33 is the highest accepted, and no mutation is written as null, which differs from bit 0.
    b.lineage = {false, std::array<std::uint64_t, 2>{2, 1}, 90, 33, std::nullopt};
    // The first two numbers are races and wins, and wins may not pass races: with 7 races, 8 wins
    // are refused. The best time is the same 12.34 as in the plain record, but the keys "bestTime"
    // and "time" keep the two pieces apart in a search.
    b.records = {7, 2, 5, 12.34, 1};
    SavedBug c;
    // The highest id in the population. Ids run from 1 to 4294967294, so both 0 and the largest
    // 32-bit value are refused in its place.
    c.id = 9;
    // The quotes inside the name must be escaped by the writer and restored by the reader.
    c.name = "Ilsa \"the quick\"";
    c.genome = 0x155555555ull;
    // The cases replace this with 1e39, which a double can hold but which passes a float's largest
    // value of about 3.4e38, so it is refused as not finite.
    c.x = 480.5f;
    c.y = 380.25f;
    c.life = 0.5f;
    c.stamina = 3.75f;
    c.walkPhase = 0.0f;
    c.generation = 4;
    // The birth frame does not fit in 32 bits, so a narrower type on the way would change it. Cut
    // 0 and mutated bit 32 are the ends of their ranges. Both parent ids must be below the bug's
    // own id 9, because a higher id means a younger bug, and they must differ from each other.
    c.lineage = {false, std::array<std::uint64_t, 2>{4, 5}, 12345678901LL, 0, 32};
    // A bug that has no best time holds nullopt, which has to come back as such and not as zero.
    c.records = {3, 0, 1, std::nullopt, 3};
    s.bugs = {a, b, c};
    SavedAncestor g;
    g.id = 3;
    g.name = "Oona";
    g.genome = 0x0AAAAAAAAull;
    g.generation = 2;
    // Mutated bit 0 is a real mutation and must not be confused with none.
    g.lineage = {false, std::array<std::uint64_t, 2>{1, 2}, 40, 17, 0};
    s.ancestors = {g};
    // The name Mirek-2 stands both here and in bug 2. That is why the case with a duplicate id
    // searches for a piece that runs on to "code", which follows the name in the bug.
    s.plainRecord = SavedBestRace{12.34, 5, "Mirek-2", 3};
    // As a double the sum is 0.30000000000000004, so it comes back equal only if enough digits are
    // written; 0.3 would be another number.
    s.stoneRecord = SavedBestRace{0.1 + 0.2, 2, "Oona", 2};
    // Must lie above each bug's id. The highest is 9, so 10 is the lowest value accepted and the
    // case with 9 is refused.
    s.nextId = 10;
    return s;
}

TEST(PopulationFileTest, WrittenPopulationReadsBackEqual) {
    // The second population is empty, so the lists and optional parts are also read back with
    // nothing in them.
    for (const PopulationSnapshot& original : {SmallPopulation(), PopulationSnapshot{}}) {
        const std::string text = PopulationFile::Write(original);
        PopulationSnapshot read;
        // A stale value in the target: if Read left nextId alone, the comparison with the original
        // would fail.
        read.nextId = 77;
        std::string reason;
        ASSERT_TRUE(PopulationFile::Read(text, read, reason)) << reason << "\n" << text;
        EXPECT_EQ(read, original);
        // Writing the result again must give the same text, which also covers differences the
        // comparison of values cannot see, such as a zero that lost its sign.
        EXPECT_EQ(PopulationFile::Write(read), text);
    }
}

TEST(PopulationFileTest, FileNamesItsFormatAndVersionAndGivesEachGenomeTwice) {
    const std::string text = PopulationFile::Write(SmallPopulation());
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the piece. The format and version have to come first.
    EXPECT_EQ(text.rfind("{\"format\":\"zemabugs-population\",\"version\":2,", 0), 0u) << text;
    // With all bits set each gene shows its highest value, and these add up to the genome's 33
    // bits: 5, 4, 5, 4, 4, three colours of 2, and 5. The writer gives the genes beside the code,
    // and the reader refuses a file where the two disagree.
    EXPECT_NE(text.find("\"code\":\"" + GenomeCode::FromBits(kAllOnes) +
                        "\",\"genes\":{\"power\":31,\"mass\":15,\"stamina\":31,"
                        "\"regeneration\":15,\"speed\":15,\"red\":3,\"green\":3,\"blue\":3,"
                        "\"life\":31}"),
              std::string::npos)
        << text;
}

// The fixture with a name the player chose and the statistics' history: two samples (the
// first of two merged samplings) and a race of each of two kinds.
PopulationSnapshot WithHistory() {
    PopulationSnapshot s = SmallPopulation();
    s.bugs[0].customName = true;
    s.bugs[0].name = "Blaze 2";
    SavedHistory history;
    // No sample may lie after this frame. The last one is at 4950, so the case that lowers this to
    // 4000 is refused.
    history.frame = 5000;
    history.samplings = 7;
    history.racesRun = 3;
    PopulationSample first;
    first.firstFrame = 50;
    first.lastFrame = 100;
    // The mean frame has to lie within the sample's span: 75 is midway between 50 and 100, and 101
    // is refused.
    first.frame = 75.0;
    first.samplings = 2;
    first.bugs = 4.5;
    first.maxGeneration = 2;
    // Each trait is a mean followed by a maximum. The first is written as "acceleration", with its
    // mean as 0.30000000000000004.
    first.traits[0] = {0.1 + 0.2, 0.5};
    PopulationSample second = first;
    // One sampling covers a single frame, so first, last and mean are all 4950. The sample must
    // also come after the one before it, which ended at 100.
    second.firstFrame = second.lastFrame = 4950;
    second.frame = 4950.0;
    second.samplings = 1;
    second.bugs = 3.0;
    // Differs from the copied values so that the first sample's "acceleration" piece occurs once
    // in the text, as ReplacedIn requires.
    second.traits[0] = {0.25, 0.5};
    // The last trait is written as "life_span". Its pair [6300,6300] gives the cases a piece to
    // replace, for one with 1e999, which no double can hold.
    second.traits[kStatTraitCount - 1] = {6300.0, 6300.0};
    history.samples = {first, second};
    // Races are kept in the order they ended. Moving the second from 4990 to 200 puts it before
    // 255 and is refused.
    history.races = {{255, RaceKind::Plain, 4.08}, {4990, RaceKind::Stone, 12.5}};
    s.history = history;
    return s;
}

// A fixture's text with one piece replaced; the text holds the piece exactly once.
std::string ReplacedIn(const PopulationSnapshot& fixture, const std::string& from,
                       const std::string& to) {
    std::string text = PopulationFile::Write(fixture);
    const std::size_t at = text.find(from);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // If the piece was not found, at + 1 wraps round to 0 and the search finds nothing again, so
    // only the check above reports it.
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from << " is not unique";
    // A missing piece returns the text unchanged, since replacing at npos would throw. The refusal
    // test then fails as well, because an unchanged fixture is a good file.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Replaced(const std::string& from, const std::string& to) {
    return ReplacedIn(SmallPopulation(), from, to);
}

std::string HistoryReplaced(const std::string& from, const std::string& to) {
    return ReplacedIn(WithHistory(), from, to);
}

// The history with more samples than the statistics ever keep.
std::string TooManySamples() {
    PopulationSnapshot many = WithHistory();
    many.history->samples.clear();
    // Runs up to and including the limit, so it makes exactly one sample too many. The frames rise
    // by one and stay below the history's frame of 5000, so neither the order nor the end of the
    // history is what is wrong.
    for (std::size_t i = 0; i <= PopulationStats::kMaxSamples; ++i) {
        PopulationSample sample;
        sample.firstFrame = sample.lastFrame = static_cast<long long>(i);
        sample.frame = static_cast<double>(i);
        many.history->samples.push_back(sample);
    }
    return PopulationFile::Write(many);
}

// Copies one hatched bug, which has no parents, so renumbering it breaks no lineage rule. Ids run
// from 1 to count and nextId is count + 1, the lowest value allowed; a count of 0 gives an empty
// population.
std::string ManyBugs(std::size_t count) {
    PopulationSnapshot s;
    SavedBug bug = SmallPopulation().bugs[0];
    for (std::size_t i = 0; i < count; ++i) {
        bug.id = i + 1;
        s.bugs.push_back(bug);
    }
    s.nextId = count + 1;
    return PopulationFile::Write(s);
}

TEST(PopulationFileTest, BadFilesAreRefusedWholeWithTheirReason) {
    const std::string good = PopulationFile::Write(SmallPopulation());
    // The key and its opening quotes take eight characters, so the code starts at index 8. The
    // mistyped case swaps indexes 9 and 10, the code's second and third characters: each character
    // is still one that codes use, and the code must be refused all the same.
    const std::string tCode = "\"code\":\"" + GenomeCode::FromBits(0x155555555ull) + "\"";
    // The reason is a fragment of the message. Most cases name the bug, field and bounds, so they
    // also pin where the reader says the fault lies.
    struct Case {
        std::string name;
        std::string text;
        std::string reason;
    };
    // Each replaced text breaks one rule of a good file, so the reason shows which check fired.
    // Some pieces run past the value they change to stay unique: "stamina":0 stands among the
    // genes as well, so that piece goes on to "walk". The two cases that open an object in place
    // of a list leave the brackets unbalanced, so they expect only the general refusal.
    const Case cases[] = {
        {"empty", "",
         "not a population file: the text ends too soon (a value is missing): cut short?"},
        {"truncated", good.substr(0, good.size() / 2), "cut short?"},
        {"not JSON", "Tavo 4 100 859", "not a population file: not JSON: unexpected character"},
        {"a list", "[]", "not a Zema Bugs population file"},
        {"another format", Replaced("zemabugs-population", "zemabugs-stats"),
         "not a Zema Bugs population file"},
        {"newer version", Replaced("\"version\":2", "\"version\":3"),
         "made by a newer version of the game (file version 3, this game reads 2)"},
        {"version as text", Replaced("\"version\":2", "\"version\":\"2\""),
         "\"version\" is not a whole number"},
        {"version 0", Replaced("\"version\":2", "\"version\":0"), "\"version\" is 0, outside 1"},
        {"no bugs list", Replaced("\"bugs\":", "\"bogs\":"), "\"bugs\" is missing"},
        {"gene out of range", Replaced("\"power\":31", "\"power\":32"),
         "bug 2: \"power\" is 32, outside 0 to 31"},
        {"negative gene", Replaced("\"life\":31}", "\"life\":-1}"),
         "bug 2: \"life\" is -1, outside 0 to 31"},
        {"fractional gene", Replaced("\"life\":31}", "\"life\":30.5}"),
         "bug 2: \"life\" is not a whole number"},
        {"code and genes disagree", Replaced("\"life\":31}", "\"life\":30}"),
         "bug 2: its \"code\" and its \"genes\" disagree"},
        {"mistyped code",
         Replaced(tCode, tCode.substr(0, 9) + tCode.substr(10, 1) + tCode[9] + tCode.substr(11)),
         "bug 3: \"code\" is not a genome code"},
        {"position not a number", Replaced("\"x\":480.5", "\"x\":null"),
         "bug 3: \"x\" is not a finite number"},
        {"position beyond a float", Replaced("\"x\":480.5", "\"x\":1e39"),
         "bug 3: \"x\" is not a finite number"},
        {"position as text", Replaced("\"y\":380.25", "\"y\":\"380\""),
         "bug 3: \"y\" is not a finite number"},
        {"life above its genes", Replaced("\"life\":5000,", "\"life\":5000.001,"),
         "bug 1: \"life\" is outside what its genes allow"},
        {"no life left", Replaced("\"life\":0.5", "\"life\":0"),
         "bug 3: \"life\" is outside what its genes allow"},
        {"stamina below none", Replaced("\"stamina\":0,\"walk", "\"stamina\":-0.5,\"walk"),
         "bug 2: \"stamina\" is outside what its genes allow"},
        {"walk phase", Replaced("\"walkPhase\":7.99", "\"walkPhase\":8"),
         "bug 1: \"walkPhase\" is outside 0 to 8"},
        {"generation 0", Replaced("\"generation\":4,", "\"generation\":0,"),
         "bug 3: \"generation\" is 0, outside 1 to 2147483647"},
        {"duplicate id",
         Replaced("\"id\":5,\"name\":\"Mirek-2\",\"code", "\"id\":4,\"name\":\"Mirek-2\",\"code"),
         "bug 1 and bug 2 share the id 4"},
        {"ancestor shares an id",
         Replaced("\"id\":3,\"name\":\"Oona\",\"code", "\"id\":5,\"name\":\"Oona\",\"code"),
         "bug 2 and lineage record 1 share the id 5"},
        {"id at next id", Replaced("\"nextId\":10", "\"nextId\":9"),
         "bug 3: its id 9 is not below \"nextId\""},
        {"id 0", Replaced("\"id\":9,", "\"id\":0,"), "bug 3: \"id\" is 0, outside 1"},
        {"id beyond the stable", Replaced("\"id\":9,", "\"id\":4294967295,"),
         "bug 3: \"id\" is 4294967295, outside 1 to 4294967294"},
        {"bred without parents", Replaced("\"parents\":[4,5]", "\"parents\":null"),
         "bug 3: a bred bug without parents"},
        {"name with control character", Replaced("\"Tavo\"", "\"Ta\\u001bvo\""),
         "bug 1: \"name\" holds a control character"},
        {"empty name", Replaced("\"Tavo\"", "\"\""),
         "bug 1: \"name\" is not a name of 1 to 64 bytes"},
        {"missing stamina", Replaced("\"stamina\":3.75,", ""), "bug 3: \"stamina\" is missing"},
        {"repeated key", Replaced("\"stamina\":3.75,", "\"stamina\":3.75,\"stamina\":1,"),
         "a key appears twice in one object"},
        {"own parent", Replaced("\"parents\":[4,5]", "\"parents\":[9,5]"),
         "bug 3: it is its own parent"},
        {"one parent", Replaced("\"parents\":[4,5]", "\"parents\":[4]"),
         "bug 3: \"parents\" is not null or two ids"},
        {"hatched with parents",
         Replaced("\"hatched\":false,\"parents\":[4,5]", "\"hatched\":true,\"parents\":[4,5]"),
         "bug 3: a hatched bug with parents, a cut or a mutation"},
        {"cut beyond the genome", Replaced("\"cut\":17", "\"cut\":34"),
         "lineage record 1: \"cut\" is 34, outside 0 to 33"},
        {"negative cut", Replaced("\"cut\":33", "\"cut\":-1"),
         "bug 2: \"cut\" is -1, outside 0 to 33"},
        {"fractional cut", Replaced("\"cut\":17", "\"cut\":16.5"),
         "lineage record 1: \"cut\" is not a whole number"},
        {"mutated bit beyond the genome", Replaced("\"mutatedBit\":32", "\"mutatedBit\":33"),
         "bug 3: \"mutatedBit\" is 33, outside 0 to 32"},
        {"mutated bit as text", Replaced("\"mutatedBit\":32", "\"mutatedBit\":\"32\""),
         "bug 3: \"mutatedBit\" is not a whole number"},
        {"hatched with a cut",
         Replaced("\"parents\":null,\"birthFrame\":301,\"cut\":null",
                  "\"parents\":null,\"birthFrame\":301,\"cut\":4"),
         "bug 1: a hatched bug with parents, a cut or a mutation"},
        {"parent younger than its child", Replaced("\"parents\":[4,5]", "\"parents\":[4,10]"),
         "bug 3: its parent 10 is younger than itself"},
        {"both parents one bug", Replaced("\"parents\":[4,5]", "\"parents\":[5,5]"),
         "bug 3: its two parents are one bug"},
        {"parent id 0", Replaced("\"parents\":[1,2]", "\"parents\":[0,2]"),
         "lineage record 1: \"parents\" is 0, outside 1"},
        {"birth frame negative", Replaced("\"birthFrame\":90", "\"birthFrame\":-90"),
         "bug 2: \"birthFrame\" is -90, outside 0"},
        {"more wins than races", Replaced("\"races\":7,\"wins\":2", "\"races\":7,\"wins\":8"),
         "bug 2: \"wins\" is 8, outside 0 to 7"},
        {"record time not a number", Replaced("\"time\":12.34", "\"time\":\"fast\""),
         "record of the plain race: \"time\" is not a finite number"},
        {"bugs not a list", Replaced("\"bugs\":[", "\"bugs\":{\"x\":[") + "",
         "not a population file"},
        {"more than 10,000 bugs", ManyBugs(PopulationFile::kMaxBugs + 1), "more than 10,000 bugs"},
        {"negative best time", Replaced("\"bestTime\":12.34", "\"bestTime\":-12.34"),
         "bug 2: \"bestTime\" is negative"},
        {"negative record time", Replaced("\"time\":12.34", "\"time\":-1"),
         "record of the plain race: \"time\" is negative"},
        {"record not an object", Replaced("\"endurance\":null", "\"endurance\":5"),
         "record of the endurance race: it is not an object"},
        {"record missing", Replaced("\"endurance\":null,", ""),
         "record of the endurance race: \"endurance\" is missing"},
        // The statistics' history, read as the records are: null or an object of two lists.
        {"history a number", Replaced("\"history\":null", "\"history\":5"),
         "history: it is not an object"},
        {"first frame after the last",
         HistoryReplaced("\"firstFrame\":4950", "\"firstFrame\":4960"),
         "history, sample 2: \"lastFrame\" is 4950, outside 4960"},
        {"a sample before the one before it",
         HistoryReplaced("\"frame\":4950,\"firstFrame\":4950,\"lastFrame\":4950",
                         "\"frame\":80,\"firstFrame\":80,\"lastFrame\":80"),
         "history, sample 2: it does not come after the sample before it"},
        {"a sample after the save", HistoryReplaced("\"frame\":5000", "\"frame\":4000"),
         "it lies after the history's \"frame\""},
        {"mean frame outside its span", HistoryReplaced("\"frame\":75,", "\"frame\":101,"),
         "history, sample 1: \"frame\" lies outside its first and last frame"},
        {"no samplings", HistoryReplaced("\"samplings\":2,", "\"samplings\":0,"),
         "history, sample 1: \"samplings\" is 0, outside 1"},
        {"negative bugs", HistoryReplaced("\"bugs\":4.5", "\"bugs\":-4.5"),
         "history, sample 1: \"bugs\" is outside 0 to 10000"},
        {"a trait without its maximum",
         HistoryReplaced("\"acceleration\":[0.30000000000000004,0.5]",
                         "\"acceleration\":[0.30000000000000004]"),
         "\"acceleration\" is not a mean and a maximum"},
        {"a trait beyond a double", HistoryReplaced("[6300,6300]", "[6300,1e999]"),
         "\"life_span\" is not a finite number"},
        {"an unknown race", HistoryReplaced("\"kind\":\"stone\"", "\"kind\":\"sprint\""),
         "history, race 2: \"kind\" is not plain, endurance or stone"},
        {"a negative race time", HistoryReplaced("\"seconds\":12.5", "\"seconds\":-12.5"),
         "history, race 2: \"seconds\" is negative"},
        {"races out of order", HistoryReplaced("\"endFrame\":4990", "\"endFrame\":200"),
         "history, race 2: it ended before the race before it"},
        {"samples not a list", HistoryReplaced("\"samples\":[", "\"samples\":{\"a\":["),
         "not a population file"},
        {"chosen name not true or false",
         HistoryReplaced("\"customName\":true", "\"customName\":1"),
         "bug 1: \"customName\" is not true or false"},
        {"more samples than the statistics keep", TooManySamples(),
         "more than 2,000 samples or races"},
    };
    for (const Case& c : cases) {
        PopulationSnapshot snapshot = SmallPopulation();
        // Most of the bad texts come from this same population, so a Read that stored part of one
        // could leave an equal snapshot. This value is in none of the texts, which write 10 in its
        // place, so a nextId copied before the refusal shows up below.
        snapshot.nextId = 12345;
        const PopulationSnapshot before = snapshot;
        std::string reason;
        EXPECT_FALSE(PopulationFile::Read(c.text, snapshot, reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos)
            << c.name << ": the reason is \"" << reason << "\"";
        EXPECT_EQ(snapshot, before) << c.name << " changed the population";
    }
}

// The partner of the refusal with one bug more: the limit itself is still accepted.
TEST(PopulationFileTest, TenThousandBugsAreAllowed) {
    PopulationSnapshot read;
    std::string reason;
    EXPECT_TRUE(PopulationFile::Read(ManyBugs(PopulationFile::kMaxBugs), read, reason)) << reason;
    EXPECT_EQ(read.bugs.size(), PopulationFile::kMaxBugs);
}

// Odd floats that the world can hold come back bit for bit.
TEST(PopulationFileTest, FloatsComeBackBitForBit) {
    PopulationSnapshot s = SmallPopulation();
    // The smallest and largest positive floats, negative zero, a fraction with no exact decimal
    // and the float just below 480. The last literal is 2^24 + 1, which a float cannot hold, so it
    // is already 16777216 when the test starts.
    const float values[] = {std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -0.0f,
                            1.0f / 3.0f,
                            std::nextafter(480.0f, 0.0f),
                            16777217.0f};
    for (float v : values) {
        s.bugs[0].x = v;
        // The opposite sign in y sends each value through with both signs, and gives plain zero
        // beside negative zero.
        s.bugs[0].y = -v;
        PopulationSnapshot read;
        std::string reason;
        ASSERT_TRUE(PopulationFile::Read(PopulationFile::Write(s), read, reason)) << reason;
        // Negative zero equals zero in a comparison, so only the sign bit shows whether the minus
        // was kept.
        EXPECT_EQ(std::signbit(read.bugs[0].x), std::signbit(v));
        EXPECT_EQ(read.bugs[0].x, v);
        EXPECT_EQ(read.bugs[0].y, -v);
    }
}

}  // namespace

// The start counts the slot's bugs in one pass that keeps nothing; it agrees with Read on every
// file this game writes and refuses what is not a population of this format.
TEST(PopulationFileTest, CountsBugsWithoutReadingTheFileWhole) {
    // The number of bugs is compared only when counted is true; in a refused row the 0 just fills
    // the place.
    struct Case {
        const char* what;
        std::string text;
        bool counted;
        std::size_t bugs;
    };
    const std::string small = PopulationFile::Write(SmallPopulation());
    // Only the outermost "bugs" list counts. With the members in another order the list comes
    // before the format, the inner "bugs" of "lineage" is ignored, and two empty objects count as
    // 2 although neither could be read as a bug. Syntax is still checked to the end, so a trailing
    // comma or a text cut short is refused.
    const Case cases[] = {
        {"a written file", small, true, 3},
        {"no bugs", ManyBugs(0), true, 0},
        {"the most bugs", ManyBugs(PopulationFile::kMaxBugs), true, PopulationFile::kMaxBugs},
        {"one bug too many", ManyBugs(PopulationFile::kMaxBugs + 1), false, 0},
        {"members in another order",
         "{\"bugs\":[{},{}],\"lineage\":{\"bugs\":[1]},\"format\":\"zemabugs-population\"}", true,
         2},
        {"cut short", small.substr(0, small.size() / 2), false, 0},
        {"another format", "{\"format\":\"other\",\"bugs\":[]}", false, 0},
        {"bugs not a list", "{\"format\":\"zemabugs-population\",\"bugs\":{}}", false, 0},
        {"bugs only deeper down", "{\"format\":\"zemabugs-population\",\"x\":{\"bugs\":[1]}}",
         false, 0},
        {"not JSON", "{\"format\":\"zemabugs-population\",\"bugs\":[1,]}", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a count that was never set is noticed.
        std::size_t bugs = 99;
        std::string reason;
        EXPECT_EQ(PopulationFile::CountBugs(c.text, bugs, reason), c.counted) << c.what;
        if (c.counted) {
            EXPECT_EQ(bugs, c.bugs) << c.what;
        } else {
            EXPECT_FALSE(reason.empty()) << c.what;
        }
    }
}

TEST(PopulationFileHistory, HistoryAndChosenNamesReadBackEqual) {
    const PopulationSnapshot original = WithHistory();
    const std::string text = PopulationFile::Write(original);
    PopulationSnapshot read;
    std::string reason;
    ASSERT_TRUE(PopulationFile::Read(text, read, reason)) << reason << "\n" << text;
    EXPECT_EQ(read, original);
    // Stops the test here if there is no history, because the next line reaches into it.
    ASSERT_TRUE(read.history.has_value());
    // An exact comparison on purpose: a tolerance would hide digits lost in the file.
    EXPECT_EQ(read.history->samples[0].traits[0].mean, 0.1 + 0.2);
    EXPECT_TRUE(read.bugs[0].customName);
    EXPECT_FALSE(read.bugs[1].customName);
    EXPECT_EQ(PopulationFile::Write(read), text);
}

// A file of the first version has neither the history nor the chosen names: it loads, with no
// history and every name the game's own.
TEST(PopulationFileHistory, AFileOfTheFirstVersionStillLoads) {
    // The old file is made from the new text by cutting out what the second version added, so it
    // follows the writer's layout.
    std::string text = PopulationFile::Write(SmallPopulation());
    // Removes every copy of the piece, since "customName" is written once for each bug. Each round
    // shortens the text, which ends the loop; an empty piece would never end it.
    const auto cut = [&text](const std::string& piece) {
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece)) {
            text.erase(at, piece.size());
        }
    };
    // This piece takes the comma after it and the next takes the comma before it, so what remains
    // is still well-formed JSON.
    cut("\"history\":null,");
    cut(",\"customName\":false");
    // 11 is the length of "version":2 with its quotes, so just the member is replaced.
    text.replace(text.find("\"version\":2"), 11, "\"version\":1");
    // Fails if the writer's layout changed and the cuts above no longer match; without it the test
    // could pass on a text that is not of the first version.
    ASSERT_EQ(text.find("customName"), std::string::npos);
    PopulationSnapshot read;
    std::string reason;
    ASSERT_TRUE(PopulationFile::Read(text, read, reason)) << reason << "\n" << text;
    // The fixture has no history and no chosen names, so the defaults filled in for an old file
    // must equal it.
    EXPECT_EQ(read, SmallPopulation());
    EXPECT_FALSE(read.history.has_value());

    // The same text claiming the second version lacks what that version holds.
    text.replace(text.find("\"version\":1"), 11, "\"version\":2");
    EXPECT_FALSE(PopulationFile::Read(text, read, reason));
    // The text lacks "customName" too; the missing history is what gets reported.
    EXPECT_NE(reason.find("\"history\" is missing"), std::string::npos) << reason;
}
