/*
 * Writes a population snapshot as JSON text and reads such text back, checking the values it
 * takes. Read parses the text, draws the values out through a Checker, tests the ids against one
 * another and nextId, and only then replaces the caller's snapshot. The Checker carries state
 * between calls: the place named in reasons, the file's version, and the key expected next in a
 * few objects. Its checks return false after leaving a reason, and callers chain them with && so
 * that the first failure ends the reading. CountBugs takes a shorter way that does not check the
 * single bugs.
 */
#include "stable/population_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/char_conv.h"
#include "core/json_builder.h"
#include "core/json_document.h"
#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/genome_code.h"
#include "stable/population_stats.h"
#include "stable/stat_trait.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Indexed by gene number together with GenomeCode's values and widths, so the order has to match
// theirs. The names are also keys in the file: Genome requires each of them, so a renamed gene
// would make existing files unreadable.
constexpr const char* kGeneNames[GenomeCode::kGeneCount] = {
    "power", "mass", "stamina", "regeneration", "speed", "red", "green", "blue", "life"};
// Frames stay within the integers a JSON number holds exactly everywhere; ids and counts within
// what the stable keeps them in.
constexpr std::int64_t kMaxExactInteger = (std::int64_t{1} << 53) - 1;
// This is 4,294,967,294, one below the largest 32-bit value, so that the next id after the highest
// one still fits in 32 bits.
constexpr std::int64_t kMaxId = std::numeric_limits<std::uint32_t>::max() - 1;
// The largest std::int32_t, 2,147,483,647, so AdoptPopulation can narrow races, wins, podiums and
// places without loss.
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxGeneration = std::numeric_limits<std::int32_t>::max();
// Counted in bytes, not letters: a letter that takes two bytes in UTF-8 counts as two.
constexpr std::size_t kMaxNameBytes = 64;
constexpr float kWalkFrames = 8.0f;

// A number's literal as a reason quotes it: a hostile file's endless digits are cut.
std::string ShownNumber(std::string_view text) {
    // A literal of 30 digits is shown as its first 24 followed by "(30 characters)"; one of
    // exactly 24 is shown whole.
    constexpr std::size_t kShown = 24;
    if (text.size() <= kShown) {
        return std::string(text);
    }
    return std::string(text.substr(0, kShown)) + "\xE2\x80\xA6 (" + std::to_string(text.size()) +
           " characters)";
}

// The genome goes out in two forms made from the same bits, because Checker::Genome refuses a bug
// whose code and gene values differ.
void WriteGenome(JsonBuilder& out, std::uint64_t bits) {
    out.Key("code");
    out.String(GenomeCode::FromBits(bits));
    out.Key("genes");
    out.BeginObject();
    const auto values = GenomeCode::GeneValues(bits);
    for (int i = 0; i < GenomeCode::kGeneCount; ++i) {
        out.Key(kGeneNames[i]);
        out.Integer(values[i]);
    }
    out.EndObject();
}

// Writes bare members and leaves the object around them to the caller: a bug puts them in a
// "lineage" object of its own, while an ancestor has them among its other members. Parents, cut
// and mutation are written as null when empty, not left out, since Checker::Lineage needs the
// members to be there.
void WriteLineage(JsonBuilder& out, const SavedLineage& lineage) {
    out.Key("hatched");
    out.Bool(lineage.hatched);
    out.Key("parents");
    if (lineage.parents) {
        out.BeginArray();
        out.Unsigned((*lineage.parents)[0]);
        out.Unsigned((*lineage.parents)[1]);
        out.EndArray();
    } else {
        out.Null();
    }
    out.Key("birthFrame");
    out.Integer(lineage.birthFrame);
    out.Key("cut");
    lineage.cut ? out.Integer(*lineage.cut) : out.Null();
    out.Key("mutatedBit");
    lineage.mutatedBit ? out.Integer(*lineage.mutatedBit) : out.Null();
}

void WriteBestRace(JsonBuilder& out, const char* kind, const std::optional<SavedBestRace>& best) {
    out.Key(kind);
    // An absent record is written as null and not skipped, because the reader takes a missing
    // member for an error.
    if (!best) {
        out.Null();
        return;
    }
    out.BeginObject();
    out.Key("time");
    out.Double(best->time);
    out.Key("id");
    out.Unsigned(best->id);
    out.Key("name");
    out.String(best->name);
    out.Key("generation");
    out.Integer(best->generation);
    out.EndObject();
}

