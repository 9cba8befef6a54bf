/*
 * Keeps the player's lasting progress: goals reached, medals, classes won and colours found. Game
 * events update facts_, which the goals are tested against, and profile_, which is written to
 * disk; both must be changed together where they hold the same thing. Changes and news are only
 * marked during a frame, through changed_ and notice_, and AfterFrame shows and saves them. Class
 * races run beside this: BeforeFrame starts the one chosen in the overlay and AfterFrame collects
 * its outcome. Start has to come first, as it sets the hub and loads the profile, and Stop saves
 * what is still pending.
 */
#include "app/goals_addition.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "core/json_builder.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/race_class.h"
#include "stable/race_tracker.h"
#include "ui/class_emblem.h"
#include "ui/goals_overlay.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Used as a mask: Welcome asks that every bit set here is set in the genome too, and ignores the
// bits outside it.
constexpr std::uint64_t kEveryGeneAtMax = GenomeCode::kGenomeLimit - 1;
// The gene values' places of the colour genes (GenomeCode::GeneValues order).
constexpr int kRed = 5;
constexpr int kGreen = 6;
constexpr int kBlue = 7;
// The hint's line sits this far above the footer's texts.
constexpr float kHintAboveBottom = 36.0f;
// The hint's parts; the separators between them are drawn as dots, which the fonts lack.
constexpr const char* kHintParts[] = {"Drag a bug onto another to breed", "R to race",
                                      "F1 for keys"};
constexpr float kHintGap = 14.0f;
// A rival's mark: a small emblem of its class just right of where its label is drawn.
constexpr float kMarkSize = 10.0f;
constexpr float kMarkRight = 14.0f;
constexpr float kMarkAbove = 20.0f;

// Writes a frame count as seconds, and a negative count, which stands for no time, as null. At 50
// frames a second 1234 frames become 24.68; the casts keep the division from dropping the
// fraction.
void Seconds(JsonBuilder& json, std::int32_t frames) {
    if (frames < 0) {
        json.Null();
    } else {
        json.DoubleAllDigits(static_cast<double>(frames) / static_cast<double>(frameRate));
    }
}

}  // namespace

GoalsAddition::GoalsAddition() = default;
GoalsAddition::~GoalsAddition() = default;

void GoalsAddition::Start(GameHub& hub) {
    // Start may be called again for a new game, so the listener is first taken off the old hub.
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
    hub_ = &hub;
    hub.AddListener(this);
    facts_ = GoalFacts();
    seriesWinner_ = 0;
    seriesWins_ = 0;
    notice_.clear();
    changed_ = false;
    if (mainScene) {
        book_.SetGeometry(RaceGeometry::FromScene(*mainScene, screenWidth,
                                                  static_cast<float>(bugWorld.startLineY),
                                                  static_cast<float>(bugWorld.finishLineY)));
    }

    path_ = PlayerProfileFile::Path();
    const PlayerProfileFile::Loaded loaded = PlayerProfileFile::Load(path_);
    profile_ = loaded.profile;
    mayWrite_ = true;
    if (loaded.status == PlayerProfileFile::Status::Bad) {
        // When the damaged file could not be kept under another name, writing is turned off for
        // this game, so that the only copy is not overwritten.
        mayWrite_ = !loaded.keptAs.empty();
        if (engine != nullptr) {
            engine->System_Log(
                "The profile %s could not be read (%s); a new one is started%s%s", path_.c_str(),
                loaded.reason.c_str(), mayWrite_ ? " and the old one is kept as " : "",
                mayWrite_ ? loaded.keptAs.c_str() : " and the old one is left as it is");
        }
        hub.ShowNotice("The profile was damaged: a new one is started");
    }
    // The facts were just cleared, so what earlier runs achieved is copied in from the profile;
    // goals on medals, classes and colours then count across runs, while facts such as wins and
    // bred start from zero.
    facts_.medals = profile_.medals;
    facts_.classesWon = profile_.classesWon;
    facts_.colours = profile_.ColoursFound();

    // The switcher has let go of the last game's overlay by now.
    overlay_ = std::make_unique<GoalsOverlay>(&profile_, &facts_);
    overlay_->SetEngine(engine);
    hub.Overlays().Register(overlay_.get());
    classRace_.Start(hub);
    ClassEmblem::ShowInStable(&profile_.classesWon);
}

