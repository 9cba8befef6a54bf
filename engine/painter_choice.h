// PainterChoice: which painter draws on the processor. Pixman unless ZEMABUGS_PAINTER=sdl
// asks for SDL's own software renderer (kept as the fallback and as the benchmarks' floor).
#pragma once

enum class PainterChoice { Pixman, Sdl };

// Reads ZEMABUGS_PAINTER ("pixman", "sdl"; anything else or unset means pixman).
PainterChoice PainterChoiceFromEnvironment();
