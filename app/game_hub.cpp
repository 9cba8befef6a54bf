/*
 * Collects what the world's update does and tells it to the listeners once the update is over. The
 * watcher callbacks run inside the update and append to noted_; AfterWorldUpdate then syncs the
 * registry and turns the notes into events, which leave through Announce. Race events are filled
 * in by TellRace from the race tracker, so the tracker must be brought up to date before each
 * call. Start wires the parts together and begins watching the world, and Stop undoes this in an
 * order that leaves no part using a released one.
 */
#include "app/game_hub.h"

#include <iterator>
#include <utility>

#include "app/game_globals.h"
#include "app/game_options.h"
#include "gfx/hge_font.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "stable/population_sampler.h"
#include "ui/overlay.h"
#include "world/breeding_event.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

constexpr const char* kBugGraphic = "zbugbug";
// The panels' type: heading, body and small at each interface scale; at 100 % the small type
// is the game's own small font.
struct PanelTypeFiles {
    int percent;
    const char* heading;
    const char* body;
    const char* small;
};
constexpr PanelTypeFiles kPanelTypeFiles[] = {
    {100, "graphics\\fontheading.fnt", "graphics\\fontbody.fnt", nullptr},
    {125, "graphics\\fontheading125.fnt", "graphics\\fontbody125.fnt",
     "graphics\\fontsmall125.fnt"},
    {150, "graphics\\fontheading150.fnt", "graphics\\fontbody150.fnt",
     "graphics\\fontsmall150.fnt"},
};

}  // namespace

GameHub& TheHub() {
    static GameHub hub;
    return hub;
}

// The callback keeps this, which holds because the hub cannot be copied and owns overlays_ itself.
GameHub::GameHub() : races_(frameRate) {
    overlays_.OnChange([this](const Overlay& overlay, bool opened) {
        GameEvent event;
        event.kind = opened ? GameEventKind::PanelOpened : GameEventKind::PanelClosed;
        event.text = overlay.Name();
        Announce(event);
    });
}

GameHub::~GameHub() = default;

long long GameHub::GameFrame() const {
    return engine != nullptr ? engine->System_GetGameFrameCount() : 0;
}

bool GameHub::InPlay() const {
    // The game is up and the logo has left the scene: its fade ended (hurried by a click or a
    // key, F9 among them, or not), or N's reset took it away. Before start-up makes the logo
    // there is no scene yet.
    return engine != nullptr && mainScene &&
           !(logoObject && mainScene->DrawIndexOf(logoObject) >= 0);
}

// Taken by value, so stamping the frame leaves the caller's event alone. The race tracker hears of
// the help before the listeners hear the event.
void GameHub::Announce(GameEvent event) {
    event.frame = GameFrame();
    // A hand in the running race: a bug bred, hatched or deleted after the line-up.
    if (event.kind == GameEventKind::Bred || event.kind == GameEventKind::Hatched ||
        event.kind == GameEventKind::Deleted) {
        races_.Assisted();
    }
    events_.Announce(event);
}

bool GameHub::RoomForOneMore(const std::string& what) {
    // One below the limit still passes, since that bug fills the last place; at the limit the
    // answer is no.
    if (LiveBugs(bugWorld).size() < PopulationFile::kMaxBugs) {
        return true;
    }
    ShowNotice(what + ": the field holds 10,000 bugs, the most a save keeps");
    return false;
}

void GameHub::ShowNotice(const std::string& text) {
    notices_.Show(text.c_str());
    // The event carries the text as the board gives it back, and nothing is told when the board
    // has none.
    if (const char* shown = notices_.Text()) {
        GameEvent event;
        event.kind = GameEventKind::NoticeShown;
        event.text = shown;
        Announce(event);
    }
}

void GameHub::SyncRegistry() {
    if (mainScene) {
        registry_.Sync(bugWorld, *mainScene, PopulationFrame());
    }
}

