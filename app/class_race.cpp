/*
 * Runs a class race as a small state machine fed by game events. Begin checks that a race is
 * possible, hatches the rivals and presses the race key. OnGameEvent then counts line-ups and
 * finishes, lets go of the key and settles the outcome, but leaves the rivals where they are.
 * AfterFrame does the clearing up: it removes the rivals, returns to Idle and hands the outcome
 * back once. Start must come before Begin, because the hub it stores carries the events, the
 * notices and the registry.
 */
#include "app/class_race.h"

#include <algorithm>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/population_restore.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// The design's race keys, as its frame function and world read them.
constexpr int kKeyRace = 'R';
constexpr int kKeyEndurance = 'E';
constexpr int kKeyStoneRace = 'W';
// The most bugs a rolling-stone race takes (its key refuses more).
constexpr std::size_t kMaxStoneRaceBugs = 30;
// Where the rivals hatch: side by side below the finish line, out of the player's way.
constexpr float kHatchY = 140.0f;
constexpr float kHatchSpacing = 64.0f;

int KeyOf(RaceKind kind) {
    switch (kind) {
        case RaceKind::Plain:
            return kKeyRace;
        case RaceKind::Endurance:
            return kKeyEndurance;
        case RaceKind::Stone:
            return kKeyStoneRace;
    }
    return kKeyRace;
}

}  // namespace

// The hub was given a pointer to this object as a listener, so it must be taken back before the
// object goes.
ClassRace::~ClassRace() {
    Stop();
}

void ClassRace::Start(GameHub& hub) {
    // Leaves the earlier hub first, so a second Start does not add this listener twice.
    Stop();
    hub_ = &hub;
    hub.AddListener(this);
    class_ = nullptr;
    phase_ = Phase::Idle;
    rivals_.clear();
    holding_ = false;
}

void ClassRace::Stop() {
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
    hub_ = nullptr;
    class_ = nullptr;
    phase_ = Phase::Idle;
    rivals_.clear();
    holding_ = false;
}

// Queues a key event only when the state changes, so the release in OnGameEvent and the one in
// AfterFrame send a single key-up between them. key_ must be set before the key is pressed.
void ClassRace::Hold(bool down) {
    if (holding_ == down) {
        return;
    }
    holding_ = down;
    if (engine != nullptr) {
        engine->Input_QueueKey(key_, down);
    }
}

// Id 0 and an id the registry does not know both count as not the player's, so such a winner makes
// the class lost.
bool ClassRace::PlayersBug(std::uint32_t id) const {
    const BugIdentity* bug = id != 0 ? hub_->Registry().Find(id) : nullptr;
    return bug != nullptr && !bug->rival;
}

bool ClassRace::Begin(const RaceClass& raceClass) {
    if (hub_ == nullptr || !mainScene) {
        return false;
    }
    GameHub& hub = *hub_;
    if (phase_ != Phase::Idle) {
        hub.ShowNotice("A class race is under way");
        return false;
    }
    if (!hub.InPlay()) {
        return false;
    }
    if (hub.Races().Running() || bugWorld.raceState != ZBUG::kNoRace) {
        hub.ShowNotice("A race is running: stop it first");
        return false;
    }
    // Counted before hatching, so the rivals are not among the player's bugs.
    const std::size_t own = LiveBugs(bugWorld).size();
    if (own == 0) {
        hub.ShowNotice("No bugs of yours to race");
        return false;
    }
    if (raceClass.kind == RaceKind::Stone && own + RaceClass::kRivals > kMaxStoneRaceBugs) {
        hub.ShowNotice("A rolling-stone class takes at most " +
                       std::to_string(kMaxStoneRaceBugs - RaceClass::kRivals) + " of your bugs");
        return false;
    }
    // Only the pointer is kept, so the caller's race class must live until the class race is over.
    class_ = &raceClass;
    key_ = KeyOf(raceClass.kind);
    linedUp_ = 0;
    finished_ = 0;
    heldFrames_ = 0;
    assisted_ = false;
    outcome_ = Outcome::NotStarted;
    rivals_.clear();
    const auto genomes = RaceClasses::RivalGenomes(raceClass);
    for (std::size_t i = 0; i < genomes.size(); ++i) {
        // Hatched as Ctrl+V hatches, while the field has room.
        if (!hub.RoomForOneMore("No class race")) {
            RemoveRivals();
            class_ = nullptr;
            return false;
        }
        // Rivals 0, 1 and 2 stand 64 to the left of the centre, on it and 64 to the right.
        const float x = screenWidth * 0.5f + (static_cast<float>(i) - 1.0f) * kHatchSpacing;
        const LiveBug bug = HatchBug(bugWorld, genomes[i], x, kHatchY);
        if (bug.body == nullptr) {
            // The scene could make no body for it: no rival, and no record left behind.
            bugWorld.Remove(bug.record);
            continue;
        }
        // The registry must take in the new body before its identity can be looked up and marked
        // as a rival.
        hub.SyncRegistry();
        BugIdentity* identity = hub.Registry().FindBody(bug.body);
        if (identity == nullptr) {
            continue;
        }
        identity->rival = true;
        rivals_.push_back(identity->id);
        GameEvent event;
        event.kind = GameEventKind::Hatched;
        event.source = GameEventSource::Rival;
        event.bug = identity->id;
        event.x = bug.body->x;
        event.y = bug.body->y;
        event.size = bug.body->scale;
        hub.Announce(event);
    }
    // Events are ignored while Idle, so the rivals' own hatching above does not reach the switch
    // in OnGameEvent.
    phase_ = Phase::Starting;
    Hold(true);
    hub.ShowNotice(std::string("Class race: ") + raceClass.stable);
    return true;
}

