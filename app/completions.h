// Shell completions for mero, made from the option table and the names -e
// reads, so that no shell's copy can fall behind the program.
#pragma once
#include <string>

// For bash-completion's completions/mero: complete -F _mero mero.
std::string bash_completion();
// For zsh's site-functions/_mero.
std::string zsh_completion();
// For fish's vendor_completions.d/mero.fish.
std::string fish_completion();