void GoalsAddition::Stop() {
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
    classRace_.Stop();
    // Takes back the pointer into profile_ that Start handed out, so that the emblem does not read
    // it after this object is gone.
    ClassEmblem::ShowInStable(nullptr);
    // Catches changes made since the last AfterFrame, which would otherwise be lost.
    if (changed_) {
        Keep();
    }
}

// Returns null for a dead bug, when there is no scene, or when the body is no longer in it, so
// callers must test the result. The cast relies on a bug's body carrying its ZBUGDATA in userData.
ZBUGDATA* GoalsAddition::RecordOf(const BugIdentity& bug) const {
    if (!bug.alive || !mainScene) {
        return nullptr;
    }
    const DROM_OBJECT* body = mainScene->Lookup(bug.body);
    return body != nullptr ? static_cast<ZBUGDATA*>(body->userData) : nullptr;
}

// Looks for one unbroken line of living ancestors, where depth is how many older generations are
// still to be found. Welcome asks for 3: parent, grandparent and great-grandparent, which with the
// bug itself make four. Either parent will do at each step, and a parent id of 0 means none. The
// depth bounds the work to at most 2 + 4 + 8 = 14 lookups.
bool GoalsAddition::FourGenerations(const BugIdentity& bug, int depth) const {
    if (depth == 0) {
        return true;
    }
    for (const std::uint32_t parent : {bug.parentA, bug.parentB}) {
        const BugIdentity* older = parent != 0 ? hub_->Registry().Find(parent) : nullptr;
        if (older != nullptr && older->alive && FourGenerations(*older, depth - 1)) {
            return true;
        }
    }
    return false;
}

// Enters a bug into the facts and its colour into the book. The facts come first because the
// method returns early for a colour already found, and such a bug must still count for generation,
// genes and ancestry.
void GoalsAddition::Welcome(const BugIdentity& bug, bool announce) {
    facts_.highestGeneration = std::max(facts_.highestGeneration, static_cast<int>(bug.generation));
    if ((bug.genomeBits & kEveryGeneAtMax) == kEveryGeneAtMax) {
        facts_.everyGeneMax = true;
    }
    if (!facts_.fourGenerations && FourGenerations(bug, 3)) {
        facts_.fourGenerations = true;
    }
    const auto genes = GenomeCode::GeneValues(bug.genomeBits);
    const int colour = PlayerProfile::ColourIndex(genes[kRed], genes[kGreen], genes[kBlue]);
    ColourEntry& entry = profile_.colours[static_cast<std::size_t>(colour)];
    if (entry.found) {
        return;
    }
    entry.found = true;
    entry.bug = bug.name;
    entry.generation = static_cast<int>(bug.generation);
    // -1 means that no time is known. It stays when the bug has no record in the scene or the book
    // gives it a negative time; otherwise 600 frames at 50 a second are stored as 12.
    entry.time = -1.0;
    if (const ZBUGDATA* record = RecordOf(bug)) {
        const std::int32_t frames = book_.Of(*record).plain;
        entry.time = frames < 0 ? -1.0 : static_cast<double>(frames) / frameRate;
    }
    // Counted again only after entry.found is set, so the number in the notice includes this
    // colour.
    facts_.colours = profile_.ColoursFound();
    changed_ = true;
    if (announce) {
        notice_ = "New colour: " + std::to_string(facts_.colours) + " of " +
                  std::to_string(PlayerProfile::kColours);
    }
}

