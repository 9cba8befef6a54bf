#include "app/startup.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/frame_func.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/game_time.h"
#include "app/load_graphics.h"
#include "app/pack_password.h"
#include "app/render_func.h"
#include "app/run_files.h"
#include "app/state_dump.h"
#include "app/stats_export.h"
#include "core/printable_text.h"
#include "engine/engine_paths.h"
#include "engine/input_script.h"
#include "engine/output_file.h"
#include "genetics/bug_genes.h"
#include "stable/player_settings.h"
#include "world/world_context.h"

namespace {

constexpr const char* kGraphicsPack = "Graphics.paq";

// Milliseconds since midnight of the system clock, the seed of the gene source.
std::uint64_t MillisecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return static_cast<std::uint64_t>(sinceEpoch.count() % (24LL * 60 * 60 * 1000));
}

void SeedRandomSources(const GameOptions& options) {
    if (options.seeded) {
        // One number seeds both sources; the gene source gets a different stream of it.
        placementRandom.Seed(options.seed);
        geneRandom.Seed(options.seed ^ 0xA5A5A5A55A5A5A5Aull);
        return;
    }
    placementRandom.Seed(static_cast<std::uint64_t>(std::time(nullptr)));
    geneRandom.Seed(MillisecondsSinceMidnight());
}

void ShowError(const char* text, unsigned style) {
    RememberText(shownMessages, text);
    engine->System_MessageBox(text, "Error", style);
}

// Frees what the run built while the engine is still there, so textures and sprites go back
// to it in order and nothing is left for static finalisation but empty containers.
// A web page that is hidden may be closed without another word: the population is saved as
// when the window closes, and the game goes on if the player comes back.
bool PageHiddenFunc() {
    if (mainScene) {
        TheHub().Keeper().SaveAtEnd();
    }
    return false;
}

void ReleaseContent() {
    AdditionsStop();
    bugWorld.RemoveAll();
    bugWorld.Attach(WorldContext{});  // the world outlives the scenes: let it forget them
    logoObject.Reset();
    mainScene.reset();
    underlayScene.reset();
    mainFont.reset();
    smallFont.reset();
    genomeSchema.Clear();
}

}  // namespace