void GameHub::Start(const GameOptions& options) {
    registry_.Clear();
    races_.Clear();
    notices_.Clear();
    overlays_.Clear();
    lineage_.Clear();
    noted_.clear();
    startPending_ = false;
    // The keeper gets pointers to the hub's own members, which are declared before keeper_ and so
    // outlive it. Through the callbacks, a load or an undo comes back into PopulationReplaced.
    PopulationKeeper::Parts parts;
    parts.registry = &registry_;
    parts.lineage = &lineage_;
    parts.races = &races_;
    parts.statistics = &statistics_;
    parts.gameFrame = [this] { return GameFrame(); };
    parts.inPlay = [this] { return InPlay(); };
    parts.notice = [this](const std::string& text) { ShowNotice(text); };
    parts.loaded = [this] { PopulationReplaced(GameEventSource::Load); };
    parts.undone = [this] { PopulationReplaced(GameEventSource::Undo); };
    keeper_.Start(options, std::move(parts));
    if (mainFont && smallFont) {
        painter_ = std::make_unique<PanelPainter>(engine, mainFont.get(), smallFont.get());
        // Loaded only when the list is empty, so a second Start without a Stop reuses the fonts.
        // The list is flat, three entries per scale in the order heading, body, small, with a null
        // kept in place of a missing file so the positions stay regular.
        if (panelFonts_.empty()) {
            for (const PanelTypeFiles& files : kPanelTypeFiles) {
                for (const char* file : {files.heading, files.body, files.small}) {
                    panelFonts_.push_back(file != nullptr ? std::make_unique<hgeFont>(file)
                                                          : nullptr);
                }
            }
        }
        // At 125 %, i is 1 and the entries are 3, 4 and 5. At 100 % entry 2 is null, so the small
        // type falls back to smallFont.
        for (std::size_t i = 0; i < std::size(kPanelTypeFiles); ++i) {
            PanelType type;
            type.heading = panelFonts_[3 * i].get();
            type.body = panelFonts_[3 * i + 1].get();
            type.small = panelFonts_[3 * i + 2] ? panelFonts_[3 * i + 2].get() : smallFont.get();
            painter_->UseType(kPanelTypeFiles[i].percent, type);
        }
        if (const DROM_GRAPHICS* bug = mainScene ? mainScene->FindGraphic(kBugGraphic) : nullptr;
            bug != nullptr && bug->sprite) {
            float hotX = 0.0f;
            float hotY = 0.0f;
            bug->sprite->GetHotSpot(&hotX, &hotY);
            painter_->UseBugPicture(bug->sprite->GetTexture(), bug->sprite->GetWidth(),
                                    bug->sprite->GetHeight(), hotX, hotY);
        }
    }
    keyCard_ = std::make_unique<KeyCard>(screenWidth, screenHeight, engine);
    overlays_.Register(keyCard_.get());
    // Set last, so the world's callbacks find the parts already set up.
    bugWorld.SetWatcher(this);
}

// The order matters: the world stops calling first, the overlays let go of the key card before it
// is destroyed, and the painter goes before the panel fonts it points to.
void GameHub::Stop() {
    bugWorld.SetWatcher(nullptr);
    overlays_.Clear();
    keyCard_.reset();
    painter_.reset();
    panelFonts_.clear();
    noted_.clear();
}

// Copies id, place and size at the time of the call, because a dying or deleted body may be gone
// when the event is told.
GameEvent GameHub::AboutBody(GameEventKind kind, const DROM_OBJECT& body) const {
    GameEvent event;
    event.kind = kind;
    event.bug = registry_.IdOf(&body);
    event.x = body.x;
    event.y = body.y;
    event.size = body.scale;
    return event;
}

// Rivals are checked first, so a refused drop shows one notice, not two. A body the registry does
// not know passes as no rival.
bool GameHub::MayBreed(const DROM_OBJECT& target, const DROM_OBJECT& dragged) {
    for (const DROM_OBJECT* body : {&target, &dragged}) {
        if (const BugIdentity* bug = registry_.FindBody(body); bug != nullptr && bug->rival) {
            ShowNotice("Not bred: rivals breed only in their own stable");
            return false;
        }
    }
    return RoomForOneMore("Not bred");
}

// The parents' ids are taken now, while both bodies are at hand. The child has no id yet, so only
// a reference to its body is kept for AfterWorldUpdate to look up.
void GameHub::Bred(const BreedingEvent& event) {
    Noted noted;
    noted.event.kind = GameEventKind::Bred;
    noted.event.parentA = registry_.IdOf(event.target);
    noted.event.parentB = registry_.IdOf(event.dragged);
    noted.event.cut = event.cut;
    noted.event.mutatedBit = event.mutatedBit;
    noted.child = event.child->body;
    noted_.push_back(noted);
}

void GameHub::Deleting(const DROM_OBJECT& body) {
    // The population as it stands before the deletion, for undo.
    keeper_.BeforeDeletion();
    noted_.push_back(Noted{AboutBody(GameEventKind::Deleted, body), {}, false});
}

void GameHub::Dying(const DROM_OBJECT& body) {
    noted_.push_back(Noted{AboutBody(GameEventKind::Died, body), {}, false});
}

void GameHub::StoneHit(const DROM_OBJECT& body) {
    noted_.push_back(Noted{AboutBody(GameEventKind::StoneHit, body), {}, false});
}

void GameHub::LinedUp(bool stones) {
    Noted noted;
    noted.event.kind = GameEventKind::RaceLinedUp;
    // Kept in the note because the tracker is told of the line-up only after the update.
    noted.stones = stones;
    noted_.push_back(noted);
}

// The event's kind is left unset; AfterWorldUpdate tests the dragged mark before it looks at the
// kind.
void GameHub::Dragged(const DROM_OBJECT& /*body*/) {
    Noted noted;
    noted.dragged = true;
    noted_.push_back(noted);
}

void GameHub::Finished() {
    Noted noted;
    noted.event.kind = GameEventKind::RaceFinished;
    noted_.push_back(noted);
}

