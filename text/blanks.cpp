/*
 * Trims spaces and tabs from both ends by narrowing the view; an all-blank text comes back empty.
 */
#include "text/blanks.h"

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}