void ClassRace::OnGameEvent(const GameEvent& event) {
    if (phase_ == Phase::Idle || class_ == nullptr) {
        return;
    }
    switch (event.kind) {
        case GameEventKind::RaceLinedUp:
            if (phase_ == Phase::Starting || phase_ == Phase::Running) {
                ++linedUp_;
                phase_ = Phase::Running;
                // A series keeps its key down through the earlier line-ups. With three races, the
                // first two leave it held and the third lets it go.
                if (linedUp_ >= RaceClasses::RacesPerClass(class_->kind)) {
                    Hold(false);
                }
            }
            break;
        case GameEventKind::RaceFinished:
            if (phase_ == Phase::Running) {
                ++finished_;
                assisted_ = assisted_ || event.assisted;
                if (finished_ >= RaceClasses::RacesPerClass(class_->kind)) {
                    // Help in one race of a series marks the whole class as assisted, even if the
                    // player's bug wins the last. Otherwise the winner of the last race alone
                    // decides.
                    outcome_ = assisted_               ? Outcome::Assisted
                               : PlayersBug(event.bug) ? Outcome::Won
                                                       : Outcome::Lost;
                    phase_ = Phase::Ending;
                }
            }
            break;
        case GameEventKind::RaceStopped:
            if (phase_ == Phase::Running || phase_ == Phase::Starting) {
                Hold(false);
                outcome_ = Outcome::Stopped;
                phase_ = Phase::Ending;
            }
            break;
        case GameEventKind::Deleted:
        case GameEventKind::Died:
            // Keeps Rivals() to bugs still on the field; the id of another bug erases nothing.
            std::erase(rivals_, event.bug);
            break;
        case GameEventKind::PopulationReplaced:
            // The rivals went with the field.
            rivals_.clear();
            // An outcome already settled stands, even if the field is replaced before AfterFrame
            // collects it.
            if (phase_ != Phase::Ending) {
                Hold(false);
                outcome_ = phase_ == Phase::Starting ? Outcome::NotStarted : Outcome::Stopped;
                phase_ = Phase::Ending;
            }
            break;
        default:
            break;
    }
}

std::optional<ClassRace::Outcome> ClassRace::AfterFrame() {
    if (hub_ == nullptr || class_ == nullptr) {
        return std::nullopt;
    }
    // Counts only while waiting for the line-up, so the call after 100 held frames gives up.
    if (phase_ == Phase::Starting && ++heldFrames_ > kMostHeldFrames) {
        Hold(false);
        outcome_ = Outcome::NotStarted;
        phase_ = Phase::Ending;
    }
    // An endurance series that ended before its last race (its key let go by another hand).
    if (phase_ == Phase::Running && !holding_ && !hub_->Races().Running() &&
        bugWorld.raceState == ZBUG::kNoRace) {
        outcome_ = Outcome::Stopped;
        phase_ = Phase::Ending;
    }
    if (phase_ != Phase::Ending) {
        return std::nullopt;
    }
    Hold(false);
    RemoveRivals();
    // Clearing the class makes the next call return nothing, so the outcome is told once.
    class_ = nullptr;
    phase_ = Phase::Idle;
    return outcome_;
}

void ClassRace::RemoveRivals() {
    // Works on a copy, because each removal announces a deletion that OnGameEvent answers by
    // erasing from rivals_.
    const std::vector<std::uint32_t> rivals = rivals_;
    for (const std::uint32_t id : rivals) {
        Remove(id);
    }
    rivals_.clear();
}

void ClassRace::Remove(std::uint32_t id) {
    DROM_OBJECT* body = hub_->Registry().BodyOf(id, *mainScene);
    if (body == nullptr) {
        return;
    }
    // Filled in, and the record fetched, before the body is removed, since both are read from it.
    GameEvent event;
    event.kind = GameEventKind::Deleted;
    event.source = GameEventSource::Rival;
    event.bug = id;
    event.x = body->x;
    event.y = body->y;
    event.size = body->scale;
    auto* record = static_cast<ZBUGDATA*>(body->userData);
    // As the world's right click does: the pointer's bug and the dragged bug let go of it.
    if (bugWorld.hoverObject == body) {
        bugWorld.hoverObject.Reset();
    }
    if (bugWorld.dragObject == body) {
        bugWorld.dragObject.Reset();
    }
    mainScene->RemoveObject(body);
    if (record != nullptr) {
        bugWorld.Remove(record);
    }
    // The registry is brought up to date before listeners hear of the deletion.
    hub_->SyncRegistry();
    hub_->Announce(event);
}