namespace {

// Checks before the first frame that the requested outputs can be written and name none of the
// game's inputs and no other output, so a run is not played to its end only to lose what it
// made, or what it read.
bool CheckOutputs(const GameOptions& options) {
    const std::vector<RunFile> files = RunFiles(options, EnginePaths::FindFile(kGraphicsPack));
    std::string error;
    if (!CheckDistinct(files, error)) {
        std::fprintf(stderr, "zemabugs: %s\n", error.c_str());
        return false;
    }
    for (const RunFile& file : files) {
        std::string reason;
        // The input an output may write back is no input to it.
        std::vector<std::string> others;
        for (const RunFile& input : files) {
            if (!input.output && input.option != file.mayWriteBack) {
                others.push_back(input.path);
            }
        }
        if (file.output && !OutputFile::CheckWritable(file.path, others, reason)) {
            std::fprintf(stderr, "zemabugs: cannot write %s %s: %s\n", file.what.c_str(),
                         ShownPath(file.path).c_str(), reason.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool StartGame(const GameOptions& options, int& exitCode) {
    exitCode = 0;
    if (!CheckOutputs(options)) {
        exitCode = 2;
        return false;
    }
    // A headless run is told at once that its population cannot be loaded; a window goes on
    // with the design's bugs and saves nothing of them.
    if (options.headless && !options.loadPath.empty()) {
        std::string reason;
        if (!PopulationKeeper::CheckLoadable(options.loadPath, reason)) {
            std::fprintf(stderr, "zemabugs: cannot load the population %s: %s\n",
                         ShownPath(options.loadPath).c_str(), CutReason(reason).c_str());
            exitCode = 2;
            return false;
        }
    }
    hgeRunOptions runOptions;
    runOptions.headless = options.headless;
    runOptions.frameLimit = options.frames;
    runOptions.recordAudio = !options.audioPath.empty();
    if (!options.inputPath.empty()) {
        std::string error;
        if (!InputScript::Load(options.inputPath, runOptions.script, error)) {
            std::fprintf(stderr, "zemabugs: %s\n", error.c_str());
            exitCode = 2;
            return false;
        }
    }
    populationSize = options.bugs;
    shownMessages.clear();
    launchedCommands.clear();
    logoFadeStep = 0.001f;
    // The count is the last world update's; a game started after another in the same process
    // has had none yet.
    bugWorld.bugCount = 0;
    ResetGameTime();

    SeedRandomSources(options);
    engine = hgeCreate(HGE_VERSION);
    engine->System_Configure(runOptions);
    engine->System_SetState(HGE_STATE_FRAME_FUNC, gameFrameFunc);
    engine->System_SetState(HGE_STATE_SHOWN_FRAME_FUNC, shownFrameFunc);
    engine->System_SetState(HGE_STATE_RENDER_FUNC, renderFunc);
    engine->System_SetState(HGE_STATE_HIDDEN_FUNC, PageHiddenFunc);
    const std::string title = titleWord + " - " + makerAddress;
    engine->System_SetState(HGE_STATE_TITLE, title.c_str());
    // Full screen as the player left it in the last game.
    engine->System_SetState(HGE_STATE_WINDOWED,
                            !PlayerSettingsFile::Peek(PlayerSettingsFile::Path()).fullScreen);
    engine->System_SetState(HGE_STATE_SCREEN_WIDTH, static_cast<int>(screenWidth));
    engine->System_SetState(HGE_STATE_SCREEN_HEIGHT, static_cast<int>(screenHeight));
    engine->System_SetState(HGE_STATE_SCREEN_BPP, 32);
    engine->System_SetState(HGE_STATE_USE_SOUND, false);
    engine->System_SetState(HGE_STATE_HIDE_MOUSE, false);
    engine->System_SetState(HGE_STATE_DEPTH_BUFFER, false);
    engine->System_SetState(HGE_STATE_FPS, frameRate);
    engine->System_SetState(HGE_STATE_DONT_SUSPEND, true);
    engine->System_SetState(HGE_STATE_TEXTURE_FILTER, true);

    if (!engine->System_Initiate()) {
        ShowError(engine->System_GetErrorMessage(), HGE_MB_ICONERROR | HGE_MB_SYSTEMMODAL);
        exitCode = 1;
        return false;
    }
    mainScene = std::make_unique<DROM>();
    underlayScene = std::make_unique<DROM>();
    engine->Resource_AttachPack(kGraphicsPack, PackPassword().c_str());
    if (loadGraphics(*mainScene, makerAddress.c_str(), mainFont, smallFont)) {
        ShowError("Can't load graphics.", HGE_MB_ICONERROR);
        exitCode = 1;
        return false;
    }
    RegisterBugGenes(genomeSchema);
    WorldContext context;
    context.scene = mainScene.get();
    context.engine = engine;
    context.schema = &genomeSchema;
    context.placementRandom = &placementRandom;
    context.geneRandom = &geneRandom;
    context.screenWidth = screenWidth;
    context.screenHeight = screenHeight;
    bugWorld.Attach(context);
    resetWorld();
    AdditionsStart(options);
    logoObject =
        SceneRef(mainScene->CreateObject(makerAddress, mainScene->FindGraphic(makerAddress),
                                         screenWidth * 0.5f, screenHeight * 0.5f - 100.0f));
    return true;
}

int FinishGame(const GameOptions& options, int exitCode) {
    if (engine == nullptr) {
        return exitCode;
    }
    if (mainScene) {
        // The population first, so the dump tells how its save went.
        PopulationKeeper& keeper = TheHub().Keeper();
        if (!keeper.SaveAtEnd()) {
            std::fprintf(stderr, "zemabugs: cannot write the population %s: %s\n",
                         ShownPath(options.savePath).c_str(),
                         CutReason(keeper.LastSave()->reason).c_str());
            exitCode = 2;
        }
        if (!options.screenshotPath.empty() &&
            !engine->System_Snapshot(options.screenshotPath.c_str())) {
            std::fprintf(stderr, "zemabugs: cannot write the screenshot %s: %s\n",
                         ShownPath(options.screenshotPath).c_str(),
                         CutReason(engine->System_GetErrorMessage()).c_str());
            exitCode = 2;
        }
        if (!options.dumpPath.empty()) {
            std::string error;
            if (!WriteStateDump(options.dumpPath, error)) {
                std::fprintf(stderr, "zemabugs: %s\n", error.c_str());
                exitCode = 2;
            }
        }
        if (!options.audioPath.empty() && !engine->System_WriteAudio(options.audioPath.c_str())) {
            std::fprintf(stderr, "zemabugs: cannot write the sound %s: %s\n",
                         options.audioPath.c_str(), engine->System_GetErrorMessage());
            exitCode = 2;
        }
        if (!options.statsPath.empty()) {
            std::string error;
            if (!WriteStatsFiles(options.statsPath, error)) {
                std::fprintf(stderr, "zemabugs: %s\n", error.c_str());
                exitCode = 2;
            }
        }
    }
    ReleaseContent();
    engine->System_Shutdown();
    engine->Release();
    engine = nullptr;
    return exitCode;
}

int RunGame(const GameOptions& options) {
    int exitCode = 0;
    const bool started = StartGame(options, exitCode);
    if (started) {
        engine->System_Start();
    }
    // After a start-up error box there is no frame to save or dump.
    return FinishGame(started ? options : GameOptions{}, exitCode);
}
