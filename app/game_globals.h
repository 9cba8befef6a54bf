// The game's process-wide values: playfield, timing, the shell clock, the engine, the two scenes
// and fonts, the gene schema and the bug world. They live for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "engine/hge.h"
#include "genetics/zema_genom.h"
#include "gfx/hge_font.h"
#include "scene/drom.h"
#include "scene/scene_ref.h"
#include "world/zbug.h"

extern const float screenWidth;      // window and playfield width in pixels
extern const float screenHeight;     // window and playfield height in pixels
extern const float spawnMargin;      // edge margin for newly placed bugs
extern const int frameRate;          // frames per second, and the scale of frameClock
extern const float framePeriod;      // seconds per frame
extern const float commandCooldown;  // spacing of user commands in frame units (0.35 s)

extern float frameClock;      // shell clock in frame units since the last world reset
extern float commandReadyAt;  // earliest frameClock for the next command
extern float logoFadeStep;    // alpha removed from the logo per fade frame
extern SceneRef logoObject;   // the start-up logo while it is shown

extern HGE* engine;
extern std::unique_ptr<DROM> mainScene;
extern std::unique_ptr<DROM> underlayScene;
extern std::unique_ptr<hgeFont> mainFont;
extern std::unique_ptr<hgeFont> smallFont;

extern const std::string titleWord;     // "ZemaBugs": window title and schema name
extern const std::string makerAddress;  // maker's host name without www
extern const std::string makerLink;     // maker's web page
extern const std::string engineLink;    // engine maker's web page

extern ZEMA_GENOM genomeSchema;
extern ZBUG bugWorld;
extern IntegerRandomSource placementRandom;  // places bugs and picks walking phases
extern UniformRandomSource geneRandom;       // draws gene values, cuts and mutation points

extern int populationSize;  // bugs in a new population (--bugs; 5 by default)

// What the run showed and started, for the state dump: message box texts and link commands,
// the newest kRememberedTexts of each, so hours of play cannot make them grow without end.
extern std::vector<std::string> shownMessages;
extern std::vector<std::string> launchedCommands;
inline constexpr std::size_t kRememberedTexts = 1000;
// Appends the text, dropping the oldest one when the list is full.
void RememberText(std::vector<std::string>& texts, std::string text);