void GoalsAddition::RaceWon(const GameEvent& event) {
    const auto& last = hub_->Races().Last();
    if (!last || last->stopped || last->winner == 0) {
        return;
    }
    // A rival stable's win is no win, medal or series of the player's.
    if (const BugIdentity* winner = hub_->Registry().Find(last->winner);
        winner == nullptr || winner->rival) {
        seriesWinner_ = 0;
        seriesWins_ = 0;
        return;
    }
    const auto kind = static_cast<int>(last->kind);
    ++facts_.wins[kind];
    // The race time is in seconds and the medal limits are asked in frames. Rounding matters:
    // 12.34 s at 50 frames a second is 617 frames, but the product may fall just below that, and
    // cutting it off would give 616.
    const auto frames = std::llround(last->time * frameRate);
    const Medal medal = MedalFor(last->kind, frames);
    // Relies on the Medal values rising from worst to best, so a slower win later never takes a
    // better medal away.
    if (static_cast<int>(medal) > static_cast<int>(profile_.medals[kind])) {
        profile_.medals[kind] = medal;
        facts_.medals[kind] = medal;
        changed_ = true;
    }
    if (last->kind == RaceKind::Endurance) {
        // Counts one bug's wins in a row within an endurance series. Winning race 1 sets the count
        // to 1, and races 2 and 3 bring it to 3. If another bug wins race 2, it becomes the one
        // followed with a count of 0, so its win in race 3 makes only 1.
        if (last->seriesRace <= 1 || event.bug != seriesWinner_) {
            seriesWinner_ = event.bug;
            seriesWins_ = last->seriesRace <= 1 ? 1 : 0;
        } else {
            ++seriesWins_;
        }
        if (seriesWins_ >= 3) {
            facts_.seriesOfThree = true;
        }
    }
}

// Event kinds handled here end in CheckGoals, since each may have changed a fact or the profile;
// the others return at once.
void GoalsAddition::OnGameEvent(const GameEvent& event) {
    switch (event.kind) {
        case GameEventKind::Bred:
            ++facts_.bred;
            if (const BugIdentity* bug = hub_->Registry().Find(event.bug)) {
                Welcome(*bug, true);
            }
            break;
        case GameEventKind::PopulationReplaced:
            // A new population hatches for the player; a loaded one or one brought back by
            // undo grants nothing.
            // Its colours enter the book quietly: the notice is for colours bred, and a
            // seeded replay of a new population then looks the same however full the book.
            if (event.source == GameEventSource::New) {
                for (const std::uint32_t id : hub_->Registry().Living()) {
                    if (const BugIdentity* bug = hub_->Registry().Find(id)) {
                        Welcome(*bug, false);
                    }
                }
            }
            break;
        case GameEventKind::RaceLinedUp:
            // Lining up is enough to count as having raced; the race need not finish. HintShown
            // uses this to retire the hint.
            if (!profile_.raced) {
                profile_.raced = true;
                changed_ = true;
            }
            break;
        case GameEventKind::RaceFinished:
            // An assisted race earns neither win nor medal, and it also ends a series under way.
            if (event.assisted) {
                seriesWinner_ = 0;
                seriesWins_ = 0;
            } else {
                RaceWon(event);
            }
            break;
        case GameEventKind::RaceStopped:
            seriesWinner_ = 0;
            seriesWins_ = 0;
            break;
        default:
            return;
    }
    CheckGoals();
}

void GoalsAddition::CheckGoals() {
    for (const BreederGoal& goal : BreederGoals::All()) {
        // A goal already in the profile is skipped, so it is announced once and not again in later
        // runs. notice_ holds a single text: when several goals are reached in one pass the last
        // is told, and a goal replaces the news of a new colour.
        if (profile_.goals.count(goal.id) == 0 && BreederGoals::Reached(goal, facts_)) {
            profile_.goals.insert(goal.id);
            changed_ = true;
            notice_ = std::string("Goal reached: ") + goal.title;
        }
    }
}

void GoalsAddition::Keep() {
    // Cleared before anything can fail, so a profile that cannot be written is not tried again on
    // every frame, only after the next change.
    changed_ = false;
    if (!mayWrite_ || !keepProfile_) {
        return;
    }
    std::string error;
    if (!PlayerProfileFile::Save(path_, profile_, error) && engine != nullptr) {
        engine->System_Log("Could not keep the profile in %s: %s", path_.c_str(), error.c_str());
    }
}

