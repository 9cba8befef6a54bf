// Keeping the population, played through the real game binary: a bred population saved and
// loaded in a new run comes back field for field, a bad file is refused whole with its reason,
// a save killed half way leaves the previous file whole, and genome codes go through the
// clipboard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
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
using game_run::ParseJson;
using game_run::ReadText;
using game_run::RequiredMember;
using game_run::RunProgram;
using game_run::RunResult;
using game_run::WriteText;

namespace {

using game_run::kTwoBugs;

// A click that hurries the intro on, so the first population comes within a few frames.
const char* const kSkipIntro = "1 mouse 10 10\n2 button left down\n3 button left up\n";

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
        text += std::string(key) + "=" + Text(RequiredMember(bug, key)) + " ";
    }
    return text;
}

// Where a bug came from, as the dump gives it.
std::string LineageFields(const JsonValue& bug) {
    std::string text;
    for (const char* key :
         {"id", "name", "generation", "parents", "birthFrame", "cut", "mutatedBit", "hatched"}) {
        text += std::string(key) + "=" + Text(RequiredMember(bug, key)) + " ";
    }
    return text;
}

std::vector<std::string> Bugs(const JsonValue& dump) {
    std::vector<std::string> bugs;
    for (const JsonValue& bug : RequiredMember(dump, "bugs").items) {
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
    ASSERT_TRUE(RequiredMember(RequiredMember(first, "lastLoad"), "ok").boolean);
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
        if (RequiredMember(second, "lastLoad").IsNull()) {
            continue;
        }
        EXPECT_TRUE(RequiredMember(RequiredMember(second, "lastLoad"), "ok").boolean);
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
    for (const JsonValue& bug : RequiredMember(dump, "bugs").items) {
        bugs.push_back(LineageFields(bug));
    }
    return bugs;
}

// The inspector as the dump shows it: the bug shown, then its family tree by place.
std::string Inspector(const JsonValue& dump) {
    const JsonValue& inspector = RequiredMember(dump, "inspector");
    if (!inspector.IsObject()) {
        return "closed";
    }
    return Text(RequiredMember(inspector, "id")) + " " + Text(RequiredMember(inspector, "tree"));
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
        ASSERT_TRUE(RequiredMember(RequiredMember(first, "lastLoad"), "ok").boolean) << c.what;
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
            if (RequiredMember(second, "lastLoad").IsNull() || Inspector(second) == "closed" ||
                Text(RequiredMember(RequiredMember(second, "inspector"), "id")) == "null") {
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

// A file that cannot be loaded stops a headless run before its first frame (status 2) with the
// reason, and nothing is written over it.
TEST(PersistRun, BadFilesAreRefusedWholeWithTheirReasonAndNothingIsWrittenOverThem) {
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
        {"a newer version", replaced("\"version\":1", "\"version\":3"),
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
    for (const Case& c : cases) {
        fs::remove(folder.Work() / "bad.json");
        fs::remove(folder.Work() / "dump.json");
        if (!c.text.empty()) {
            WriteText(folder.Work() / "bad.json", c.text);
        }
        // --load F --save F: a refused F is neither played nor written over.
        WriteText(folder.Work() / "script.txt", kSkipIntro);
        const RunResult run = folder.RunGame(
            {"--headless", "--seed", "11", "--input", "script.txt", "--dump", "dump.json", "--load",
             "bad.json", "--save", "bad.json", "--frames", "40"},
            {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_NE(run.err.find("cannot load the population bad.json: "), std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(fs::exists(folder.Work() / "dump.json")) << c.what;
        if (c.text.empty()) {
            EXPECT_FALSE(fs::exists(folder.Work() / "bad.json")) << c.what;
        } else {
            EXPECT_EQ(ReadText(folder.Work() / "bad.json"), c.text) << c.what;
        }
        EXPECT_FALSE(fs::exists(folder.Home() / "data" / "zemabugs" / "population.json")) << c.what;
    }
}

// A run that ends before the first bugs hatch saves nothing: --load F --save F ended in the
// intro leaves F as it was, and so does a window's close then (here --autosave's).
TEST(PersistRun, NothingIsSavedBeforeTheFirstBugsHatch) {
    CaseFolder folder("persist_intro_end");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--load", "two.json", "--save", "two.json", "--frames", "10"},
          std::vector<std::string>{"--autosave", "--load", "two.json", "--frames", "100"}}) {
        const JsonValue dump = Play(folder, args, "5 close\n");
        EXPECT_TRUE(RequiredMember(dump, "lastSave").IsNull()) << args.front();
        EXPECT_TRUE(RequiredMember(dump, "lastLoad").IsNull()) << args.front();
        EXPECT_EQ(ReadText(folder.Work() / "two.json"), kTwoBugs) << args.front();
    }
    EXPECT_FALSE(fs::exists(folder.Home() / "data" / "zemabugs" / "population.json"));
}

// A slot that cannot be read is set aside at the start, with a notice, and never written over;
// F9 then finds nothing to load and the bugs on the field stay.
TEST(PersistRun, ABadSlotIsSetAsideAndF9KeepsThePopulation) {
    CaseFolder folder("persist_bad_slot");
    folder.UseGamePack();
    const std::vector<std::string> design = DesignStart(folder);
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    fs::create_directories(saves);
    WriteText(saves / "population.json", "{\"format\":");
    const JsonValue start = Play(folder, {"--frames", "5"}, kSkipIntro);
    EXPECT_EQ(RequiredMember(start, "notice")
                  .text.rfind("Set aside population.json: not a population file", 0),
              0u)
        << Text(RequiredMember(start, "notice"));
    EXPECT_FALSE(fs::exists(saves / "population.json"));
    EXPECT_EQ(ReadText(saves / "population.json.damaged"), "{\"format\":");
    EXPECT_TRUE(RequiredMember(start, "saves").items.empty());

    const JsonValue dump = Play(folder, {"--frames", "40"},
                                std::string(kSkipIntro) + "30 key F9 down\n31 key F9 up\n");
    EXPECT_EQ(Bugs(dump), design);
    EXPECT_EQ(RequiredMember(dump, "notice").text, "Not loaded: there is no saved population");
    EXPECT_EQ(RequiredMember(dump, "saveSlot").text, (saves / "population.json").string());
    EXPECT_EQ(ReadText(saves / "population.json.damaged"), "{\"format\":");
}

// The history's entries as the dump lists them: "file line bugs readable thisLine".
std::vector<std::string> Saves(const JsonValue& dump) {
    std::vector<std::string> saves;
    for (const JsonValue& entry : RequiredMember(dump, "saves").items) {
        saves.push_back(fs::path(RequiredMember(entry, "path").text).filename().string() + " " +
                        RequiredMember(entry, "line").text + " " +
                        Text(RequiredMember(entry, "bugs")) + " " +
                        Text(RequiredMember(entry, "readable")) + " " +
                        Text(RequiredMember(entry, "thisLine")));
    }
    std::sort(saves.begin(), saves.end());
    return saves;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The saved populations of the folder (earlier saves named by their time), as "line bugs". The
// player's profile lives beside them and is no population.
std::vector<std::string> History(const fs::path& folder) {
    std::vector<std::string> history;
    for (const std::string& name : Names(folder)) {
        if (name.ends_with(".json") && name != "profile.json") {
            PopulationSnapshot snapshot;
            std::string reason;
            EXPECT_TRUE(PopulationFile::Read(ReadText(folder / name), snapshot, reason))
                << name << ": " << reason;
            history.push_back(name.substr(0, name.find('.')) + " " +
                              std::to_string(snapshot.bugs.size()));
        }
    }
    std::sort(history.begin(), history.end());
    return history;
}

// F5 saves this game's line; a later game that loads nothing starts a line of its own and its
// saves never touch the first; F9 with two saved populations opens the load panel, where Enter
// loads the chosen one and makes its line the game's.
TEST(PersistRun, EachGameSavesItsOwnLineAndF9ListsThem) {
    CaseFolder folder("persist_slot");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    const fs::path slot = saves / "population.json";
    const JsonValue first = Play(folder, {"--load", "two.json", "--frames", "40"},
                                 std::string(kSkipIntro) + "30 key F5 down\n31 key F5 up\n");
    EXPECT_EQ(RequiredMember(first, "notice").text, "Saved 2 bugs");
    EXPECT_EQ(RequiredMember(first, "line").text, "population");
    const std::string saved = ReadText(slot);

    // Another game: the hint tells of the save and stays past a notice's 3 seconds, F5 saves a
    // new line, F9 opens the panel.
    const JsonValue second = Play(folder, {"--frames", "300", "--seed", "99"},
                                  std::string(kSkipIntro) +
                                      "35 key F5 down\n36 key F5 up\n"
                                      "280 key F9 down\n281 key F9 up\n");
    EXPECT_EQ(ReadText(slot), saved);
    EXPECT_EQ(RequiredMember(second, "line").text, "population-2");
    EXPECT_EQ(Text(RequiredMember(second, "overlay")), "saves");
    EXPECT_EQ(RequiredMember(second, "notice").text, "F9 continues with your 2 bugs");
    EXPECT_EQ(Saves(second), (std::vector<std::string>{"population-2.json population-2 5 true true",
                                                       "population.json population 2 true false"}));
    EXPECT_EQ(History(saves), (std::vector<std::string>{"population 2", "population-2 5"}));

    // The first save an hour older, so the panel's order does not hang on the clock's second.
    fs::last_write_time(slot, fs::last_write_time(slot) - std::chrono::hours(1));
    // A third: down to the older population, Enter loads it, and its line is the game's: F5
    // keeps its previous population as an earlier save.
    const JsonValue third = Play(folder, {"--frames", "60"},
                                 std::string(kSkipIntro) +
                                     "30 key F9 down\n31 key F9 up\n"
                                     "32 key DOWN down\n33 key DOWN up\n"
                                     "34 key ENTER down\n35 key ENTER up\n"
                                     "40 key F5 down\n41 key F5 up\n");
    EXPECT_TRUE(RequiredMember(third, "overlay").IsNull());
    EXPECT_EQ(RequiredMember(RequiredMember(third, "lastLoad"), "path").text, slot.string());
    EXPECT_EQ(Bugs(third).size(), 2u);
    EXPECT_EQ(RequiredMember(third, "line").text, "population");
    const std::vector<std::string> history = History(saves);
    EXPECT_EQ(history,
              (std::vector<std::string>{"population 2", "population 2", "population-2 5"}));
    EXPECT_EQ(RequiredMember(third, "saves").items.size(), 3u);
}

TEST(PersistRun, CodesGoThroughTheClipboard) {
    CaseFolder folder("persist_codes");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const JsonValue copied = Play(folder, {"--load", "two.json", "--frames", "40"},
                                  std::string(kSkipIntro) +
                                      "30 mouse 300 500\n32 key LCTRL down\n33 key C down\n"
                                      "34 key C up\n35 key LCTRL up\n");
    EXPECT_EQ(RequiredMember(copied, "clipboard").text, "BQ3AXK9D");
    EXPECT_EQ(RequiredMember(copied, "notice").text, "Copied Tavo's code");

    const JsonValue refused = Play(folder, {"--load", "two.json", "--frames", "40"},
                                   std::string(kSkipIntro) +
                                       "30 mouse 450 200\n31 clipboard BQ3AXK9E\n"
                                       "32 key RCTRL down\n33 key V down\n34 key V up\n");
    EXPECT_EQ(Bugs(refused).size(), 2u);
    EXPECT_EQ(RequiredMember(refused, "notice").text,
              "Not a code: the text fails its check: a character is wrong or two are swapped");

    const JsonValue hatched = Play(folder, {"--load", "two.json", "--frames", "40"},
                                   std::string(kSkipIntro) +
                                       "30 mouse 450 200\n31 clipboard  bq3axj96\n"
                                       "32 key LCTRL down\n33 key V down\n34 key V up\n");
    ASSERT_EQ(RequiredMember(hatched, "bugs").items.size(), 3u);
    bool found = false;
    for (const JsonValue& bug : RequiredMember(hatched, "bugs").items) {
        if (RequiredMember(bug, "id").text == "9") {
            found = true;
            EXPECT_EQ(RequiredMember(bug, "code").text, "BQ3AXJ96");
            EXPECT_EQ(RequiredMember(bug, "generation").text, "1");
            EXPECT_EQ(RequiredMember(bug, "x").text, "450");
            EXPECT_EQ(RequiredMember(bug, "parentA").IsNull(), true);
        }
    }
    EXPECT_TRUE(found);
}

// A code given at the start (a shared link in the browser) hatches in the middle of the field
// once play begins, beside the loaded bugs; one that fails its check leaves only a notice,
// and the intro is not cut short to hatch it.
TEST(PersistRun, ACodeGivenAtTheStartHatchesWhenPlayBegins) {
    CaseFolder folder("persist_start_code");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    struct Case {
        const char* code;
        std::size_t bugs;
        const char* notice;
    };
    const Case cases[] = {
        {" bq3axj96", 3, nullptr},
        {"BQ3AXK9E", 2,
         "Not a code: the text fails its check: a character is wrong or two are swapped"},
        {"\x1b[2J", 2, nullptr},
    };
    for (const Case& c : cases) {
        const JsonValue dump =
            Play(folder, {"--load", "two.json", "--frames", "40", "--hatch", c.code}, kSkipIntro);
        ASSERT_EQ(RequiredMember(dump, "bugs").items.size(), c.bugs) << c.code;
        const std::string notice = RequiredMember(dump, "notice").text;
        if (c.notice != nullptr) {
            EXPECT_EQ(notice, c.notice);
        } else if (c.bugs == 2) {
            // A control character is named by its byte, never echoed raw.
            EXPECT_EQ(notice.rfind("Not a code: the text ", 0), 0u) << notice;
            EXPECT_EQ(notice.find('\x1b'), std::string::npos) << notice;
        } else {
            EXPECT_EQ(notice.rfind("Hatched ", 0), 0u) << notice;
            // The loaded bugs keep ids 4 and 7; the newcomer takes the next, 9.
            bool found = false;
            for (const JsonValue& bug : RequiredMember(dump, "bugs").items) {
                if (RequiredMember(bug, "id").text == "9") {
                    found = true;
                    EXPECT_EQ(RequiredMember(bug, "code").text, "BQ3AXJ96");
                    EXPECT_EQ(RequiredMember(bug, "x").text, "480");
                    EXPECT_EQ(RequiredMember(bug, "y").text, "480");
                    EXPECT_TRUE(RequiredMember(bug, "parentA").IsNull());
                }
            }
            EXPECT_TRUE(found);
        }
    }
    // Still in the intro at the last frame: nothing hatched yet.
    const JsonValue early =
        Play(folder, {"--load", "two.json", "--frames", "5", "--hatch", "BQ3AXJ96"}, "");
    EXPECT_EQ(RequiredMember(early, "bugs").items.size(), 0u);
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
// goes to --save's file here, so the line holds that save alone), and when it is closed. A game
// that loaded a file from outside the history plays a new line, so a second one never writes
// over the first one's population.
TEST(PersistRun, AutosaveAfterFiveMinutesOfPlayAndOnClose) {
    CaseFolder folder("persist_autosave");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    const fs::path slot = saves / "population.json";
    const std::vector<std::string> two = {"4 Tavo", "7 Mirek"};

    const JsonValue timed = Play(
        folder, {"--autosave", "--load", "two.json", "--save", "end.json", "--frames", "100000"},
        FiveMinutesAt8x(1950));
    EXPECT_EQ(Text(RequiredMember(timed, "frame")), "1949")
        << "the close ends the run before its frame";
    EXPECT_EQ(Text(RequiredMember(timed, "speed")), "8");
    EXPECT_EQ(RequiredMember(RequiredMember(timed, "lastSave"), "path").text, "end.json");
    ASSERT_TRUE(fs::exists(slot)) << "no autosave";
    EXPECT_EQ(History(saves), std::vector<std::string>{"population 2"})
        << "the line was written more than once";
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

    // Closed after a few seconds: the close saves the game's own new line.
    const JsonValue closed =
        Play(folder, {"--autosave", "--load", "two.json", "--frames", "100000"},
             std::string(kSkipIntro) + "60 close\n");
    EXPECT_EQ(Text(RequiredMember(closed, "frame")), "59");
    const JsonValue& save = RequiredMember(closed, "lastSave");
    EXPECT_TRUE(RequiredMember(save, "ok").boolean) << Text(RequiredMember(save, "reason"));
    EXPECT_EQ(RequiredMember(save, "path").text, (saves / "population-2.json").string());
    EXPECT_EQ(Names(ReadPopulation(saves / "population-2.json")), two);
    EXPECT_EQ(ReadPopulation(slot), autosaved);

    // Without --autosave a closed headless run writes nothing.
    fs::remove_all(folder.Home() / "data");
    const JsonValue plain = Play(folder, {"--load", "two.json", "--frames", "100000"},
                                 std::string(kSkipIntro) + "60 close\n");
    EXPECT_TRUE(RequiredMember(plain, "lastSave").IsNull());
    EXPECT_FALSE(fs::exists(slot));
}

// A save folder that cannot be made: the autosave says so in a notice, the save on close fails
// with its reason, in a message box too, and what was on disk stays as it was.
TEST(PersistRun, AFolderThatCannotBeMadeGivesANoticeAndAMessage) {
    CaseFolder folder("persist_autosave_fails");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path data = folder.Home() / "data";
    fs::create_directories(data);
    WriteText(data / "zemabugs", "not a folder");
    RunResult run;
    const JsonValue dump = Play(folder, {"--autosave", "--load", "two.json", "--frames", "100000"},
                                FiveMinutesAt8x(1950), &run);
    EXPECT_EQ(RequiredMember(dump, "notice").text.rfind("Autosave failed: ", 0), 0u)
        << Text(RequiredMember(dump, "notice"));
    const JsonValue& save = RequiredMember(dump, "lastSave");
    ASSERT_TRUE(save.IsObject());
    EXPECT_FALSE(RequiredMember(save, "ok").boolean);
    EXPECT_NE(run.err.find("Your bugs could not be saved: "), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(data / "zemabugs"), "not a folder");
}

// What stands where a save or its backup would go never stops the save: a folder or a link
// where the old backup was, a folder where the line's file was, a slot too large to read, a
// stale temporary file. The save goes through (under a fresh name where it must) and nothing
// that was there is lost.
TEST(PersistRun, NothingInTheFolderBlocksASave) {
    CaseFolder folder("persist_blocked");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path data = folder.Home() / "data";
    const fs::path saves = data / "zemabugs";
    struct Case {
        const char* what;
        std::function<void()> block;
        // The run loads the slot (else two.json).
        bool loadSlot;
        // Where the closing save must land.
        const char* savedAs;
        // What stood in the way, still there afterwards.
        const char* stays;
    };
    const Case cases[] = {
        {"the backup is a folder",
         [&] { WriteText(saves / "population.json.bak" / "keep.txt", "mine"); }, true,
         "population.json", "population.json.bak/keep.txt"},
        {"the backup is a link",
         [&] { fs::create_symlink(folder.Work() / "two.json", saves / "population.json.bak"); },
         true, "population.json", "population.json.bak"},
        {"the line's file is a folder",
         [&] {
             fs::remove(saves / "population.json");
             WriteText(saves / "population.json" / "keep.txt", "mine");
         },
         false, "population-2.json", "population.json/keep.txt"},
        {"a stale temporary file",
         [&] { WriteText(saves / "population.json.AbC123.part", "{\"format\":"); }, true,
         "population.json", "population.json.AbC123.part"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::create_directories(saves);
        WriteText(saves / "population.json", kTwoBugs);
        c.block();
        std::vector<std::string> args = {"--autosave", "--frames", "100000"};
        args.push_back("--load");
        args.push_back(c.loadSlot ? (saves / "population.json").string() : "two.json");
        RunResult run;
        const JsonValue dump =
            Play(folder, args, std::string(kSkipIntro) + "30 key F5 down\n31 key F5 up\n60 close\n",
                 &run);
        const JsonValue& save = RequiredMember(dump, "lastSave");
        EXPECT_TRUE(RequiredMember(save, "ok").boolean)
            << c.what << ": " << Text(RequiredMember(save, "reason"));
        EXPECT_EQ(fs::path(RequiredMember(save, "path").text).filename(), c.savedAs) << c.what;
        EXPECT_EQ(Names(ReadPopulation(saves / c.savedAs)),
                  (std::vector<std::string>{"4 Tavo", "7 Mirek"}))
            << c.what;
        EXPECT_EQ(run.err.find("could not be saved"), std::string::npos) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(saves / c.stays))) << c.what;
        if (fs::path(c.stays).filename() == "keep.txt") {
            EXPECT_EQ(ReadText(saves / c.stays), "mine") << c.what;
        }
    }

    // The backup of --save's file taken by a folder: the old file keeps a fresh name instead.
    fs::remove_all(data);
    WriteText(folder.Work() / "mine.json", kTwoBugs);
    WriteText(folder.Work() / "mine.json.bak" / "keep.txt", "mine");
    const JsonValue saved =
        Play(folder, {"--load", "two.json", "--save", "mine.json", "--frames", "60"}, kSkipIntro);
    EXPECT_TRUE(RequiredMember(RequiredMember(saved, "lastSave"), "ok").boolean)
        << Text(RequiredMember(RequiredMember(saved, "lastSave"), "reason"));
    int kept = 0;
    for (const std::string& name : Names(folder.Work())) {
        if (name.starts_with("mine.json.") && name.ends_with(".bak") && name != "mine.json.bak") {
            ++kept;
            EXPECT_EQ(ReadText(folder.Work() / name), kTwoBugs);
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(ReadText(folder.Work() / "mine.json.bak" / "keep.txt"), "mine");
}

// Files the game cannot read are set aside at the start and never saved over: a slot cut
// short next to a good backup, a slot from a newer version, a slot too large to read. The
// backup keeps its population and the session's bugs go to a line of their own.
TEST(PersistRun, UnreadableSavesAreSetAsideNeverOverwritten) {
    CaseFolder folder("persist_set_aside");
    folder.UseGamePack();
    const fs::path data = folder.Home() / "data";
    const fs::path saves = data / "zemabugs";
    std::string newer = kTwoBugs;
    newer.replace(newer.find("\"version\":1"), 11, "\"version\":3");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* aside;
        const char* reason;
    };
    const Case cases[] = {
        {"cut short",
         [&] { WriteText(saves / "population.json", std::string(kTwoBugs).substr(0, 300)); },
         "population.json.damaged", "cut short"},
        {"a newer version", [&] { WriteText(saves / "population.json", newer); },
         "population.json.newer", "newer version"},
        {"too large",
         [&] {
             WriteText(saves / "population.json", "{");
             fs::resize_file(saves / "population.json", std::uintmax_t{300} << 20);
         },
         "population.json.damaged", "larger than"},
    };
    for (const Case& c : cases) {
        fs::remove_all(data);
        fs::create_directories(saves);
        c.make();
        WriteText(saves / "population.json.bak", kTwoBugs);
        const std::uintmax_t size = fs::file_size(saves / "population.json");
        // Twice, as careless players do: each run only closes.
        for (int run = 0; run < 2; ++run) {
            const JsonValue dump = Play(folder, {"--autosave", "--frames", "100000"},
                                        std::string(kSkipIntro) + "600 close\n");
            EXPECT_TRUE(RequiredMember(RequiredMember(dump, "lastSave"), "ok").boolean) << c.what;
        }
        const std::string log = ReadText(folder.Log());
        EXPECT_NE(
            log.find("Set aside " + (saves / "population.json").string() + " as " + c.aside + ": "),
            std::string::npos)
            << c.what;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(saves / "population.json")) << c.what;
        EXPECT_EQ(fs::file_size(saves / c.aside), size) << c.what;
        EXPECT_EQ(ReadText(saves / "population.json.bak"), kTwoBugs) << c.what;
        EXPECT_EQ(History(saves), (std::vector<std::string>{"population-2 5", "population-3 5"}))
            << c.what;
        fs::remove(folder.Log());
    }
}

// Careless restarts: a player who misses the hint twice and closes the window each time keeps
// the bred stable; the hint stands until the player loads, breeds or presses N.
TEST(PersistRun, CarelessRestartsKeepTheStable) {
    CaseFolder folder("persist_careless");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    Play(folder, {"--autosave", "--load", "two.json", "--frames", "100"},
         std::string(kSkipIntro) + "60 close\n");
    const std::string stable = ReadText(saves / "population.json");
    for (int restart = 0; restart < 2; ++restart) {
        const JsonValue dump = Play(folder, {"--autosave", "--frames", "100000"},
                                    std::string(kSkipIntro) + "600 close\n");
        EXPECT_EQ(RequiredMember(dump, "notice").text.rfind("F9 continues with your ", 0), 0u)
            << Text(RequiredMember(dump, "notice"));
    }
    EXPECT_EQ(ReadText(saves / "population.json"), stable);
    EXPECT_EQ(History(saves),
              (std::vector<std::string>{"population 2", "population-2 5", "population-3 5"}));
    // N takes the hint away.
    const JsonValue renewed =
        Play(folder, {"--frames", "300"}, std::string(kSkipIntro) + "40 key N down\n41 key N up\n");
    EXPECT_TRUE(RequiredMember(renewed, "notice").IsNull())
        << Text(RequiredMember(renewed, "notice"));
}

// Old temporary files of ours are removed at the start; a fresh one (a save going on right now
// in another game) and files of other names stay.
TEST(PersistRun, StaleTemporaryFilesAreRemovedAtTheStart) {
    CaseFolder folder("persist_stale_parts");
    folder.UseGamePack();
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    fs::create_directories(saves);
    for (const char* name : {"population.json.AbC123.part", "population.json.bak.Zz9y8X",
                             "population.json.FrEsH1.part", "notes.part"}) {
        WriteText(saves / name, std::string(1000, 'x'));
    }
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name :
         {"population.json.AbC123.part", "population.json.bak.Zz9y8X", "notes.part"}) {
        fs::last_write_time(saves / name, old);
    }
    Play(folder, {"--frames", "5"}, kSkipIntro);
    EXPECT_EQ(Names(saves),
              (std::vector<std::string>{".lock", "notes.part", "population.json.FrEsH1.part"}));
    EXPECT_FALSE(fs::exists(saves / ".history-index")) << "written with nothing to remember";
}

// Permissions stay on every file the game replaces or keeps.
TEST(PersistRun, SavesKeepTheFilesPermissions) {
    CaseFolder folder("persist_modes");
    folder.UseGamePack();
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0600), fs::perms(0640)}) {
        fs::remove_all(saves);
        fs::create_directories(saves);
        WriteText(saves / "population.json", kTwoBugs);
        fs::permissions(saves / "population.json", mode);
        Play(folder, {"--load", (saves / "population.json").string(), "--frames", "40"},
             std::string(kSkipIntro) + "30 key F5 down\n31 key F5 up\n");
        for (const std::string& name : Names(saves)) {
            if (name.ends_with(".json")) {
                EXPECT_EQ(fs::status(saves / name).permissions() & fs::perms::all, mode) << name;
            }
        }
        EXPECT_EQ(History(saves), (std::vector<std::string>{"population 2", "population 2"}));
    }
}

// Two games at once pressing F5 together: one holds the folder, the other says so and saves a
// line of its own; neither pushes out the other's population.
TEST(PersistRun, TwoGamesAtOnceNeverWriteOneFile) {
    CaseFolder folder("persist_two_games");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const fs::path saves = folder.Home() / "data" / "zemabugs";
    fs::create_directories(saves);
    WriteText(saves / "population.json", kTwoBugs);
    std::string script = kSkipIntro;
    for (int frame = 30; frame < 1500; frame += 10) {
        script +=
            std::to_string(frame) + " key F5 down\n" + std::to_string(frame + 1) + " key F5 up\n";
    }
    WriteText(folder.Work() / "script.txt", script);
    RunResult results[2];
    std::vector<std::thread> games;
    for (int i = 0; i < 2; ++i) {
        games.emplace_back([&, i] {
            results[i] =
                folder.RunGame({"--headless", "--seed", std::to_string(20 + i), "--input",
                                "script.txt", "--load", (saves / "population.json").string(),
                                "--frames", "1500", "--dump", "dump" + std::to_string(i) + ".json"},
                               {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
        });
    }
    for (std::thread& game : games) {
        game.join();
    }
    std::vector<std::string> lines;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(results[i].exitCode, 0) << results[i].err;
        const JsonValue dump =
            ParseJson(ReadText(folder.Work() / ("dump" + std::to_string(i) + ".json")));
        lines.push_back(RequiredMember(dump, "line").text);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"population", "population-2"}));
    // Every file of the folder is a whole population: the first line's earlier saves, the
    // second game's line.
    for (const std::string& entry : History(saves)) {
        EXPECT_TRUE(entry == "population 2" || entry == "population-2 2") << entry;
    }
    const std::string log = ReadText(folder.Log());
    EXPECT_NE(log.find("locked by another game"), std::string::npos);

    // A game that finds the folder held says so, and its saves go to a line of its own.
    const int held = ::open((saves / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const JsonValue dump =
        Play(folder, {"--load", (saves / "population.json").string(), "--frames", "40"},
             std::string(kSkipIntro) + "30 key F5 down\n31 key F5 up\n");
    ::close(held);
    EXPECT_EQ(RequiredMember(dump, "line").text, "population-3");
    EXPECT_EQ(RequiredMember(RequiredMember(dump, "lastSave"), "path").text,
              (saves / "population-3.json").string());
}

// A 3,000-bug save killed at a random moment leaves every line of the history loadable: each
// file is the previous population or the new one, whole.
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
        // Every population of the history loads: each line's file and its earlier saves.
        for (const auto& entry : fs::directory_iterator(slot.parent_path())) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            PopulationSnapshot snapshot;
            std::string reason;
            EXPECT_TRUE(PopulationFile::Read(ReadText(entry.path()), snapshot, reason))
                << entry.path() << " after round " << round << ": " << reason;
        }
    }
}

}  // namespace

