// WorldContext: what the bug world borrows from the game, handed over once at start-up.
#pragma once

class DROM;
class HGE;
class ZEMA_GENOM;
class IntegerRandomSource;
class UniformRandomSource;

// The world sees the game's scene, engine, gene schema and random sources only through this
// record, so tests and benchmarks can give it their own. Nothing here is owned.
struct WorldContext {
    DROM* scene = nullptr;
    HGE* engine = nullptr;
    const ZEMA_GENOM* schema = nullptr;
    // Places new bugs and picks their walking phase.
    IntegerRandomSource* placementRandom = nullptr;
    // Draws gene values, crossover cuts and mutation points.
    UniformRandomSource* geneRandom = nullptr;
    float screenWidth = 960.0f;
    float screenHeight = 960.0f;
    // Distance from the playfield's edges within which no new bug is placed.
    float spawnMargin = 100.0f;
};