void GoalsAddition::BeforeFrame() {
    const std::optional<const RaceClass*> chosen = overlay_ ? overlay_->TakeChoice() : std::nullopt;
    // Two empty cases are sorted out here: no choice was made, or the choice holds a null class.
    if (!chosen || *chosen == nullptr || hub_ == nullptr) {
        return;
    }
    const RaceClass& raceClass = **chosen;
    if (!RaceClasses::Open(raceClass, profile_.classesWon)) {
        // The class one rank lower of the same kind is named as the one to beat: for rank 3 the
        // notice gives the stable of rank 2.
        const RaceClass* below = RaceClasses::Find(raceClass.kind, raceClass.rank - 1);
        hub_->ShowNotice(std::string("Win ") +
                         (below != nullptr ? below->stable : "the class below") + " first");
        return;
    }
    // If the race cannot begin, the overlay stays open for another choice.
    if (classRace_.Begin(raceClass)) {
        // The race is what the player wants to see now.
        hub_->Overlays().Close();
    }
}

void GoalsAddition::ClassRaced(const RaceClass& raceClass, ClassRace::Outcome outcome) {
    const auto kind = static_cast<std::size_t>(raceClass.kind);
    switch (outcome) {
        case ClassRace::Outcome::Won:
            // Only a higher rank is recorded. With rank 3 already won, beating rank 2 again shows
            // the notice but leaves the profile at 3.
            if (profile_.classesWon[kind] < raceClass.rank) {
                profile_.classesWon[kind] = raceClass.rank;
                facts_.classesWon[kind] = raceClass.rank;
                changed_ = true;
            }
            hub_->ShowNotice(std::string("Class won: ") + raceClass.stable + " beaten");
            // Class wins change the facts outside OnGameEvent, so the goals have to be checked
            // here as well.
            CheckGoals();
            break;
        case ClassRace::Outcome::Lost:
            hub_->ShowNotice(std::string(raceClass.stable) + " won the class race");
            break;
        case ClassRace::Outcome::Assisted:
            hub_->ShowNotice("Class race assisted: it counts for nothing");
            break;
        case ClassRace::Outcome::Stopped:
            hub_->ShowNotice("Class race stopped");
            break;
        case ClassRace::Outcome::NotStarted:
            hub_->ShowNotice("The class race did not start");
            break;
    }
}

void GoalsAddition::AfterFrame() {
    // The class is fetched before classRace_ moves on, so that the outcome is reported with the
    // class that was raced. This part comes first in the method, so a goal or rank won by it is
    // told and saved in the same frame.
    if (const RaceClass* raced = classRace_.Current()) {
        if (const auto outcome = classRace_.AfterFrame()) {
            ClassRaced(*raced, *outcome);
        }
    }
    // A run that keeps no profile (a seeded replay, a headless test) tells no news of it: what
    // it reaches is in its dump, and its notices stay as they were without the goals.
    if (!notice_.empty() && keepProfile_) {
        hub_->ShowNotice(notice_);
    }
    // Cleared even when it was not shown, so old news does not turn up later.
    notice_.clear();
    if (changed_) {
        Keep();
    }
}

bool GoalsAddition::HintShown() const {
    // The hint stays until the player has both lined up a race and bred a child; one alone does
    // not remove it. The text "breed-child" must match the goal's id.
    return hub_ != nullptr && hub_->InPlay() &&
           !(profile_.raced && profile_.goals.count("breed-child") > 0);
}

void GoalsAddition::DrawRivalMarks(PanelPainter& painter) const {
    const RaceClass* raced = classRace_.Current();
    if (raced == nullptr || !mainScene) {
        return;
    }
    for (const std::uint32_t id : classRace_.Rivals()) {
        const DROM_OBJECT* body = hub_->Registry().BodyOf(id, *mainScene);
        // A rival whose body or sprite is not there gets no mark in this frame.
        if (body == nullptr || body->graphic == nullptr || body->graphic->sprite == nullptr) {
            continue;
        }
        float hotX = 0.0f;
        float hotY = 0.0f;
        body->graphic->sprite->GetHotSpot(&hotX, &hotY);
        const float x = std::round(body->x + kMarkRight);
        // Subtracting the hot spot gives the sprite's top edge, and the mark sits 20 above that: a
        // body at y 300 with a hot spot of 16 puts it at 264. Rounding keeps the emblem on whole
        // pixels.
        const float y = std::round(body->y - hotY - kMarkAbove);
        painter.Anchor(x, y);
        ClassEmblem::Draw(painter, x, y, kMarkSize, raced->rank, true);
    }
}

