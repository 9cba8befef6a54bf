// Keeping the population, played through the real game binary: a bred population saved and
// loaded in a new run comes back field for field, a bad file is refused whole with its reason,
// a save killed half way leaves the previous file whole, and genome codes go through the
// clipboard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/json_reader.h"
#include "core/json_value.h"
#include "stable/population_file.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::ReadText;
using game_run::RunProgram;
using game_run::RunResult;
using game_run::WriteText;

namespace {

// Two long-lived bugs side by side: id 4 with every gene at its top, id 7 the same without power.
const char* const kTwoBugs = R"({"format":"zemabugs-population","version":1,"nextId":9,
"records":{"plain":null,"endurance":null,"stone":null},
"bugs":[
{"id":4,"name":"Tavo","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":300,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":1,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}},
{"id":7,"name":"Mirek","code":"BQ3AXJ96","genes":{"power":0,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":600,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":2,"records":{"races":3,"wins":1,"podiums":2,"bestTime":9.5,"lastPlace":2},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}}
],
"lineage":[
]
}
)";

// A click that hurries the intro on, so the first population comes within a few frames.
const char* const kSkipIntro = "1 mouse 10 10\n2 button left down\n3 button left up\n";

JsonValue ParseJson(const std::string& text) {
    JsonValue value;
    std::string reason;
    EXPECT_TRUE(JsonReader::Parse(text, value, reason)) << reason;
    return value;
}

const JsonValue& Member(const JsonValue& object, const char* key) {
    static const JsonValue kNull;
    const JsonValue* value = object.Find(key);
    EXPECT_NE(value, nullptr) << key;
    return value != nullptr ? *value : kNull;
}