// The game never saves what it would refuse to load: from a file at the reader's limits, one
// breeding, a race and a new population later, the saved file reads back. Generations and race
// counts stop at their largest, ids run out (a bug made after the last id is not kept), and the
// field stops at 10,000 bugs (breeding and hatching say so).
TEST(PersistRun, TheGameNeverSavesWhatItCannotRead) {
    const std::string good = kTwoBugs;
    auto replaced = [&good](std::vector<std::pair<std::string, std::string>> changes) {
        std::string text = good;
        for (const auto& [from, to] : changes) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) {
                text.replace(at, from.size(), to);
            }
        }
        return text;
    };
    // Ten thousand bugs: Tavo and Mirek where the script drags, the rest out of the way.
    const std::string full = [] {
        PopulationSnapshot snapshot;
        std::string reason;
        EXPECT_TRUE(PopulationFile::Read(kTwoBugs, snapshot, reason)) << reason;
        SavedBug other = snapshot.bugs[0];
        for (std::uint64_t id = 10; snapshot.bugs.size() < PopulationFile::kMaxBugs; ++id) {
            other.id = id;
            other.name = "Bug" + std::to_string(id);
            other.x = 100.0f + static_cast<float>(id % 700);
            other.y = 880.0f;
            snapshot.bugs.push_back(other);
        }
        snapshot.nextId = 20000;
        return PopulationFile::Write(snapshot);
    }();
    const std::string breed = std::string(kSkipIntro) +
                              "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n"
                              "33 mouse 603 500\n34 button left up\n40 mouse 10 10\n";
    const std::string race = "50 key R down\n51 key R up\n";
    const std::string paste =
        "60 clipboard BQ3AXK9D\n61 mouse 480 300\n62 key LCTRL down\n"
        "63 key V down\n64 key V up\n65 key LCTRL up\n";
    struct Case {
        const char* what;
        std::string file;
        std::string script;
        std::size_t savedBugs;
        // A piece of the saved file, and the notice at the end ("" for either: not looked at).
        std::string savedPiece;
        std::string notice;
        const char* frames = "120";
    };
    const Case cases[] = {
        {"generation at its largest",
         replaced({{"\"generation\":2,", "\"generation\":2147483647,"}}), breed, 3,
         "\"generation\":2147483647,\"records\":{\"races\":0", ""},
        {"race counts at their largest",
         replaced({{"\"races\":3,\"wins\":1,\"podiums\":2",
                    "\"races\":2147483647,\"wins\":"
                    "2147483647,\"podiums\":2147483647"}}),
         breed + race, 3, "\"races\":2147483647,\"wins\":2147483647,\"podiums\":2147483647", "",
         "700"},
        {"the last id given",
         replaced({{"\"nextId\":9", "\"nextId\":4294967295"}, {"\"id\":7", "\"id\":4294967294"}}),
         breed, 2, "\"nextId\":4294967295", ""},
        {"ten thousand bugs bred", full, breed, PopulationFile::kMaxBugs, "",
         "Not bred: the field holds 10,000 bugs, the most a save keeps"},
        {"ten thousand bugs and a code pasted", full, std::string(kSkipIntro) + paste,
         PopulationFile::kMaxBugs, "",
         "Not hatched: the field holds 10,000 bugs, the most a save keeps"},
    };
    CaseFolder folder("persist_limits");
    folder.UseGamePack();
    for (const Case& c : cases) {
        WriteText(folder.Work() / "limit.json", c.file);
        fs::remove(folder.Work() / "saved.json");
        const JsonValue dump =
            Play(folder, {"--load", "limit.json", "--save", "saved.json", "--frames", c.frames},
                 c.script);
        EXPECT_TRUE(RequiredMember(RequiredMember(dump, "lastLoad"), "ok").boolean) << c.what;
        const std::string saved = ReadText(folder.Work() / "saved.json");
        PopulationSnapshot back;
        std::string reason;
        ASSERT_TRUE(PopulationFile::Read(saved, back, reason)) << c.what << ": " << reason;
        EXPECT_EQ(back.bugs.size(), c.savedBugs) << c.what;
        if (!c.savedPiece.empty()) {
            EXPECT_NE(saved.find(c.savedPiece), std::string::npos) << c.what;
        }
        if (!c.notice.empty()) {
            EXPECT_EQ(RequiredMember(dump, "notice").text, c.notice) << c.what;
        }
    }
}

