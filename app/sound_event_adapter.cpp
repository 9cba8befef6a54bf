// What the running game already shows, told as the game's events: births and deaths from the
// stable's book of the living, the race tracker's line-ups and endings, the world's race state
// and stones, the notice board and the open overlay. It only reads; it runs after every other
// addition in each hook, once the stable has caught up with the world.
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/sound_addition.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/race_tracker.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Turns the differences between two looks at the game's state into events for one listener. Start
// takes the baseline; after that the frame hooks compare the living bugs, the races, the open
// panel and the notice text with remembered copies, tell what changed and store the new state.
// Look must know whether the world has just been updated, since only then can a missing bug have
// died of age or a rise in stone speed be a hit. The listener is held by reference and must
// outlive the object.
class SoundEventAdapter : public Addition {
  public:
    explicit SoundEventAdapter(GameEventListener& listener) : listener_(listener) {}

    void Start() override {
        seen_.clear();
        // Taking the counters as they stand keeps earlier line-ups and endings from being told as
        // new.
        lineUps_ = Races().LineUps();
        endings_ = Races().Endings();
        raceState_ = bugWorld.raceState;
        overlay_.clear();
        notice_.clear();
        // With seen_ empty every living bug is a newcomer: 20 hatched bugs give one
        // PopulationReplaced with count 20, a single one gives a Hatched.
        Look(false);
    }
    void BeforeFrame() override {
        Look(false);
        LookAtPanels();
    }
    void AfterWorldUpdate() override {
        Look(true);
        LookAtRaces();
    }
    void AfterFrame() override {
        Look(false);
        LookAtRaces();
        LookAtPanels();
    }

  private:
    // What is kept of a bug from the last look, because a bug that has gone has no body left to
    // ask. The still flag marks those found again in the current look.
    struct Seen {
        float x = 0.0f;
        float y = 0.0f;
        float life = 0.0f;
        float stoneSpeed = 0.0f;
        bool still = false;
    };

    static long long Frame() { return engine->System_GetGameFrameCount(); }

    void Tell(GameEventKind kind, std::uint32_t bug = 0, float x = 0.0f, float y = 0.0f) {
        GameEvent event;
        event.kind = kind;
        event.frame = Frame();
        event.bug = bug;
        event.x = x;
        event.y = y;
        listener_.OnGameEvent(event);
    }

    // Births, deaths and stone hits since the last look. Deaths by age happen only in the
    // world's update, where a bug's last frame of life is known.
    void Look(bool worldUpdated) {
        if (!mainScene) {
            return;
        }
        const BugRegistry& stable = Stable();
        for (auto& [id, seen] : seen_) {
            seen.still = false;
        }
        newcomers_.clear();
        for (const std::uint32_t id : stable.Living()) {
            const DROM_OBJECT* body = stable.BodyOf(id, *mainScene);
            const auto* record =
                body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
            // Skipped without being marked, so a bug seen before that has lost its body or record
            // counts as gone.
            if (record == nullptr) {
                continue;
            }
            auto found = seen_.find(id);
            if (found == seen_.end()) {
                newcomers_.push_back(id);
                found = seen_.emplace(id, Seen{}).first;
            } else if (worldUpdated && record->stoneSpeed > found->second.stoneSpeed) {
                Tell(GameEventKind::StoneHit, id, body->x, body->y);
            }
            // Refreshed at every look, so a hit is a rise since the previous one: 0 to 3 can tell
            // a hit, 3 to 2 cannot. A newcomer's first speed is only a baseline.
            found->second = Seen{body->x, body->y, record->life, record->stoneSpeed, true};
        }
        gone_.clear();
        for (const auto& [id, seen] : seen_) {
            if (!seen.still) {
                gone_.push_back(id);
            }
        }
        // Every bug seen before gone and only hatched ones come: a new or loaded population.
        const std::size_t before = seen_.size() - newcomers_.size();
        // The newcomers are already in seen_, hence the subtraction: 20 old bugs gone and 20 new
        // ones give 40 - 20 = 20, the size of gone_. In an empty field it takes two newcomers; a
        // single hatched bug is told as a birth.
        const bool replaced = !newcomers_.empty() && gone_.size() == before &&
                              (before > 0 || newcomers_.size() > 1) && AllNewcomersHatched();
        if (replaced) {
            GameEvent event;
            event.kind = GameEventKind::PopulationReplaced;
            event.frame = Frame();
            event.count = static_cast<int>(newcomers_.size());
            listener_.OnGameEvent(event);
        } else {
            for (const std::uint32_t id : gone_) {
                const Seen& seen = seen_[id];
                // This is the life at the previous look: after a world update a missing bug last
                // seen at 0.8 has Died, one last seen at 5 was Deleted.
                const bool ofAge = worldUpdated && seen.life <= 1.0f;
                Tell(ofAge ? GameEventKind::Died : GameEventKind::Deleted, id, seen.x, seen.y);
            }
            for (const std::uint32_t id : newcomers_) {
                TellBirth(id);
            }
        }
        // Erased only now, since the events above read the last position from seen_. A replacement
        // needs it too, or the old bugs would be found gone again at the next look.
        for (const std::uint32_t id : gone_) {
            seen_.erase(id);
        }
    }

