// A fresh directory of its own for a test that works on state.log and
// data.log, whose names are fixed; the working directory comes back after.
#pragma once
#include <string>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return dir_; }

private:
    std::string old_dir_;
    std::string dir_;
};

std::string read_file(const std::string& name);
void write_file(const std::string& name, const std::string& bytes);