// F9 and a click on the stable's first row in one frame: the click was aimed at a row of the
// bugs on screen, which the load replaces, so it selects nobody; without F9 the same click
// selects the bug of that row.
TEST(PersistRun, AClickInTheFrameOfALoadActsOnlyOnTheRowsThatWereSeen) {
    CaseFolder folder("persist_stale_click");
    folder.UseGamePack();
    fs::create_directories(folder.Home() / "data" / "zemabugs");
    WriteText(folder.Home() / "data" / "zemabugs" / "population.json", kTwoBugs);
    const std::string open =
        std::string(kSkipIntro) + "20 key TAB down\n21 key TAB up\n" + "30 mouse 700 84\n";
    struct Case {
        const char* what;
        std::string script;
        bool selects;
    };
    const Case cases[] = {
        {"click alone", open + "40 button left down\n41 button left up\n", true},
        {"click with F9",
         open + "40 key F9 down\n40 button left down\n41 key F9 up\n41 button left up\n", false},
    };
    for (const Case& c : cases) {
        const JsonValue dump = Play(folder, {"--frames", "60"}, c.script);
        const JsonValue& selected = RequiredMember(dump, "selected");
        const JsonValue& rows = RequiredMember(RequiredMember(dump, "stable"), "rows");
        if (c.selects) {
            ASSERT_FALSE(rows.items.empty()) << c.what;
            EXPECT_EQ(Text(selected), Text(rows.items[0])) << c.what;
        } else {
            EXPECT_TRUE(selected.IsNull()) << c.what << ": " << Text(selected);
            EXPECT_TRUE(RequiredMember(RequiredMember(dump, "lastLoad"), "ok").boolean) << c.what;
        }
    }
}
