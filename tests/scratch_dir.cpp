/*
 * Makes a fresh temporary directory and moves the working directory into it for the object's
 * lifetime. The destructor moves back out first, then deletes the directory. read_file and
 * write_file take whole files as raw bytes.
 */
#include "tests/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

ScratchDir::ScratchDir()
{
    char old[4096];
    if (getcwd(old, sizeof old)) old_dir_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "mero_test_XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the real name. On failure the
    // test is marked failed, but construction carries on.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch directory";
    dir_ = pattern;
    if (chdir(dir_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir_;
}

ScratchDir::~ScratchDir()
{
    if (chdir(old_dir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_dir_;
    std::error_code ignored;
    // Every directory regains owner write and search permission first, so remove_all can delete
    // what lies inside one left without them.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored))
        if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0755);
    chmod(dir_.c_str(), 0755);
    std::filesystem::remove_all(dir_, ignored);
}

std::string read_file(const std::string& name)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}
