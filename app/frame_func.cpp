#include "app/frame_func.h"

#include <cmath>

#include "app/additions.h"
#include "app/footer_links.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/link_launcher.h"
#include "app/world_reset.h"
#include "core/color_rgba.h"

namespace {

constexpr int kKeyLabels = 'L';
constexpr int kKeyRace = 'R';
constexpr int kKeyStoneRace = 'W';
constexpr int kKeyEndurance = 'E';
constexpr int kKeyNewPopulation = 'N';
constexpr int kMaxStoneRaceBugs = 30;
// Well below 2^24, where a float clock would stop advancing (after about 93 hours of play);
// at this size a step of one frame unit is still exact.
constexpr float kClockRebaseAt = 1'000'000.0f;

// Every command shares one cooldown: a command is accepted only once the clock has passed the
// ready time, and each accepted command makes the next one wait the full cooldown.
bool CommandReady() {
    return commandReadyAt < frameClock;
}
void StartCooldown() {
    commandReadyAt = frameClock + commandCooldown;
}
bool TakeCommand() {
    if (!CommandReady()) {
        return false;
    }
    StartCooldown();
    return true;
}

bool Held(int key) {
    return engine->Input_GetKeyState(key);
}

void NewPopulation() {
    resetWorld();
    bugWorld.spawnPopulation(populationSize);
    TheHub().PopulationReplaced(GameEventSource::New);
}

void HandleRaceKeys() {
    const bool race = Held(kKeyRace);
    const bool stoneRace = Held(kKeyStoneRace);
    const bool endurance = Held(kKeyEndurance);
    const bool fires = race || stoneRace || (endurance && bugWorld.raceState == 0);
    bool requested = false;
    if (fires && TakeCommand()) {
        if (bugWorld.raceState != 0) {
            bugWorld.raceState = 0;
        } else if (stoneRace && bugWorld.bugCount > kMaxStoneRaceBugs) {
            RememberText(shownMessages, "Max. 30 bugs");
            engine->System_MessageBox("Max. 30 bugs", "", HGE_MB_OK);
        } else {
            bugWorld.raceState = 1;
            requested = true;
        }
    }
    // The hub learns the kind of race asked for where the keys are read: E alone asks for an
    // endurance race, and a series goes on while E is held.
    TheHub().RaceCommand(requested, !race && !stoneRace, endurance);
}

void FadeLogo(bool clickedOrPressed) {
    if (mainScene->DrawIndexOf(logoObject) < 0) {
        logoObject.Reset();
        return;
    }
    DROM_OBJECT* logo = logoObject.get();
    if (logo->graphic == nullptr || logo->graphic->sprite == nullptr) {
        return;
    }
    hgeSprite* sprite = logo->graphic->sprite.get();
    ColorRGBA colour = ColorRGBA::FromARGB(sprite->GetColor(0));
    if (4.0f * static_cast<float>(frameRate) < frameClock || logoFadeStep > 0.09f) {
        if (colour.a > 0.0f) {
            colour.a = colour.a < logoFadeStep ? 0.0f : colour.a - logoFadeStep;
        } else {
            // The logo has faded out: the intro ends with the first population, or with the
            // one the player asked to load.
            logoObject.Reset();
            resetWorld();
            if (!TheHub().LoadFirstPopulation()) {
                bugWorld.spawnPopulation(populationSize);
                TheHub().PopulationReplaced(GameEventSource::New);
            }
        }
    }
    if (clickedOrPressed) {
        logoFadeStep = 0.1f;
    }
    if (logoObject) {
        sprite->SetColor(colour.ToARGB());
    }
}

}  // namespace

bool frameFunc() {
    const float dt = engine->Timer_GetDelta();
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    const int pressedKey = engine->Input_GetKey();

    bugWorld.Update(dt, x, y);
    AdditionsAfterWorldUpdate();

    if (Held(kKeyLabels)) {
        if (TakeCommand()) {
            bugWorld.showLabels = bugWorld.showLabels != 0 ? 0 : 1;
        }
    }
    HandleRaceKeys();
    if (Held(kKeyNewPopulation) && CommandReady()) {
        // The reset restarts the clock first, so the cooldown runs from 0 after it.
        NewPopulation();
        StartCooldown();
    }
    const bool leftHeld = Held(HGE_KEY_LBUTTON);
    const bool inFooter = FooterLinks::InFooter(y, screenHeight);
    if (leftHeld && inFooter && FooterLinks::OverMaker(x) && TakeCommand()) {
        LaunchLink(makerLink);
    }
    if (leftHeld && inFooter && FooterLinks::OverEngine(x, screenWidth) && TakeCommand()) {
        LaunchLink(engineLink);
    }
    if (logoObject) {
        FadeLogo(leftHeld || pressedKey != 0);
    }

    frameClock += dt / framePeriod * 1.0f;
    if (frameClock >= kClockRebaseAt) {
        // Bring the clock back under one second of frames, which keeps the life bars' blink
        // phase, and keep the time left on the cooldown, so that commands never stall.
        const float wait = commandReadyAt - frameClock;
        frameClock = std::fmod(frameClock, static_cast<float>(frameRate));
        commandReadyAt = frameClock + wait;
    }
    AdditionsAfterFrame();
    return false;
}