// Reads kind and result from the tracker, so Finish, Stop or LinedUp must have run first;
// otherwise the event would describe the race before.
void GameHub::TellRace(GameEventKind kind) {
    GameEvent event;
    event.kind = kind;
    event.race = races_.Kind();
    if ((kind == GameEventKind::RaceFinished || kind == GameEventKind::RaceStopped) &&
        races_.Last()) {
        event.assisted = races_.Last()->assisted;
    }
    if (kind == GameEventKind::RaceFinished && races_.Last()) {
        event.bug = races_.Last()->winner;
        event.newRecord = races_.Last()->newRecord;
        // A winner whose body is no longer found is still named by id, but place and size keep
        // their defaults.
        if (const DROM_OBJECT* body = registry_.BodyOf(event.bug, *mainScene)) {
            event.x = body->x;
            event.y = body->y;
            event.size = body->scale;
        }
    }
    Announce(event);
}

void GameHub::AfterWorldUpdate() {
    SyncRegistry();
    // Handled before the notes: a line-up noted in one update sets the flag below, and the next
    // update tells the start ahead of any finish it noted itself.
    if (startPending_) {
        // The update after the line-up is the first that moves the bugs (it may also be the
        // one that ends the race, told after this).
        startPending_ = false;
        if (races_.Running()) {
            TellRace(GameEventKind::RaceStarted);
        }
    }
    // Told one by one: a listener may show a notice, which is told at once in its turn.
    std::vector<Noted> noted;
    // Emptying noted_ first means that a note added while listeners are being told goes into the
    // other list and cannot disturb this loop.
    noted.swap(noted_);
    for (Noted& item : noted) {
        if (item.dragged) {
            races_.Assisted();
            continue;
        }
        switch (item.event.kind) {
            case GameEventKind::Bred: {
                // A child already gone from the scene has no body to describe, so its breeding is
                // not told.
                const DROM_OBJECT* child = mainScene->Lookup(item.child);
                if (child == nullptr) {
                    continue;
                }
                GameEvent event = item.event;
                event.bug = registry_.IdOf(child);
                event.x = child->x;
                event.y = child->y;
                event.size = child->scale;
                Announce(event);
                break;
            }
            case GameEventKind::RaceLinedUp:
                races_.LinedUp(item.stones, GameFrame());
                startPending_ = true;
                TellRace(GameEventKind::RaceLinedUp);
                break;
            case GameEventKind::RaceFinished:
                // A finish the tracker does not accept is not told.
                if (races_.Finish(bugWorld, *mainScene, registry_, GameFrame())) {
                    TellRace(GameEventKind::RaceFinished);
                }
                break;
            default:
                Announce(item.event);
                break;
        }
    }
    // Only when nothing new was noted meanwhile, as the swap would otherwise throw those notes
    // away.
    if (noted_.empty()) {
        noted.clear();
        noted_.swap(noted);  // keeps the memory for the next update
    }
}

// The frame function calls this whether or not a race was asked for, so letting go of E also
// reaches the tracker.
void GameHub::RaceCommand(bool requested, bool enduranceOnly, bool enduranceHeld) {
    if (requested) {
        races_.Requested(enduranceOnly);
    }
    races_.EnduranceHeld(enduranceHeld);
}

// Covers R pressed during a race, which only sets raceState to 0. Clearing startPending_ keeps a
// race stopped before its first moving update from being told as started later. Stop comes before
// TellRace, which reads the assisted mark from the last result.
void GameHub::CheckRaceStopped() {
    if (races_.Running() && bugWorld.raceState != ZBUG::kRaceRunning) {
        startPending_ = false;
        races_.Stop(GameFrame());
        TellRace(GameEventKind::RaceStopped);
    }
}

void GameHub::AfterFrame() {
    // Commands run after the world's update, so bugs they added or removed are picked up here.
    SyncRegistry();
    CheckRaceStopped();
}

void GameHub::PopulationReplaced(GameEventSource source) {
    // The old race is closed first; otherwise the hatched events below, which Announce reports as
    // help, would count against it.
    CheckRaceStopped();
    SyncRegistry();
    if (source == GameEventSource::Load || source == GameEventSource::Undo) {
        for (const LiveBug& bug : LiveBugs(bugWorld)) {
            GameEvent event = AboutBody(GameEventKind::Hatched, *bug.body);
            event.source = source;
            Announce(event);
        }
    }
    if (source == GameEventSource::Undo) {
        // The bugs brought back count as living again from this moment, paused or not; the
        // history before it stays as it was.
        if (const auto sample = SamplePopulation(bugWorld, GameFrame())) {
            statistics_.AddNow(*sample);
        }
    }
    GameEvent event;
    event.kind = GameEventKind::PopulationReplaced;
    event.source = source;
    // Counted after the sync above, so it is the new population's size.
    event.count = static_cast<int>(registry_.Living().size());
    Announce(event);
}

void GameHub::HatchedFromCode(const LiveBug& bug) {
    // The sync gives the bug its id before AboutBody asks for it, and it runs even when there is
    // no body to tell about.
    SyncRegistry();
    if (bug.body == nullptr) {
        return;
    }
    GameEvent event = AboutBody(GameEventKind::Hatched, *bug.body);
    event.source = GameEventSource::Code;
    Announce(event);
}

bool GameHub::LoadFirstPopulation() {
    // A population loaded is told by the keeper as it takes the field's place.
    return keeper_.LoadFirstPopulation();
}
