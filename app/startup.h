// Start-up and shutdown of the game.
#pragma once

#include "app/game_options.h"
#include "app/world_reset.h"

// Runs the whole game: seeds, engine, content, frame loop, shutdown. Returns the exit code:
// 0 normally, 1 when the game could not start (no display, graphics that cannot be loaded: the
// error box is shown first), 2 when a file named on the command line could not be read or
// written.
int RunGame(const GameOptions& options);

// The two halves of RunGame, for tests that step frames themselves: StartGame brings the game
// up to its first frame (false when it cannot start: an error box was shown, or the input
// script could not be read, in which case `exitCode` says so), FinishGame writes the requested
// files and shuts everything down, returning the exit code.
bool StartGame(const GameOptions& options, int& exitCode);
int FinishGame(const GameOptions& options, int exitCode);