// Plays the game in the case folder with the data home inside it; returns the dump.
JsonValue Play(const CaseFolder& folder, std::vector<std::string> args, const std::string& script,
               RunResult* result = nullptr) {
    WriteText(folder.Work() / "script.txt", script);
    args.insert(args.begin(),
                {"--headless", "--seed", "11", "--input", "script.txt", "--dump", "dump.json"});
    const RunResult run = RunProgram(folder.Bin() / "zemabugs", args, folder.Work(), folder.Home(),
                                     {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
    if (result != nullptr) {
        *result = run;
    }
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseJson(ReadText(folder.Work() / "dump.json"));
}

// A dump value as text: numbers and strings as written, lists with their items, null.
std::string Text(const JsonValue& value) {
    if (value.IsNull()) {
        return "null";
    }
    if (value.IsBool()) {
        return value.boolean ? "true" : "false";
    }
    if (value.IsArray()) {
        std::string text = "[";
        for (const JsonValue& item : value.items) {
            text += Text(item) + (&item == &value.items.back() ? "" : ",");
        }
        return text + "]";
    }
    return value.text;
}

// What a bug is to the player and the breeder, as the dump gives it.
std::string BugFields(const JsonValue& bug) {
    std::string text;
    for (const char* key : {"id", "name", "code", "x", "y", "life", "stamina", "generation",
                            "walkPhase", "races", "wins", "podiums", "bestTime", "lastPlace",
                            "parents", "birthFrame", "cut", "mutatedBit", "hatched"}) {
        text += std::string(key) + "=" + Text(Member(bug, key)) + " ";
    }
    return text;
}

// Where a bug came from, as the dump gives it.
std::string LineageFields(const JsonValue& bug) {
    std::string text;
    for (const char* key :
         {"id", "name", "generation", "parents", "birthFrame", "cut", "mutatedBit", "hatched"}) {
        text += std::string(key) + "=" + Text(Member(bug, key)) + " ";
    }
    return text;
}

std::vector<std::string> Bugs(const JsonValue& dump) {
    std::vector<std::string> bugs;
    for (const JsonValue& bug : Member(dump, "bugs").items) {
        bugs.push_back(BugFields(bug));
    }
    return bugs;
}

TEST(PersistRun, ABredPopulationComesBackFieldForFieldInANewRun) {
    CaseFolder folder("persist_round_trip");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    // Drag Tavo onto Mirek (a child is bred), then race them all.
    const std::string breedAndRace = std::string(kSkipIntro) +
                                     "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n"
                                     "33 mouse 603 500\n34 button left up\n40 mouse 10 10\n"
                                     "50 key R down\n51 key R up\n";
    const JsonValue first =
        Play(folder, {"--load", "two.json", "--save", "a.json", "--frames", "600"}, breedAndRace);
    ASSERT_TRUE(Member(Member(first, "lastLoad"), "ok").boolean);
    const std::vector<std::string> saved = Bugs(first);
    ASSERT_EQ(saved.size(), 3u);
    const std::string a = ReadText(folder.Work() / "a.json");
    PopulationSnapshot snapshot;
    std::string reason;
    ASSERT_TRUE(PopulationFile::Read(a, snapshot, reason)) << reason;
    int children = 0;
    for (const SavedBug& bug : snapshot.bugs) {
        EXPECT_GE(bug.records.races, bug.id == 7 ? 4 : 1) << bug.name << " ran no race";
        if (bug.generation == 3) {
            ++children;
            ASSERT_TRUE(bug.lineage.parents.has_value());
            EXPECT_EQ(*bug.lineage.parents, (std::array<std::uint64_t, 2>{7, 4}));
            EXPECT_EQ(bug.id, 9u);
        }
    }
    EXPECT_EQ(children, 1);
    EXPECT_EQ(snapshot.nextId, 10u);

    // A new run loads it at the end of its intro: find that frame, and end the run there.
    const std::string skip = kSkipIntro;
    for (int frames = 4; frames < 40; ++frames) {
        const JsonValue second = Play(
            folder, {"--load", "a.json", "--save", "b.json", "--frames", std::to_string(frames)},
            skip);
        if (Member(second, "lastLoad").IsNull()) {
            continue;
        }
        EXPECT_TRUE(Member(Member(second, "lastLoad"), "ok").boolean);
        EXPECT_EQ(Bugs(second), saved);
        EXPECT_EQ(ReadText(folder.Work() / "b.json"), a) << "saved again, the file is the same";
        return;
    }
    FAIL() << "the population was never loaded";
}

// Tavo and Mirek again, Mirek bred from two dead bugs, one of them bred from the other and a
// third: a family three generations deep that only the file remembers. CUT and MUTATION stand
// for Mirek's cut and mutated bit.
const char* const kFamily = R"({"format":"zemabugs-population","version":1,"nextId":9,
"records":{"plain":null,"endurance":null,"stone":null},
"bugs":[
{"id":4,"name":"Tavo","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":300,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":1,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}},
{"id":7,"name":"Mirek","code":"BQ3AXJ96","genes":{"power":0,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":600,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":3,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":false,"parents":[2,3],"birthFrame":420,"cut":CUT,"mutatedBit":MUTATION}}
],
"lineage":[
{"id":2,"name":"Bo","code":"BQ3AXJ96","genes":{"power":0,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"generation":1,"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null},
{"id":3,"name":"Cy","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"generation":2,"hatched":false,"parents":[1,2],"birthFrame":200,"cut":20,"mutatedBit":3},
{"id":1,"name":"Ada","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"generation":1,"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}
]
}
)";

std::string Family(const std::string& cut, const std::string& mutation) {
    std::string text = kFamily;
    text.replace(text.find("CUT"), 3, cut);
    text.replace(text.find("MUTATION"), 8, mutation);
    return text;
}

std::vector<std::string> Lineages(const JsonValue& dump) {
    std::vector<std::string> bugs;
    for (const JsonValue& bug : Member(dump, "bugs").items) {
        bugs.push_back(LineageFields(bug));
    }
    return bugs;
}

// The inspector as the dump shows it: the bug shown, then its family tree by place.
std::string Inspector(const JsonValue& dump) {
    const JsonValue& inspector = Member(dump, "inspector");
    if (!inspector.IsObject()) {
        return "closed";
    }
    return Text(Member(inspector, "id")) + " " + Text(Member(inspector, "tree"));
}

// A family whose parents and grandparents have died is saved with its child and loaded in a new
// run: the dump's lineage fields and the inspector's tree (the dead ones included) are the
// same. A file of the previous build, which kept no cut or mutated bit, loads as well.
TEST(PersistRun, LineageAndTheFamilyTreeComeBackInANewRun) {
    CaseFolder folder("persist_lineage");
    folder.UseGamePack();
    // Drag Tavo onto Mirek: their child (id 9) appears above Mirek; point at it, open the
    // inspector.
    const std::string breedAndInspect = std::string(kSkipIntro) +
                                        "30 mouse 300 500\n31 button left down\n"
                                        "32 mouse 450 500\n33 mouse 603 500\n"
                                        "34 button left up\n40 mouse 584 468\n"
                                        "41 key I down\n42 key I up\n";
    struct Case {
        const char* what;
        std::string file;
        std::string mirek;
    };
    const Case cases[] = {
        {"cut and mutation kept", Family("12", "5"),
         "id=7 name=Mirek generation=3 parents=[2,3] birthFrame=420 cut=12 mutatedBit=5 "
         "hatched=false "},
        {"saved by the previous build", Family("null", "null"),
         "id=7 name=Mirek generation=3 parents=[2,3] birthFrame=420 cut=null mutatedBit=null "
         "hatched=false "},
    };
    for (const Case& c : cases) {
        WriteText(folder.Work() / "family.json", c.file);
        const JsonValue first =
            Play(folder, {"--load", "family.json", "--save", "a.json", "--frames", "45"},
                 breedAndInspect);
        ASSERT_TRUE(Member(Member(first, "lastLoad"), "ok").boolean) << c.what;
        const std::vector<std::string> lineages = Lineages(first);
        ASSERT_EQ(lineages.size(), 3u) << c.what;
        EXPECT_NE(std::find(lineages.begin(), lineages.end(), c.mirek), lineages.end()) << c.what;
        // The child's cut and mutation are drawn by the breeding; the tree reaches Mirek's dead
        // parents (places 2, 3) and Cy's (places 8, 9).
        const std::string tree = "9 [7,4,2,3,null,null,null,null,1,2,null,null,null,null]";
        ASSERT_EQ(Inspector(first), tree) << c.what;

        PopulationSnapshot saved;
        std::string reason;
        ASSERT_TRUE(PopulationFile::Read(ReadText(folder.Work() / "a.json"), saved, reason))
            << c.what << ": " << reason;
        ASSERT_EQ(saved.ancestors.size(), 3u) << c.what;
        const auto child = std::find_if(saved.bugs.begin(), saved.bugs.end(),
                                        [](const SavedBug& bug) { return bug.id == 9; });
        ASSERT_NE(child, saved.bugs.end()) << c.what;
        EXPECT_TRUE(child->lineage.cut.has_value()) << c.what;

        // A new run loads it and points at the child where it was saved.
        const std::string point =
            std::string(kSkipIntro) + "3 mouse " + std::to_string(static_cast<int>(child->x)) +
            " " + std::to_string(static_cast<int>(child->y)) + "\n4 key I down\n5 key I up\n";
        bool loaded = false;
        for (int frames = 4; frames < 40 && !loaded; ++frames) {
            const JsonValue second =
                Play(folder, {"--load", "a.json", "--frames", std::to_string(frames)}, point);
            if (Member(second, "lastLoad").IsNull() || Inspector(second) == "closed" ||
                Text(Member(Member(second, "inspector"), "id")) == "null") {
                continue;
            }
            loaded = true;
            EXPECT_EQ(Lineages(second), lineages) << c.what;
            EXPECT_EQ(Inspector(second), tree) << c.what;
        }
        EXPECT_TRUE(loaded) << c.what << ": the child was never shown after the load";
    }
}

// The first population of a plain run with the same seed and script.
std::vector<std::string> DesignStart(const CaseFolder& folder) {
    return Bugs(Play(folder, {"--frames", "40"}, kSkipIntro));
}

TEST(PersistRun, BadFilesAreRefusedWholeWithTheirReasonAndTheRandomBugsHatch) {
    std::string many =
        "{\"format\":\"zemabugs-population\",\"version\":1,\"nextId\":20000,"
        "\"records\":{\"plain\":null,\"endurance\":null,\"stone\":null},"
        "\"lineage\":[],\"bugs\":[";
    const std::string one = std::string(kTwoBugs).substr(std::string(kTwoBugs).find("{\"id\":4"));
    const std::string bug = one.substr(0, one.find("\n"));
    for (int i = 1; i <= 10001; ++i) {
        std::string b = bug;
        b.replace(b.find("\"id\":4"), 6, "\"id\":" + std::to_string(i));
        many += (i > 1 ? "," : "") + b.substr(0, b.size() - 1);
    }
    many += "]}";
    std::string good = kTwoBugs;
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;  // none: the file is missing
        std::string reason;
    };
    const Case cases[] = {
        {"missing", "", "there is no file"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"not JSON", "Tavo 300 500\n", "not JSON"},
        {"another format", replaced("zemabugs-population", "zemabugs-stats"),
         "not a Zema Bugs population file"},
        {"a newer version", replaced("\"version\":1", "\"version\":2"),
         "made by a newer version of the game"},
        {"a gene out of range", replaced("\"speed\":15,\"red\":3", "\"speed\":16,\"red\":3"),
         "\"speed\" is 16, outside 0 to 15"},
        {"a position not finite", replaced("\"x\":600", "\"x\":1e999"),
         "\"x\" is not a finite number"},
        {"more than 10,000 bugs", many, "more than 10,000 bugs"},
        {"duplicate ids", replaced("\"id\":7", "\"id\":4"), "share the id 4"},
        {"a cut beyond the genome", replaced("\"cut\":null", "\"cut\":40"),
         "\"cut\" is 40, outside 0 to 33"},
        {"a parent younger than its child",
         replaced("\"hatched\":true,\"parents\":null,\"birthFrame\":0,\"cut\":null",
                  "\"hatched\":false,\"parents\":[1,8],\"birthFrame\":0,\"cut\":null"),
         "its parent 8 is younger than itself"},
    };
    CaseFolder folder("persist_bad_files");
    folder.UseGamePack();
    const std::vector<std::string> design = DesignStart(folder);
    ASSERT_EQ(design.size(), 5u);
    for (const Case& c : cases) {
        fs::remove(folder.Work() / "bad.json");
        if (!c.text.empty()) {
            WriteText(folder.Work() / "bad.json", c.text);
        }
        const JsonValue dump = Play(folder, {"--load", "bad.json", "--frames", "40"}, kSkipIntro);
        const JsonValue& load = Member(dump, "lastLoad");
        ASSERT_TRUE(load.IsObject()) << c.what;
        EXPECT_FALSE(Member(load, "ok").boolean) << c.what;
        EXPECT_NE(Member(load, "reason").text.find(c.reason), std::string::npos)
            << c.what << ": " << Member(load, "reason").text;
        EXPECT_EQ(Bugs(dump), design) << c.what;
        if (!c.text.empty()) {
            EXPECT_EQ(ReadText(folder.Work() / "bad.json"), c.text) << c.what;
        }
    }
}

TEST(PersistRun, F9WithABadSlotKeepsThePopulationAndSaysWhy) {
    CaseFolder folder("persist_bad_slot");
    folder.UseGamePack();
    const std::vector<std::string> design = DesignStart(folder);
    fs::create_directories(folder.Home() / "data" / "zemabugs");
    WriteText(folder.Home() / "data" / "zemabugs" / "population.json", "{\"format\":");
    const JsonValue dump = Play(folder, {"--frames", "40"},
                                std::string(kSkipIntro) + "30 key F9 down\n31 key F9 up\n");
    EXPECT_EQ(Bugs(dump), design);
    EXPECT_NE(Member(dump, "notice").text.find("Not loaded: not a population file"),
              std::string::npos)
        << Member(dump, "notice").text;
    EXPECT_EQ(Member(dump, "saveSlot").text,
              (folder.Home() / "data" / "zemabugs" / "population.json").string());
}

TEST(PersistRun, F5SavesToTheSlotKeepsTheOldFileAsBakAndF9LoadsIt) {
    CaseFolder folder("persist_slot");
    folder.UseGamePack();
    const fs::path slot = folder.Home() / "data" / "zemabugs" / "population.json";
    const JsonValue first = Play(folder, {"--frames", "40"},
                                 std::string(kSkipIntro) + "30 key F5 down\n31 key F5 up\n");
    EXPECT_EQ(Member(first, "notice").text, "Saved 5 bugs");
    const std::string saved = ReadText(slot);
    EXPECT_FALSE(fs::exists(slot.string() + ".bak"));
    // Another run: the start tells of the slot, F5 keeps the old file as .bak, F9 loads.
    const JsonValue second = Play(folder, {"--frames", "60", "--seed", "99"},
                                  std::string(kSkipIntro) +
                                      "35 key F5 down\n36 key F5 up\n"
                                      "40 key F9 down\n41 key F9 up\n");
    EXPECT_EQ(ReadText(slot.string() + ".bak"), saved);
    EXPECT_EQ(Member(second, "notice").text, "Loaded 5 bugs");
    const JsonValue third = Play(folder, {"--frames", "25"}, kSkipIntro);
    EXPECT_EQ(Member(third, "notice").text, "F9 continues with your 5 bugs");
}

TEST(PersistRun, CodesGoThroughTheClipboard) {
    CaseFolder folder("persist_codes");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const JsonValue copied = Play(folder, {"--load", "two.json", "--frames", "40"},
                                  std::string(kSkipIntro) +
                                      "30 mouse 300 500\n32 key LCTRL down\n33 key C down\n"
                                      "34 key C up\n35 key LCTRL up\n");
    EXPECT_EQ(Member(copied, "clipboard").text, "BQ3AXK9D");
    EXPECT_EQ(Member(copied, "notice").text, "Copied Tavo's code");

    const JsonValue refused = Play(folder, {"--load", "two.json", "--frames", "40"},
                                   std::string(kSkipIntro) +
                                       "30 mouse 450 200\n31 clipboard BQ3AXK9E\n"
                                       "32 key RCTRL down\n33 key V down\n34 key V up\n");
    EXPECT_EQ(Bugs(refused).size(), 2u);
    EXPECT_EQ(Member(refused, "notice").text,
              "Not a code: the text fails its check: a character is wrong or two are swapped");

    const JsonValue hatched = Play(folder, {"--load", "two.json", "--frames", "40"},
                                   std::string(kSkipIntro) +
                                       "30 mouse 450 200\n31 clipboard  bq3axj96\n"
                                       "32 key LCTRL down\n33 key V down\n34 key V up\n");
    ASSERT_EQ(Member(hatched, "bugs").items.size(), 3u);
    bool found = false;
    for (const JsonValue& bug : Member(hatched, "bugs").items) {
        if (Member(bug, "id").text == "9") {
            found = true;
            EXPECT_EQ(Member(bug, "code").text, "BQ3AXJ96");
            EXPECT_EQ(Member(bug, "generation").text, "1");
            EXPECT_EQ(Member(bug, "x").text, "450");
            EXPECT_EQ(Member(bug, "parentA").IsNull(), true);
        }
    }
    EXPECT_TRUE(found);
}

// The intro hurried on, then the game sped up to 8x: more than 5 minutes of play (15,000 game
// frames) pass by shown frame 1,900, and the run closes as a window would at `closeAt`.
std::string FiveMinutesAt8x(int closeAt) {
    return std::string(kSkipIntro) +
           "20 key PLUS down\n21 key PLUS up\n22 key PLUS down\n23 key PLUS up\n"
           "24 key PLUS down\n25 key PLUS up\n" +
           std::to_string(closeAt) + " close\n";
}

PopulationSnapshot ReadPopulation(const fs::path& file) {
    PopulationSnapshot snapshot;
    std::string reason;
    EXPECT_TRUE(PopulationFile::Read(ReadText(file), snapshot, reason)) << file << ": " << reason;
    return snapshot;
}

std::vector<std::string> Names(const PopulationSnapshot& snapshot) {
    std::vector<std::string> names;
    for (const SavedBug& bug : snapshot.bugs) {
        names.push_back(std::to_string(bug.id) + " " + bug.name);
    }
    return names;
}

// With --autosave a headless run saves as a window does: once after 5 minutes of play (the end
// goes to --save's file here, so the slot holds that save alone), and when it is closed.
TEST(PersistRun, AutosaveAfterFiveMinutesOfPlayAndOnClose) {
    CaseFolder folder("persist_autosave");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path slot = folder.Home() / "data" / "zemabugs" / "population.json";
    const std::vector<std::string> two = {"4 Tavo", "7 Mirek"};

    const JsonValue timed = Play(
        folder, {"--autosave", "--load", "two.json", "--save", "end.json", "--frames", "100000"},
        FiveMinutesAt8x(1950));
    EXPECT_EQ(Text(Member(timed, "frame")), "1949") << "the close ends the run before its frame";
    EXPECT_EQ(Text(Member(timed, "speed")), "8");
    EXPECT_EQ(Member(Member(timed, "lastSave"), "path").text, "end.json");
    ASSERT_TRUE(fs::exists(slot)) << "no autosave";
    EXPECT_FALSE(fs::exists(slot.string() + ".bak")) << "the slot was written more than once";
    const PopulationSnapshot autosaved = ReadPopulation(slot);
    const PopulationSnapshot ended = ReadPopulation(folder.Work() / "end.json");
    EXPECT_EQ(Names(autosaved), two);
    EXPECT_EQ(Names(ended), two);
    for (std::size_t i = 0; i < autosaved.bugs.size() && i < ended.bugs.size(); ++i) {
        // Saved at the 15,000th frame of play, counting the one the file was loaded in (the
        // world had not yet run in it): 14,999 frames of life gone. And before the end.
        EXPECT_EQ(autosaved.bugs[i].life, 300000.0f - 14999.0f) << two[i];
        EXPECT_GT(autosaved.bugs[i].life, ended.bugs[i].life) << two[i];
    }

    // Closed after a few seconds: the close saves to the slot (the old one becomes .bak).
    const JsonValue closed =
        Play(folder, {"--autosave", "--load", "two.json", "--frames", "100000"},
             std::string(kSkipIntro) + "60 close\n");
    EXPECT_EQ(Text(Member(closed, "frame")), "59");
    const JsonValue& save = Member(closed, "lastSave");
    EXPECT_TRUE(Member(save, "ok").boolean) << Text(Member(save, "reason"));
    EXPECT_EQ(Member(save, "path").text, slot.string());
    EXPECT_EQ(Names(ReadPopulation(slot)), two);
    EXPECT_EQ(ReadPopulation(slot.string() + ".bak"), autosaved);

    // Without --autosave a closed headless run writes nothing.
    fs::remove_all(folder.Home() / "data");
    const JsonValue plain = Play(folder, {"--load", "two.json", "--frames", "100000"},
                                 std::string(kSkipIntro) + "60 close\n");
    EXPECT_TRUE(Member(plain, "lastSave").IsNull());
    EXPECT_FALSE(fs::exists(slot));
}

// A slot that cannot be written: the autosave says so in a notice, the save on close fails with
// its reason, and what was on disk stays as it was.
TEST(PersistRun, AFailingSlotGivesANoticeAndKeepsTheOldFile) {
    CaseFolder folder("persist_autosave_fails");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path data = folder.Home() / "data";
    struct Case {
        const char* what;
        // What stands in the way, made in the data folder; the file whose text must not change.
        std::function<fs::path()> block;
        const char* reason;
    };
    const Case cases[] = {
        {"the slot's folder is a file",
         [&] {
             WriteText(data / "zemabugs", "not a folder");
             return data / "zemabugs";
         },
         ""},
        {"the backup is a folder",
         [&] {
             WriteText(data / "zemabugs" / "population.json", kTwoBugs);
             WriteText(data / "zemabugs" / "population.json.bak" / "keep.txt", "mine");
             return data / "zemabugs" / "population.json";
         },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path kept = c.block();
        const std::string before = ReadText(kept);
        const JsonValue dump =
            Play(folder, {"--autosave", "--load", "two.json", "--frames", "100000"},
                 FiveMinutesAt8x(1950));
        EXPECT_EQ(Member(dump, "notice").text.rfind("Autosave failed: ", 0), 0u)
            << c.what << ": " << Text(Member(dump, "notice"));
        EXPECT_NE(Member(dump, "notice").text.find(c.reason), std::string::npos) << c.what;
        const JsonValue& save = Member(dump, "lastSave");
        ASSERT_TRUE(save.IsObject()) << c.what;
        EXPECT_FALSE(Member(save, "ok").boolean) << c.what;
        EXPECT_NE(Text(Member(save, "reason")).find(c.reason), std::string::npos)
            << c.what << ": " << Text(Member(save, "reason"));
        EXPECT_EQ(ReadText(kept), before) << c.what;
    }
}

// A save killed at a random moment leaves the slot whole: the previous file or the new one.
TEST(PersistRun, AKillDuringASaveLeavesThePreviousFileWhole) {
    CaseFolder folder("persist_kill");
    folder.UseGamePack();
    std::string script = kSkipIntro;
    for (int frame = 30; frame < 100000; frame += 4) {
        script +=
            std::to_string(frame) + " key F5 down\n" + std::to_string(frame + 1) + " key F5 up\n";
    }
    WriteText(folder.Work() / "script.txt", script);
    const fs::path data = folder.Home() / "data";
    const fs::path slot = data / "zemabugs" / "population.json";
    for (int round = 0; round < 4; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            ::setenv("HOME", folder.Home().c_str(), 1);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet < 0 || ::dup2(quiet, 1) < 0 || ::dup2(quiet, 2) < 0 ||
                ::chdir(folder.Work().c_str()) != 0) {
                ::_exit(127);
            }
            const std::string game = (folder.Bin() / "zemabugs").string();
            ::execl(game.c_str(), game.c_str(), "--headless", "--bugs", "3000", "--frames",
                    "100000", "--input", "script.txt", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait for a first save, then kill at a moment that moves with each round.
        for (int waited = 0; waited < 600 && !fs::exists(slot); ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 97 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(slot)) << "round " << round;
        for (const fs::path& file : {slot, fs::path(slot.string() + ".bak")}) {
            if (!fs::exists(file)) {
                continue;
            }
            PopulationSnapshot snapshot;
            std::string reason;
            EXPECT_TRUE(PopulationFile::Read(ReadText(file), snapshot, reason))
                << file << " after round " << round << ": " << reason;
        }
    }
}

}  // namespace