void WriteHistory(JsonBuilder& out, const std::optional<SavedHistory>& history) {
    out.Key("history");
    if (!history) {
        out.Null();
        return;
    }
    out.BeginObject();
    out.Key("frame");
    out.Integer(history->frame);
    out.Key("samplings");
    out.Integer(history->samplings);
    out.Key("racesRun");
    out.Integer(history->racesRun);
    out.Key("samples");
    out.BeginArray();
    for (const PopulationSample& sample : history->samples) {
        out.NewLine();
        out.BeginObject();
        out.Key("frame");
        out.Double(sample.frame);
        out.Key("firstFrame");
        out.Integer(sample.firstFrame);
        out.Key("lastFrame");
        out.Integer(sample.lastFrame);
        out.Key("samplings");
        out.Integer(sample.samplings);
        out.Key("bugs");
        out.Double(sample.bugs);
        out.Key("maxGeneration");
        out.Integer(sample.maxGeneration);
        out.Key("traits");
        out.BeginObject();
        for (std::size_t t = 0; t < kStatTraitCount; ++t) {
            // The keys come from the same trait table that Checker::Sample walks, and there each
            // trait is required. A change to the table's columns therefore changes what files can
            // be read.
            out.Key(StatTraitAt(t).column);
            out.BeginArray();
            // The mean goes first and the maximum second; the reader tells them apart by position
            // alone.
            out.Double(sample.traits[t].mean);
            out.Double(sample.traits[t].max);
            out.EndArray();
        }
        out.EndObject();
        out.EndObject();
    }
    out.EndArray();
    out.Key("races");
    out.BeginArray();
    for (const SavedRace& race : history->races) {
        out.NewLine();
        out.BeginObject();
        out.Key("endFrame");
        out.Integer(race.endFrame);
        out.Key("kind");
        out.String(RaceKindName(race.kind));
        out.Key("seconds");
        out.Double(race.seconds);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

// "bug 3" for the third bug of the file, "ancestor 2", ...
std::string ItemPlace(const char* what, std::size_t index) {
    // Places are counted from 1 for the player, so index 0 is "bug 1".
    return std::string(what) + " " + std::to_string(index + 1);
}

// Reads the checked values out of the parsed file. Each check that fails leaves its reason,
// prefixed with where it stands ("bug 3: ..."), and every later step is skipped.
class Checker {
  public:
    // Fail writes over it, so a caller has to stop at the first false for the reason to name the
    // first thing wrong.
    std::string reason;

    // Prepares one scratch bug, which the Bug check uses to find how much life and stamina a
    // genome allows. What the random start draws does not matter, since a saved genome is written
    // over it before each use.
    Checker() {
        RegisterBugGenes(schema_);
        UniformRandomSource scratch;
        record_.genome.InitRandom(&schema_, scratch);
    }

    // Returns false in each case, so a check can end in `return Fail(...)` or `test || Fail(...)`.
    // Until At has set a place, as when the version and nextId are read, the reason stands without
    // a heading.
    bool Fail(const std::string& what) {
        reason = where_.empty() ? what : where_ + ": " + what;
        return false;
    }
    // The place holds until the next call, so a new group of checks has to set its own first or
    // its reasons would carry the old heading.
    void At(std::string where) { where_ = std::move(where); }

    // Tries the key after the last one found in this object before searching all keys, and a find
    // by either way moves the remembered place on. A missing member leaves its reason and gives an
    // empty node, which tests as false, so callers can chain on the result.
    JsonNode Member(const JsonNode& object, const char* key) {
        JsonNode value = Following(object, key);
        if (!value) {
            value = object.Find(key);
        }
        if (!value) {
            Fail(std::string("\"") + key + "\" is missing");
            return {};
        }
        Remember(object, value);
        return value;
    }

    bool Object(const JsonNode& value, const char* what) {
        return value.IsObject() || Fail(std::string(what) + " is not an object");
    }

    bool Integer(const JsonNode& object, const char* key, std::int64_t low, std::int64_t high,
                 std::int64_t& out) {
        const JsonNode value = Member(object, key);
        return value && IntegerValue(value, key, low, high, out);
    }

    // The integer parse has to use up the whole literal: 12 passes, while 12.0 and 1e3 leave ".0"
    // and "e3" behind and are refused. Both limits are allowed values, and `out` is written only
    // on success.
    bool IntegerValue(const JsonNode& value, const char* key, std::int64_t low, std::int64_t high,
                      std::int64_t& out) {
        std::int64_t parsed = 0;
        const std::string_view text = value.Text();
        if (!value.IsNumber() ||
            std::from_chars(text.data(), text.data() + text.size(), parsed).ptr !=
                text.data() + text.size()) {
            return Fail(std::string("\"") + key + "\" is not a whole number");
        }
        if (parsed < low || parsed > high) {
            return Fail(std::string("\"") + key + "\" is " + ShownNumber(text) + ", outside " +
                        std::to_string(low) + " to " + std::to_string(high));
        }
        out = parsed;
        return true;
    }

    template <typename T>
    bool Integer32(const JsonNode& object, const char* key, std::int64_t low, std::int64_t high,
                   T& out) {
        std::int64_t value = 0;
        if (!Integer(object, key, low, high, value)) {
            return false;
        }
        // The cast itself checks nothing, so the limits passed in have to fit within T.
        out = static_cast<T>(value);
        return true;
    }

    // Takes the value and not the object around it, so it also serves list items and members that
    // may be null; `key` is used only in the reason. The literal is parsed straight into T, so
    // 1e300 is good for a double but refused for a float.
    template <typename T>
    bool Real(const JsonNode& value, const char* key, T& out) {
        T parsed = 0;
        const std::string_view text = value.Text();
        const auto result = CharConv::FromChars(text.data(), text.data() + text.size(), parsed);
        if (!value.IsNumber() || result.ec != std::errc() ||
            result.ptr != text.data() + text.size() || !std::isfinite(parsed)) {
            return Fail(std::string("\"") + key + "\" is not a finite number");
        }
        out = parsed;
        return true;
    }

    // The file's version: members added since version 1 are read only from newer files.
    std::int64_t version = 1;

    bool Double(const JsonNode& object, const char* key, double& out) {
        const JsonNode value = Member(object, key);
        return value && Real(value, key, out);
    }

    bool Bool(const JsonNode& object, const char* key, bool& out) {
        const JsonNode value = Member(object, key);
        if (!value) {
            return false;
        }
        if (!value.IsBool()) {
            return Fail(std::string("\"") + key + "\" is not true or false");
        }
        out = value.Boolean();
        return true;
    }

    bool Sample(const JsonNode& value, PopulationSample& sample) {
        // The lower limit of lastFrame is the firstFrame read just before it, so these two must
        // stay in this order: a firstFrame of 120 allows a lastFrame of 120 but not 119.
        if (!Object(value, "it") || !Double(value, "frame", sample.frame) ||
            !Integer32(value, "firstFrame", 0, kMaxExactInteger, sample.firstFrame) ||
            !Integer32(value, "lastFrame", sample.firstFrame, kMaxExactInteger, sample.lastFrame) ||
            !Integer32(value, "samplings", 1, kMaxExactInteger, sample.samplings) ||
            !Double(value, "bugs", sample.bugs) ||
            !Integer32(value, "maxGeneration", 0, kMaxGeneration, sample.maxGeneration)) {
            return false;
        }
        // The sample's own frame is a real number and may fall between two whole frames, but it
        // has to lie within the span, ends included.
        if (sample.frame < static_cast<double>(sample.firstFrame) ||
            sample.frame > static_cast<double>(sample.lastFrame)) {
            return Fail("\"frame\" lies outside its first and last frame");
        }
        if (sample.bugs < 0.0 || sample.bugs > static_cast<double>(PopulationFile::kMaxBugs)) {
            return Fail("\"bugs\" is outside 0 to 10000");
        }
        const JsonNode traits = Member(value, "traits");
        if (!traits || !Object(traits, "\"traits\"")) {
            return false;
        }
        for (std::size_t t = 0; t < kStatTraitCount; ++t) {
            const std::string key(StatTraitAt(t).column);
            const JsonNode pair = Member(traits, key.c_str());
            if (!pair) {
                return false;
            }
            if (!pair.IsArray() || pair.Size() != 2) {
                return Fail("\"" + key + "\" is not a mean and a maximum");
            }
            // The list is known to hold exactly two items here, so there is an item after the
            // first.
            const JsonNode mean = pair.FirstItem();
            if (!Real(mean, key.c_str(), sample.traits[t].mean) ||
                !Real(mean.NextIn(pair), key.c_str(), sample.traits[t].max)) {
                return false;
            }
        }
        return true;
    }

    bool Race(const JsonNode& value, SavedRace& race) {
        if (!Object(value, "it") ||
            !Integer(value, "endFrame", 0, kMaxExactInteger, race.endFrame)) {
            return false;
        }
        const JsonNode kind = Member(value, "kind");
        if (!kind) {
            return false;
        }
        bool known = false;
        // A "kind" that is not a string matches none of the three and ends in the same reason as
        // an unknown word. The names compared are the ones WriteHistory writes.
        for (const RaceKind each : {RaceKind::Plain, RaceKind::Endurance, RaceKind::Stone}) {
            if (kind.IsString() && kind.Text() == RaceKindName(each)) {
                race.kind = each;
                known = true;
            }
        }
        if (!known) {
            return Fail("\"kind\" is not plain, endurance or stone");
        }
        if (!Double(value, "seconds", race.seconds)) {
            return false;
        }
        if (race.seconds < 0.0) {
            return Fail("\"seconds\" is negative");
        }
        return true;
    }

    bool History(const JsonNode& root, std::optional<SavedHistory>& out) {
        // Set before the member is looked up, so that a missing "history" is already reported
        // under this heading.
        At("history");
        return Nullable(root, "history", out, [this](const JsonNode& value, SavedHistory& history) {
            return HistoryObject(value, history);
        });
    }

    bool HistoryObject(const JsonNode& value, SavedHistory& history) {
        JsonNode samples;
        JsonNode races;
        // `samples` and `races` are assigned inside the condition. If either is missing the chain
        // stops with Member's reason, so both hold a value below.
        if (!Object(value, "it") || !Integer(value, "frame", 0, kMaxExactInteger, history.frame) ||
            !Integer(value, "samplings", 0, kMaxExactInteger, history.samplings) ||
            !Integer(value, "racesRun", 0, kMaxExactInteger, history.racesRun) ||
            !(samples = Member(value, "samples")) || !(races = Member(value, "races"))) {
            return false;
        }
        if (!samples.IsArray() || !races.IsArray()) {
            return Fail("\"samples\" or \"races\" is not a list");
        }
        // Tested before Items makes room for the lists, so an overlong list is refused without the
        // memory for it being taken.
        if (samples.Size() > PopulationStats::kMaxSamples ||
            races.Size() > PopulationStats::kMaxRaces) {
            return Fail("more than 2,000 samples or races");
        }
        // Samples and races follow one another in time, and none lies after the save.
        const bool samplesRead =
            Items(samples, "history, sample", history.samples,
                  [&](const JsonNode& item, PopulationSample& sample, std::size_t i) {
                      if (!Sample(item, sample)) {
                          return false;
                      }
                      // Spans may not touch: after a sample that ends at frame 600, the next may
                      // start at 601 but not at 600. The sample before can be looked at because
                      // Items fills the list in order and in place.
                      if (i > 0 && sample.firstFrame <= history.samples[i - 1].lastFrame) {
                          return Fail("it does not come after the sample before it");
                      }
                      return sample.lastFrame <= history.frame ||
                             Fail("it lies after the history's \"frame\"");
                  });
        return samplesRead &&
               Items(races, "history, race", history.races,
                     [&](const JsonNode& item, SavedRace& race, std::size_t i) {
                         if (!Race(item, race)) {
                             return false;
                         }
                         // Equal frames pass here, unlike with samples, so two races may end in
                         // the same frame.
                         if (i > 0 && race.endFrame < history.races[i - 1].endFrame) {
                             return Fail("it ended before the race before it");
                         }
                         return race.endFrame <= history.frame ||
                                Fail("it lies after the history's \"frame\"");
                     });
    }

    // A member that is null, or a value `read` takes into a T: `out` is empty for null.
    template <typename T, typename Read>
    bool Nullable(const JsonNode& object, const char* key, std::optional<T>& out, Read read) {
        // A missing member is a failure; only a written null gives the empty result.
        const JsonNode value = Member(object, key);
        if (!value) {
            return false;
        }
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        // Read into a value of its own first, so `out` stays as it was when `read` fails halfway.
        T taken{};
        if (!read(value, taken)) {
            return false;
        }
        out = std::move(taken);
        return true;
    }

    // Every item of a list, in order, into `out`: `read(item, into, index)` for each, its
    // reasons headed with the item's place ("bug 3").
    template <typename T, typename Read>
    bool Items(const JsonNode& list, const char* what, std::vector<T>& out, Read read) {
        // Sized once before the loop, so the references given to `read` stay valid and `read` may
        // look back at earlier items. Room is made for the whole list at once, which is why
        // callers test its size beforehand.
        out.resize(list.Size());
        JsonNode item = list.FirstItem();
        for (std::size_t i = 0; i < out.size(); ++i, item = item.NextIn(list)) {
            At(ItemPlace(what, i));
            if (!read(item, out[i], i)) {
                return false;
            }
        }
        return true;
    }

    bool Float(const JsonNode& object, const char* key, float& out) {
        const JsonNode value = Member(object, key);
        return value && Real(value, key, out);
    }

    bool Name(const JsonNode& object, std::string& out) {
        const JsonNode value = Member(object, "name");
        if (!value) {
            return false;
        }
        const std::string_view text = value.Text();
        if (!value.IsString() || text.empty() || text.size() > kMaxNameBytes) {
            return Fail("\"name\" is not a name of 1 to 64 bytes");
        }
        // The bytes are taken as unsigned: where char is signed, the bytes of letters beyond ASCII
        // would be negative, fall below 0x20 and be refused as control characters.
        for (unsigned char c : text) {
            if (c < 0x20 || c == 0x7F) {
                return Fail("\"name\" holds a control character");
            }
        }
        out = text;
        return true;
    }

    // The genome as its code and its nine gene values, which must agree.
    bool Genome(const JsonNode& object, std::uint64_t& bits) {
        const JsonNode code = Member(object, "code");
        // When "code" is missing, "genes" is not looked up at all, so the reason about "code" is
        // not written over and one test covers both.
        const JsonNode genes = code ? Member(object, "genes") : JsonNode();
        if (!genes) {
            return false;
        }
        std::string why;
        std::uint64_t fromCode = 0;
        if (!code.IsString() || !GenomeCode::Parse(code.Text(), fromCode, why)) {
            return Fail("\"code\" is not a genome code");
        }
        if (!Object(genes, "\"genes\"")) {
            return false;
        }
        std::array<std::int32_t, GenomeCode::kGeneCount> values{};
        for (int i = 0; i < GenomeCode::kGeneCount; ++i) {
            // A gene that is w bits wide holds 0 to 2^w - 1; a width of 4, for example, gives (1
            // << 4) - 1 = 15. The values are held to this before BitsFromGenes joins them.
            const std::int64_t top = (std::int64_t{1} << GenomeCode::GeneWidths()[i]) - 1;
            if (!Integer32(genes, kGeneNames[i], 0, top, values[i])) {
                return false;
            }
        }
        std::uint64_t fromGenes = 0;
        GenomeCode::BitsFromGenes(values, fromGenes);
        // Catches a file in which only one of the two forms was changed: there is no telling which
        // is meant, so neither is taken.
        if (fromGenes != fromCode) {
            return Fail("its \"code\" and its \"genes\" disagree");
        }
        bits = fromCode;
        return true;
    }

    // Starts at 1 because 0 means no bug. The upper limit lets the id be narrowed to 32 bits later
    // without loss.
    bool Id(const JsonNode& value, const char* key, std::uint64_t& out) {
        std::int64_t id = 0;
        if (!IntegerValue(value, key, 1, kMaxId, id)) {
            return false;
        }
        out = static_cast<std::uint64_t>(id);
        return true;
    }

    bool IdMember(const JsonNode& object, const char* key, std::uint64_t& out) {
        const JsonNode value = Member(object, key);
        return value && Id(value, key, out);
    }

    // A whole number that may be null. The narrowing to T is unchecked, so `low` and `high` have
    // to fit T.
    template <typename T>
    bool Optional(const JsonNode& object, const char* key, std::optional<T>& out, std::int64_t low,
                  std::int64_t high) {
        return Nullable(object, key, out, [&](const JsonNode& value, T& number) {
            std::int64_t parsed = 0;
            if (!IntegerValue(value, key, low, high, parsed)) {
                return false;
            }
            number = static_cast<T>(parsed);
            return true;
        });
    }

    // `object` is a bug's "lineage" object or the whole ancestor, as the members have the same
    // names in both. `ownId` has to be read and checked beforehand, since the parents are measured
    // against it.
    bool Lineage(const JsonNode& object, std::uint64_t ownId, SavedLineage& out) {
        const JsonNode hatched = Member(object, "hatched");
        if (!hatched) {
            return false;
        }
        if (!hatched.IsBool()) {
            return Fail("\"hatched\" is not true or false");
        }
        out.hatched = hatched.Boolean();
        const JsonNode parents = Member(object, "parents");
        // The cut is a number of bits and may equal the genome's full length, when all bits come
        // from the first parent. The mutated bit is an index from 0, so its limit is one lower.
        if (!parents || !Integer(object, "birthFrame", 0, kMaxExactInteger, out.birthFrame) ||
            !Optional(object, "cut", out.cut, 0, GenomeCode::kGenomeBits) ||
            !Optional(object, "mutatedBit", out.mutatedBit, 0, GenomeCode::kGenomeBits - 1)) {
            return false;
        }
        if (parents.IsNull()) {
            out.parents.reset();
        } else {
            if (!parents.IsArray() || parents.Size() != 2) {
                return Fail("\"parents\" is not null or two ids");
            }
            std::array<std::uint64_t, 2> ids{};
            JsonNode item = parents.FirstItem();
            for (std::size_t i = 0; i < 2; ++i, item = item.NextIn(parents)) {
                if (!Id(item, "parents", ids[i])) {
                    return false;
                }
                // With an own id of 12, parents 5 and 9 pass, while 12 and 15 are refused. As each
                // parent's id is below its child's, following parents back cannot run in a circle.
                if (ids[i] == ownId) {
                    return Fail("it is its own parent");
                }
                // Ids are given in the order bugs are born: a parent's is always the lower.
                if (ids[i] > ownId) {
                    return Fail("its parent " + std::to_string(ids[i]) + " is younger than itself");
                }
            }
            // Tested after the loop, when both ids are known to be good. Whether the parents are
            // in the file is not asked: a parent in neither list is no error.
            if (ids[0] == ids[1]) {
                return Fail("its two parents are one bug");
            }
            out.parents = ids;
        }
        // A hatched bug has no parents, no cut and no mutation; a bred one has parents (its cut
        // may be unknown).
        if (out.hatched && (out.parents || out.cut || out.mutatedBit)) {
            return Fail("a hatched bug with parents, a cut or a mutation");
        }
        if (!out.hatched && !out.parents) {
            return Fail("a bred bug without parents");
        }
        return true;
    }

    bool Records(const JsonNode& object, SavedRaceRecords& out) {
        // "races" has to be read first, because it is the upper limit for wins and podiums: with 5
        // races, 6 wins are refused.
        if (!Object(object, "\"records\"") || !Integer(object, "races", 0, kMaxCount, out.races) ||
            !Integer(object, "wins", 0, out.races, out.wins) ||
            !Integer(object, "podiums", 0, out.races, out.podiums) ||
            !Optional(object, "lastPlace", out.lastPlace, 1, kMaxCount)) {
            return false;
        }
        // Null means no time yet. A time of 0 is accepted and a negative one is not, so
        // AdoptPopulation can use -1 for "none" without mixing the two up.
        return Nullable(object, "bestTime", out.bestTime,
                        [this](const JsonNode& best, double& time) {
                            return Real(best, "bestTime", time) &&
                                   (time >= 0.0 || Fail("\"bestTime\" is negative"));
                        });
    }

    // The order of the reads matters: the id is needed to check the lineage, and the genome to
    // know the limits of life and stamina. The simple members come first, so the scratch bug is
    // set up only for an entry that has them all.
    bool Bug(const JsonNode& value, SavedBug& bug) {
        if (!Object(value, "it") || !IdMember(value, "id", bug.id) || !Name(value, bug.name) ||
            !Genome(value, bug.genome) || !Float(value, "x", bug.x) || !Float(value, "y", bug.y) ||
            !Float(value, "life", bug.life) || !Float(value, "stamina", bug.stamina) ||
            !Float(value, "walkPhase", bug.walkPhase) ||
            !Integer32(value, "generation", 1, kMaxGeneration, bug.generation)) {
            return false;
        }
        // A living bug has some life left and no more than its genes give it, and stamina
        // between none and its maximum: the world never leaves either outside these bounds.
        GenomeCode::WriteBits(bug.genome, record_.genome);
        // Trait works on the scratch bug, so the limits belong to this bug only after WriteBits
        // above; without that step they would be those of the bug read before it. The maximum
        // itself is allowed.
        if (!(bug.life > 0.0f && bug.life <= ZBUG::Trait(&record_, "life"))) {
            return Fail("\"life\" is outside what its genes allow");
        }
        if (!(bug.stamina >= 0.0f && bug.stamina <= ZBUG::Trait(&record_, "stamina"))) {
            return Fail("\"stamina\" is outside what its genes allow");
        }
        // 0 and 7.5 pass while 8 is refused.
        if (!(bug.walkPhase >= 0.0f && bug.walkPhase < kWalkFrames)) {
            return Fail("\"walkPhase\" is outside 0 to 8");
        }
        const JsonNode records = Member(value, "records");
        const JsonNode lineage = records ? Member(value, "lineage") : JsonNode();
        // Each part runs only if the one before it held. "customName" is asked for from version 2
        // on; for a version 1 file the field keeps its default. This relies on `version` being set
        // before the bugs are read.
        return lineage && Records(records, bug.records) && Object(lineage, "\"lineage\"") &&
               Lineage(lineage, bug.id, bug.lineage) &&
               (version < 2 || Bool(value, "customName", bug.customName));
    }

    // Unlike a bug, an ancestor has its lineage members in its own object, so the same node is
    // passed on to Lineage. It has no place in the world and no race results to read.
    bool Ancestor(const JsonNode& value, SavedAncestor& ancestor) {
        return Object(value, "it") && IdMember(value, "id", ancestor.id) &&
               Name(value, ancestor.name) && Genome(value, ancestor.genome) &&
               Integer32(value, "generation", 1, kMaxGeneration, ancestor.generation) &&
               Lineage(value, ancestor.id, ancestor.lineage);
    }

    bool BestRace(const JsonNode& records, const char* kind, std::optional<SavedBestRace>& out) {
        At(std::string("record of the ") + kind + " race");
        return Nullable(records, kind, out, [this](const JsonNode& value, SavedBestRace& best) {
            // If the value is not an object, the empty node keeps Member from being asked and
            // Object's reason is the one that stays.
            const JsonNode time = Object(value, "it") ? Member(value, "time") : JsonNode();
            if (!time || !Real(time, "time", best.time) || !IdMember(value, "id", best.id) ||
                !Name(value, best.name) ||
                !Integer32(value, "generation", 1, kMaxGeneration, best.generation)) {
                return false;
            }
            return best.time >= 0.0 || Fail("\"time\" is negative");
        });
    }

  private:
    // The members are read in the order this game writes them: the member after the last one
    // found in an object is tried first, before a search of all its keys. A few objects are
    // remembered, since a bug's members and those of its genes and records interleave.
    struct Place {
        JsonNode object;
        // The key that stands after the last member found, or an empty node after an object's last
        // member.
        JsonNode nextKey;
    };
    // One bug takes up four places: itself, its genes, its records and its lineage. Its own place
    // is therefore still held when "customName" is read after the lineage. With fewer places
    // reading would still work, but with more searches.
    static constexpr std::size_t kPlaces = 4;

    // Answers for the single key expected next: once "x" was found in a bug, asking for "y" costs
    // one comparison. Any other key gives an empty node, and Member then searches the object.
    JsonNode Following(const JsonNode& object, std::string_view key) const {
        for (const Place& place : places_) {
            if (place.object == object) {
                return place.nextKey && place.nextKey.Text() == key ? place.nextKey.ValueOf()
                                                                    : JsonNode();
            }
        }
        return {};
    }

    void Remember(const JsonNode& object, const JsonNode& value) {
        const JsonNode next = value.NextIn(object);
        for (Place& place : places_) {
            if (place.object == object) {
                place.nextKey = next;
                return;
            }
        }
        // A new object takes the place that was entered longest ago, even if that one was used
        // more recently than the others.
        places_[oldest_] = Place{object, next};
        oldest_ = (oldest_ + 1) % kPlaces;
    }

    std::array<Place, kPlaces> places_{};
    std::size_t oldest_ = 0;
    std::string where_;
    // Its address goes into the scratch bug's genome in the constructor. Being declared before
    // record_, it is built earlier and destroyed later.
    ZEMA_GENOM schema_{"ZemaBugs"};
    ZBUGDATA record_{"zbugbug"};
};

}  // namespace

// Writes the members in the order the Checker looks for them, so that most lookups there hit the
// expected key. Another order would still be read, only with more searching, but a member left out
// would be refused.
std::string PopulationFile::Write(const PopulationSnapshot& snapshot) {
    JsonBuilder out;
    // A rough estimate that saves repeated growing, not a limit: 100 bugs and 50 ancestors reserve
    // 512 + 42,000 + 13,000 = 55,512 bytes, and a longer text simply grows.
    out.text.reserve(512 + snapshot.bugs.size() * 420 + snapshot.ancestors.size() * 260);
    out.BeginObject();
    out.Key("format");
    out.String(kFormat);
    out.Key("version");
    out.Integer(kVersion);
    out.Key("nextId");
    out.Unsigned(snapshot.nextId);
    out.NewLine();
    out.Key("records");
    out.BeginObject();
    WriteBestRace(out, "plain", snapshot.plainRecord);
    WriteBestRace(out, "endurance", snapshot.enduranceRecord);
    WriteBestRace(out, "stone", snapshot.stoneRecord);
    out.EndObject();
    out.NewLine();
    WriteHistory(out, snapshot.history);
    out.NewLine();
    out.Key("bugs");
    out.BeginArray();
    for (const SavedBug& bug : snapshot.bugs) {
        out.NewLine();
        out.BeginObject();
        out.Key("id");
        out.Unsigned(bug.id);
        out.Key("name");
        out.String(bug.name);
        WriteGenome(out, bug.genome);
        out.Key("x");
        out.Float(bug.x);
        out.Key("y");
        out.Float(bug.y);
        out.Key("life");
        out.Float(bug.life);
        out.Key("stamina");
        out.Float(bug.stamina);
        out.Key("walkPhase");
        out.Float(bug.walkPhase);
        out.Key("generation");
        out.Integer(bug.generation);
        out.Key("records");
        out.BeginObject();
        out.Key("races");
        out.Integer(bug.records.races);
        out.Key("wins");
        out.Integer(bug.records.wins);
        out.Key("podiums");
        out.Integer(bug.records.podiums);
        out.Key("bestTime");
        // No finished race and no last place are written as null, which the reader turns back into
        // empty values.
        bug.records.bestTime ? out.Double(*bug.records.bestTime) : out.Null();
        out.Key("lastPlace");
        bug.records.lastPlace ? out.Integer(*bug.records.lastPlace) : out.Null();
        out.EndObject();
        out.Key("lineage");
        out.BeginObject();
        WriteLineage(out, bug.lineage);
        out.EndObject();
        // Read only from files of version 2 or later, so a version 1 file may do without it.
        out.Key("customName");
        out.Bool(bug.customName);
        out.EndObject();
    }
    out.NewLine();
    out.EndArray();
    out.NewLine();
    out.Key("lineage");
    out.BeginArray();
    for (const SavedAncestor& ancestor : snapshot.ancestors) {
        out.NewLine();
        out.BeginObject();
        out.Key("id");
        out.Unsigned(ancestor.id);
        out.Key("name");
        out.String(ancestor.name);
        WriteGenome(out, ancestor.genome);
        out.Key("generation");
        out.Integer(ancestor.generation);
        WriteLineage(out, ancestor.lineage);
        out.EndObject();
    }
    out.NewLine();
    out.EndArray();
    out.NewLine();
    out.EndObject();
    out.text += '\n';
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // text would be copied.
    return std::move(out.text);
}

bool PopulationFile::Read(std::string_view text, PopulationSnapshot& snapshot,
                          std::string& reason) {
    // Tested before parsing, so an oversized text costs no further work.
    if (text.size() > kMaxFileBytes) {
        reason = "the file is larger than 64 MiB";
        return false;
    }
    JsonDocument document;
    std::string why;
    if (!JsonDocument::Parse(text, document, why)) {
        reason = "not a population file: " + why;
        return false;
    }
    Checker check;
    const JsonNode root = document.Root();
    // Looked up directly and not through the Checker, so other JSON is told that it is no
    // population file and not that some member is missing.
    const JsonNode format = root.Find("format");
    if (!format || !format.IsString() || format.Text() != kFormat) {
        reason = "not a Zema Bugs population file";
        return false;
    }
    std::int64_t version = 0;
    // The range goes far beyond kVersion, so that a later version reaches the clearer reason below
    // instead of being reported as out of range.
    if (!check.Integer(root, "version", 1, kMaxExactInteger, version)) {
        reason = check.reason;
        return false;
    }
    if (version > kVersion) {
        reason = "made by a newer version of the game (file version " + std::to_string(version) +
                 ", this game reads " + std::to_string(kVersion) + ")";
        return false;
    }

    // Has to be set before the bugs are read, since the Checker starts at version 1 and would then
    // pass over "customName".
    check.version = version;
    PopulationSnapshot read;
    std::int64_t nextId = 0;
    JsonNode bugs;
    JsonNode lineage;
    JsonNode records;
    // nextId may be one above the highest id allowed, 4,294,967,295, so a population that holds
    // that highest id can still be read. The three nodes are assigned as the chain runs and are
    // used only if all of it held.
    const bool top = check.Integer(root, "nextId", 1, kMaxId + 1, nextId) &&
                     (bugs = check.Member(root, "bugs")) &&
                     (lineage = check.Member(root, "lineage")) &&
                     (records = check.Member(root, "records"));
    if (!top) {
        reason = check.reason;
        return false;
    }
    read.nextId = static_cast<std::uint64_t>(nextId);
    if (!bugs.IsArray() || !lineage.IsArray()) {
        reason = "\"bugs\" or \"lineage\" is not a list";
        return false;
    }
    // The sizes of both lists are tested here because Items makes room for every entry at once.
    if (bugs.Size() > kMaxBugs) {
        reason = "more than 10,000 bugs";
        return false;
    }
    if (lineage.Size() > kMaxAncestors) {
        reason = "more than 140,000 lineage records";
        return false;
    }
    if (!check.Object(records, "\"records\"") ||
        !check.BestRace(records, "plain", read.plainRecord) ||
        !check.BestRace(records, "endurance", read.enduranceRecord) ||
        !check.BestRace(records, "stone", read.stoneRecord)) {
        reason = check.reason;
        return false;
    }
    // A version 1 file leaves the history empty. From version 2 on the member must be there,
    // though it may be null.
    if (version >= 2 && !check.History(root, read.history)) {
        reason = check.reason;
        return false;
    }

    const bool listsRead =
        check.Items(bugs, "bug", read.bugs,
                    [&check](const JsonNode& item, SavedBug& bug, std::size_t) {
                        return check.Bug(item, bug);
                    }) &&
        check.Items(lineage, "lineage record", read.ancestors,
                    [&check](const JsonNode& item, SavedAncestor& ancestor, std::size_t) {
                        return check.Ancestor(item, ancestor);
                    });
    if (!listsRead) {
        reason = check.reason;
        return false;
    }

    // Every id names one bug, living or remembered, and lies below the next id to be given.
    std::vector<std::pair<std::uint64_t, std::string>> ids;
    ids.reserve(read.bugs.size() + read.ancestors.size());
    for (std::size_t i = 0; i < read.bugs.size(); ++i) {
        ids.emplace_back(read.bugs[i].id, ItemPlace("bug", i));
    }
    for (std::size_t i = 0; i < read.ancestors.size(); ++i) {
        ids.emplace_back(read.ancestors[i].id, ItemPlace("lineage record", i));
    }
    // Pairs sort by id and then by place, so equal ids end up side by side and one pass finds
    // them. If bug 3 and lineage record 2 both hold id 7, the reason reads "bug 3 and lineage
    // record 2 share the id 7".
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // With a nextId of 8 the highest id allowed is 7: an 8 in the file would be given out a
        // second time to the next bug born.
        if (ids[i].first >= read.nextId) {
            reason = ids[i].second + ": its id " + std::to_string(ids[i].first) +
                     " is not below \"nextId\"";
            return false;
        }
        if (i > 0 && ids[i].first == ids[i - 1].first) {
            reason = ids[i - 1].second + " and " + ids[i].second + " share the id " +
                     std::to_string(ids[i].first);
            return false;
        }
    }
    // The only write to the caller's snapshot, made after the last check, so a refused file leaves
    // it unchanged.
    snapshot = std::move(read);
    return true;
}

// Surveys the text for the format word and the length of the "bugs" list. Neither the version nor
// what the bugs hold is checked, so a count given here does not mean that Read will accept the
// file. `count` is written only on success.
bool PopulationFile::CountBugs(std::string_view text, std::size_t& count, std::string& reason) {
    if (text.size() > kMaxFileBytes) {
        reason = "the file is larger than 64 MiB";
        return false;
    }
    JsonDocument::SurveyedRoot root;
    // These name the list to be counted and the word to be fetched, and have to match the keys
    // that Write uses.
    root.listKey = "bugs";
    root.wordKey = "format";
    std::string why;
    if (!JsonDocument::Survey(text, root, why)) {
        reason = "not a population file: " + why;
        return false;
    }
    if (!root.wordFound || root.word != kFormat) {
        reason = "not a Zema Bugs population file";
        return false;
    }
    if (!root.listFound) {
        reason = "\"bugs\" is not a list";
        return false;
    }
    if (root.listItems > kMaxBugs) {
        reason = "more than 10,000 bugs";
        return false;
    }
    count = root.listItems;
    return true;
}
