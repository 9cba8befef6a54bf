// The game's events as listeners hear them: a seeded session that causes every kind of event is
// heard whole and in order by two listeners, what they hear agrees with the dump, and listening
// changes nothing in the game; a bug hatched from a code is born at the game frame of the paste,
// on the same clock as a bred child, at any speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/game_time.h"
#include "app/state_dump.h"
#include "core/json_reader.h"
#include "core/json_value.h"
#include "scene/drom_object.h"
#include "stable/lineage_book.h"
#include "tests/app/game_fixture.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kCode = "BQ3AXK9D";

const char* KindName(GameEventKind kind) {
    switch (kind) {
        case GameEventKind::Bred:
            return "Bred";
        case GameEventKind::Hatched:
            return "Hatched";
        case GameEventKind::Died:
            return "Died";
        case GameEventKind::Deleted:
            return "Deleted";
        case GameEventKind::PopulationReplaced:
            return "PopulationReplaced";
        case GameEventKind::RaceLinedUp:
            return "RaceLinedUp";
        case GameEventKind::RaceStarted:
            return "RaceStarted";
        case GameEventKind::RaceFinished:
            return "RaceFinished";
        case GameEventKind::RaceStopped:
            return "RaceStopped";
        case GameEventKind::StoneHit:
            return "StoneHit";
        case GameEventKind::NoticeShown:
            return "NoticeShown";
        case GameEventKind::PanelOpened:
            return "PanelOpened";
        case GameEventKind::PanelClosed:
            return "PanelClosed";
    }
    return "?";
}

// Keeps every event it hears, and each as one line of text.
struct Recorder : GameEventListener {
    void OnGameEvent(const GameEvent& event) override {
        events.push_back(event);
        events.back().text = nullptr;
        lines.push_back(
            std::string(KindName(event.kind)) + " frame=" + std::to_string(event.frame) +
            " bug=" + std::to_string(event.bug) + " parents=" + std::to_string(event.parentA) +
            "," + std::to_string(event.parentB) + " cut=" + std::to_string(event.cut) +
            " bit=" + std::to_string(event.mutatedBit) +
            " source=" + std::to_string(static_cast<int>(event.source)) +
            " count=" + std::to_string(event.count) + " race=" + RaceKindName(event.race) +
            " record=" + std::to_string(event.newRecord) +
            " text=" + (event.text != nullptr ? event.text : ""));
    }
    std::vector<GameEvent> events;
    std::vector<std::string> lines;
};

JsonValue Parse(const std::string& text) {
    JsonValue value;
    std::string reason;
    EXPECT_TRUE(JsonReader::Parse(text, value, reason)) << reason;
    return value;
}

// The dump's bugs by id.
std::map<std::string, const JsonValue*> BugsById(const JsonValue& dump) {
    std::map<std::string, const JsonValue*> bugs;
    for (const JsonValue& bug : dump.Find("bugs")->items) {
        bugs[bug.Find("id")->text] = &bug;
    }
    return bugs;
}

}  // namespace

