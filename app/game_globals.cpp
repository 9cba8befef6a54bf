/*
 * Defines the shared state that the shell and the hub read and write, with the timing values
 * derived from one frame rate. Objects are constructed from top to bottom, so a value must stand
 * above those built from it.
 */
#include "app/game_globals.h"

#include <utility>

#include "build_settings.h"

const float screenWidth = 960.0f;
const float screenHeight = 960.0f;
const float spawnMargin = 100.0f;
const int frameRate = 50;
const float framePeriod = 1.0f / static_cast<float>(frameRate);
// 0.35 s at 0.02 s a frame is 17.5 frame units.
const float commandCooldown = 0.35f / framePeriod;

float frameClock = 0.0f;
float commandReadyAt = 0.0f;
float logoFadeStep = 0.001f;
SceneRef logoObject;

HGE* engine = nullptr;
std::unique_ptr<DROM> mainScene;
std::unique_ptr<DROM> underlayScene;
std::unique_ptr<hgeFont> mainFont;
std::unique_ptr<hgeFont> smallFont;

const std::string titleWord = "ZemaBugs";
const std::string makerAddress = ZEMA_MAKER_ADDRESS;
const std::string makerLink = ZEMA_MAKER_LINK;
const std::string engineLink = ZEMA_ENGINE_LINK;

ZEMA_GENOM genomeSchema(titleWord);
ZBUG bugWorld;
IntegerRandomSource placementRandom;
UniformRandomSource geneRandom;

int populationSize = 5;

std::vector<std::string> shownMessages;
std::vector<std::string> launchedCommands;

void RememberText(std::vector<std::string>& texts, std::string text) {
    // With 1,000 texts held, one is erased, so the append brings the list back to 1,000.
    if (texts.size() >= kRememberedTexts) {
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(
                                                       texts.size() - kRememberedTexts + 1));
    }
    texts.push_back(std::move(text));
}
