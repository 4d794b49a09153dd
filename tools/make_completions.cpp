// Writes mero's completions for bash, zsh and fish into the folder given:
// mero, _mero and mero.fish, as the install puts them.
#include <cstdio>
#include <string>

#include "app/completions.h"

static bool write_text(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_completions FOLDER\n", stderr);
        return 2;
    }
    std::string folder = argv[1];
    const struct {
        const char* name;
        std::string text;
    } files[] = {{"mero", bash_completion()}, {"_mero", zsh_completion()}, {"mero.fish", fish_completion()}};
    for (const auto& f : files)
        if (!write_text(folder + "/" + f.name, f.text)) {
            std::perror((folder + "/" + f.name).c_str());
            return 1;
        }
    return 0;
}
