// EngineLog: the engine's diary: each line goes to stderr and is appended to the log file.
#pragma once

#include <string>

class EngineLog {
  public:
    // An empty path keeps the log on stderr only.
    explicit EngineLog(std::string path);
    // Line breaks inside the text become spaces.
    void Write(const std::string& text);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool fileFailed_ = false;
};