// The save slot goes into the test's own folder.
class GameEventsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        oldDataHome_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    }
    void TearDown() override {
        GameTest::TearDown();
        if (oldDataHome_) {
            setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    // Steps until the running race ends, or gives up.
    void RunRaceOut() {
        for (int frame = 0; frame < 4000 && bugWorld.raceState != 0; ++frame) {
            Step();
        }
    }

    // A seeded session that does everything once: a new population, a breeding, a deletion, a
    // bug hatched from a code, the key card opened and closed, a race run out, a race stopped,
    // a rolling-stone race, a bug dying of age at 8x, a save and a load. Returns the dump at
    // its end; the listeners hear it from the first frame.
    std::string PlaySession(const std::vector<GameEventListener*>& listeners) {
        std::filesystem::remove_all(scratch / "data");
        Start(3);
        for (GameEventListener* listener : listeners) {
            TheHub().AddListener(listener);
        }
        StartPlay(4);
        Step(20);
        Press('N');
        Step(20);
        std::vector<DROM_OBJECT*> bugs = Bodies();
        EXPECT_EQ(bugs.size(), 5u);
        for (std::size_t i = 0; i + 1 < bugs.size(); ++i) {
            SetGene(bugs[i], "life", 31);
        }
        SetGene(bugs[4], "life", 0);
        bugs[4]->SetX(800.0f);
        bugs[4]->SetY(800.0f);
        bugs[0]->SetX(300.0f);
        bugs[0]->SetY(400.0f);
        bugs[1]->SetX(600.0f);
        bugs[1]->SetY(400.0f);
        bugs[2]->SetX(450.0f);
        bugs[2]->SetY(700.0f);
        bugs[3]->SetX(150.0f);
        bugs[3]->SetY(700.0f);
        EXPECT_NE(Breed(bugs[0], bugs[1]), nullptr);
        Step(5);
        MouseTo(bugs[2]->x, bugs[2]->y);
        Step();
        Press(HGE_KEY_RBUTTON);
        Step();
        engine->System_SetClipboard(kCode);
        MouseTo(800.0f, 650.0f);
        Step();
        Hold(HGE_KEY_LCTRL);
        Press('V');
        Release(HGE_KEY_LCTRL);
        Step();
        Press(HGE_KEY_F1);
        Step();
        Press(HGE_KEY_F1);
        Step(20);
        Press('R');
        RunRaceOut();
        Step(20);
        Press('R');
        Step(20);
        Press('R');
        Step(20);
        // The line-up reads W on the frame after the command: held over both, the stones go out.
        Hold('W');
        Step(2);
        Release('W');
        RunRaceOut();
        Step(20);
        timeControl.SetSpeed(8);
        const std::size_t before = Bodies().size();
        for (int frame = 0; frame < 1000 && Bodies().size() == before; ++frame) {
            Step();
        }
        timeControl.SetSpeed(1);
        Press(HGE_KEY_F5);
        Step();
        Press(HGE_KEY_F9);
        Step();
        const std::string dump = StateDumpJson();
        for (GameEventListener* listener : listeners) {
            TheHub().RemoveListener(listener);
        }
        Finish();
        return dump;
    }

  private:
    std::optional<std::string> oldDataHome_;
};

TEST_F(GameEventsTest, TwoListenersHearEveryEventInOrderAndChangeNothing) {
    Recorder first;
    Recorder second;
    const std::string heard = PlaySession({&first, &second});
    const std::string unheard = PlaySession({});
    EXPECT_EQ(heard, unheard) << "listening changed the game";

    ASSERT_FALSE(first.lines.empty());
    EXPECT_EQ(first.lines, second.lines);
    std::set<std::string> kinds;
    long long lastFrame = 0;
    for (const GameEvent& event : first.events) {
        kinds.insert(KindName(event.kind));
        EXPECT_GE(event.frame, lastFrame) << "told out of order";
        lastFrame = event.frame;
    }
    for (const char* kind :
         {"Bred", "Hatched", "Died", "Deleted", "PopulationReplaced", "RaceLinedUp", "RaceStarted",
          "RaceFinished", "RaceStopped", "StoneHit", "NoticeShown", "PanelOpened", "PanelClosed"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " was not heard";
    }

    // What they heard agrees with the dump.
    const JsonValue dump = Parse(heard);
    const auto bugs = BugsById(dump);
    std::optional<GameEvent> lastRace;
    std::set<std::string> loaded;
    for (const GameEvent& event : first.events) {
        const std::string id = std::to_string(event.bug);
        switch (event.kind) {
            case GameEventKind::Bred: {
                ASSERT_EQ(bugs.count(id), 1u) << "the child lives on";
                const JsonValue& child = *bugs.at(id);
                EXPECT_EQ(child.Find("parents")->items.at(0).text, std::to_string(event.parentA));
                EXPECT_EQ(child.Find("parents")->items.at(1).text, std::to_string(event.parentB));
                EXPECT_EQ(child.Find("cut")->text, std::to_string(event.cut));
                EXPECT_EQ(child.Find("mutatedBit")->text, std::to_string(event.mutatedBit));
                EXPECT_EQ(child.Find("birthFrame")->text, std::to_string(event.frame));
                break;
            }
            case GameEventKind::Died:
            case GameEventKind::Deleted:
                EXPECT_NE(event.bug, 0u);
                EXPECT_EQ(bugs.count(id), 0u) << KindName(event.kind) << " bug " << id;
                break;
            case GameEventKind::Hatched:
                if (event.source == GameEventSource::Code) {
                    ASSERT_EQ(bugs.count(id), 1u);
                    EXPECT_EQ(bugs.at(id)->Find("code")->text, kCode);
                    EXPECT_TRUE(bugs.at(id)->Find("hatched")->boolean);
                } else {
                    EXPECT_EQ(event.source, GameEventSource::Load);
                    loaded.insert(id);
                }
                break;
            case GameEventKind::PopulationReplaced:
                if (event.source == GameEventSource::Load) {
                    EXPECT_EQ(event.count, static_cast<int>(bugs.size()));
                    EXPECT_EQ(loaded.size(), bugs.size()) << "each loaded bug hatched first";
                }
                break;
            case GameEventKind::RaceFinished:
            case GameEventKind::RaceStopped:
                lastRace = event;
                break;
            default:
                break;
        }
    }
    for (const auto& [id, bug] : bugs) {
        EXPECT_EQ(loaded.count(id), 1u) << "bug " << id << " was not heard hatching from the load";
    }
    ASSERT_TRUE(lastRace.has_value());
    const JsonValue& race = *dump.Find("lastRace");
    EXPECT_EQ(race.Find("kind")->text, RaceKindName(lastRace->race));
    EXPECT_EQ(race.Find("stopped")->boolean, lastRace->kind == GameEventKind::RaceStopped);
    EXPECT_EQ(race.Find("endFrame")->text, std::to_string(lastRace->frame));
    if (lastRace->kind == GameEventKind::RaceFinished) {
        EXPECT_EQ(race.Find("winner")->text, std::to_string(lastRace->bug));
    }
}

// Ctrl+V at 2x and 8x: the hatched bug is born at the game frame of the paste, and a child bred
// after it at the game frame of its breeding, both on the hub's clock (shown frames lag behind).
class PasteBirthFrame : public GameEventsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PasteBirthFrame, IsTheGameFrameOfThePasteAsABredChildsIsOfItsBreeding) {
    Field(2);
    Recorder heard;
    TheHub().AddListener(&heard);
    timeControl.SetSpeed(GetParam());
    Step(30);
    engine->System_SetClipboard(kCode);
    MouseTo(480.0f, 300.0f);
    Step();
    Hold(HGE_KEY_LCTRL);
    Step();
    const long long pasteFrame = TheHub().GameFrame();
    ASSERT_NE(pasteFrame, engine->System_GetFrameCount()) << "the two clocks must differ here";
    Hold('V');
    Step();
    Release('V');
    Release(HGE_KEY_LCTRL);
    const std::uint32_t hatched = Stable().Living().back();
    ASSERT_NE(Lineage().Find(hatched), nullptr);
    EXPECT_EQ(Lineage().Find(hatched)->birthFrame, pasteFrame);
    EXPECT_NE(StateDumpJson().find("\"birthFrame\":" + std::to_string(pasteFrame)),
              std::string::npos);

    std::vector<DROM_OBJECT*> bugs = Bodies();
    ASSERT_GE(bugs.size(), 3u);
    DROM_OBJECT* child = Breed(bugs[1], bugs[2]);
    ASSERT_NE(child, nullptr);
    const std::uint32_t childId = Stable().IdOf(child);
    std::optional<long long> bredAt;
    for (const GameEvent& event : heard.events) {
        if (event.kind == GameEventKind::Bred && event.bug == childId) {
            bredAt = event.frame;
        }
    }
    TheHub().RemoveListener(&heard);
    ASSERT_TRUE(bredAt.has_value());
    EXPECT_EQ(Lineage().Find(childId)->birthFrame, *bredAt);
    EXPECT_GT(*bredAt, pasteFrame);
    EXPECT_LE(*bredAt, TheHub().GameFrame());
}

INSTANTIATE_TEST_SUITE_P(Speeds, PasteBirthFrame, ::testing::Values(2, 8));