    // A parentA of 0 means no parents. One bred bug, or one the stable does not know, is enough to
    // rule out a replacement.
    bool AllNewcomersHatched() const {
        for (const std::uint32_t id : newcomers_) {
            const BugIdentity* bug = Stable().Find(id);
            if (bug == nullptr || bug->parentA != 0) {
                return false;
            }
        }
        return true;
    }

    void TellBirth(std::uint32_t id) {
        const BugIdentity* bug = Stable().Find(id);
        const DROM_OBJECT* body = Stable().BodyOf(id, *mainScene);
        if (bug == nullptr || body == nullptr) {
            return;
        }
        GameEvent event;
        event.kind = bug->parentA != 0 ? GameEventKind::Bred : GameEventKind::Hatched;
        event.frame = Frame();
        event.bug = id;
        event.parentA = bug->parentA;
        event.parentB = bug->parentB;
        event.source = bug->parentA != 0 ? GameEventSource::None : GameEventSource::Code;
        event.x = body->x;
        event.y = body->y;
        event.size = body->scale;
        listener_.OnGameEvent(event);
    }

    // Line-up, start and ending are checked in that order, so a look that finds several tells them
    // in the order of a race. Two line-ups between looks make one event.
    void LookAtRaces() {
        const RaceTracker& races = Races();
        if (races.LineUps() != lineUps_) {
            lineUps_ = races.LineUps();
            Tell(GameEventKind::RaceLinedUp);
        }
        if (bugWorld.raceState == ZBUG::kRaceRunning && raceState_ != ZBUG::kRaceRunning) {
            Tell(GameEventKind::RaceStarted);
        }
        raceState_ = bugWorld.raceState;
        if (races.Endings() != endings_) {
            endings_ = races.Endings();
            const auto& last = races.Last();
            if (last && !last->stopped && last->winner != 0) {
                const DROM_OBJECT* body = Stable().BodyOf(last->winner, *mainScene);
                GameEvent event;
                event.kind = GameEventKind::RaceFinished;
                event.frame = Frame();
                event.bug = last->winner;
                event.race = last->kind;
                event.newRecord = last->newRecord;
                event.x = body != nullptr ? body->x : 0.0f;
                event.y = body != nullptr ? body->y : 0.0f;
                listener_.OnGameEvent(event);
            } else if (last) {
                Tell(GameEventKind::RaceStopped);
            }
        }
    }

    void LookAtPanels() {
        const char* open = Overlays().OpenName();
        const std::string now = open != nullptr ? open : "";
        if (now != overlay_) {
            // A switch straight from one panel to another tells the closing first, then the
            // opening.
            if (!overlay_.empty()) {
                Tell(GameEventKind::PanelClosed);
            }
            if (!now.empty()) {
                Tell(GameEventKind::PanelOpened);
            }
            overlay_ = now;
        }
        const char* text = Notices().Text();
        const std::string notice = text != nullptr ? text : "";
        if (notice != notice_) {
            if (!notice.empty()) {
                Tell(GameEventKind::NoticeShown);
            }
            // An emptied board is remembered without an event, so the same text shown again later
            // counts as new.
            notice_ = notice;
        }
    }

    GameEventListener& listener_;
    std::unordered_map<std::uint32_t, Seen> seen_;
    std::vector<std::uint32_t> newcomers_;
    std::vector<std::uint32_t> gone_;
    std::uint64_t lineUps_ = 0;
    std::uint64_t endings_ = 0;
    std::int32_t raceState_ = 0;
    std::string overlay_;
    std::string notice_;
};

}  // namespace

std::unique_ptr<Addition> MakeSoundEventAdapter(GameEventListener& listener) {
    return std::make_unique<SoundEventAdapter>(listener);
}