void GoalsAddition::Render() {
    PanelPainter* painter = hub_ != nullptr ? hub_->Painter() : nullptr;
    if (painter == nullptr) {
        return;
    }
    // Drawn before the tests below, so rivals keep their marks when the hint is gone or an overlay
    // is open.
    DrawRivalMarks(*painter);
    if (!HintShown() || hub_->Overlays().Open() != nullptr) {
        return;
    }
    float width = 0.0f;
    for (const char* part : kHintParts) {
        width += painter->TextWidth(part);
    }
    // Three parts have two gaps between them, so this factor must follow the length of kHintParts.
    // Text widths of 200, 50 and 70 give 320 + 28 = 348, and on a screen 800 wide the line starts
    // at 226.
    width += kHintGap * 2.0f;
    float x = std::round((screenWidth - width) * 0.5f);
    const float y = screenHeight - kHintAboveBottom;
    for (std::size_t i = 0; i < std::size(kHintParts); ++i) {
        painter->Text(PanelStyle::kBody, x, y, TEXT_LEFT, "%s", kHintParts[i]);
        x += painter->TextWidth(kHintParts[i]);
        if (i + 1 < std::size(kHintParts)) {
            // A full stop serves as the dot: moved 2 left of the gap's middle and raised by 4, it
            // sits between the words rather than at their foot.
            painter->Text(PanelStyle::kBody, x + kHintGap * 0.5f - 2.0f, y - 4.0f, TEXT_LEFT, "%s",
                          ".");
            x += kHintGap;
        }
    }
}

// Adds keys to an object the caller has already opened, and leaves that object open.
void GoalsAddition::Dump(JsonBuilder& json) {
    json.Key("profile");
    json.BeginObject();
    json.Key("medals");
    json.BeginObject();
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        json.Key(RaceKindName(static_cast<RaceKind>(kind)));
        json.String(MedalName(profile_.medals[kind]));
    }
    json.EndObject();
    json.Key("classes");
    json.BeginObject();
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        json.Key(RaceKindName(static_cast<RaceKind>(kind)));
        json.Integer(profile_.classesWon[kind]);
    }
    json.EndObject();
    json.Key("colours");
    json.BeginArray();
    for (int i = 0; i < PlayerProfile::kColours; ++i) {
        const ColourEntry& entry = profile_.colours[static_cast<std::size_t>(i)];
        if (entry.found) {
            // Colours not yet found are left out, so the index is passed along to tell which
            // colour an entry is.
            PlayerProfileFile::ColourJson(json, i, entry, true);
        }
    }
    json.EndArray();
    json.Key("goals");
    json.BeginArray();
    for (const std::string& goal : profile_.goals) {
        json.String(goal);
    }
    json.EndArray();
    json.EndObject();
    json.Key("challenge");
    if (const RaceClass* raced = classRace_.Current()) {
        json.BeginObject();
        json.Key("kind");
        json.String(RaceKindName(raced->kind));
        json.Key("rank");
        json.Integer(raced->rank);
        json.Key("stable");
        json.String(raced->stable);
        json.Key("rivals");
        json.BeginArray();
        for (const std::uint32_t id : classRace_.Rivals()) {
            json.Integer(id);
        }
        json.EndArray();
        json.EndObject();
    } else {
        // The key is written even without a class race, so a reader of the dump finds it in either
        // case.
        json.Null();
    }
    json.Key("hint");
    json.Bool(HintShown());
}

void GoalsAddition::DumpBug(JsonBuilder& json, const DROM_OBJECT& /*body*/,
                            const ZBUGDATA& record) {
    const ExpectedTimes& times = book_.Of(record);
    json.Key("expected");
    json.BeginObject();
    json.Key("plain");
    Seconds(json, times.plain);
    json.Key("endurance");
    json.BeginArray();
    // An endurance time that is missing is written as null rather than skipped, so the later ones
    // keep their places in the array.
    for (const std::int32_t frames : times.endurance) {
        Seconds(json, frames);
    }
    json.EndArray();
    json.Key("stone");
    Seconds(json, times.stone);
    json.EndObject();
}
