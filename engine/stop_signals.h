// StopSignals: while alive, SIGINT and SIGTERM ask the headless frame loop to stop after the
// current frame instead of killing the process, so the run still writes what it was asked to.
#pragma once

#include <csignal>

class StopSignals {
  public:
    // Installs the handlers; the ones there before come back on destruction.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop signal arrived since construction.
    static bool Requested();

  private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};
