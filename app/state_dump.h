// The world's state written as JSON after a headless run, so a run can be checked from outside.
#pragma once

#include <string>

// The dump as text.
std::string StateDumpJson();

// Writes the dump to `path` through OutputFile, so a failed write leaves nothing half written
// and replaces nothing it should not. False with a one-line reason on failure.
bool WriteStateDump(const std::string& path, std::string& error);
