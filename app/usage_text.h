// The texts of mero --help and of a refused command line, made from the
// option table and the keys chart.
#pragma once
#include <string>

// The synopsis: one line per way to call mero, the first "usage: mero ...".
std::string usage_lines();

// All of --help: the synopsis, the face's options, the keys, the files and
// the options of the runs without a screen.
std::string help_text();
