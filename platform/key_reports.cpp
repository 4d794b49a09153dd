#include "platform/key_reports.h"

#include <cstdint>

namespace terminal {

namespace {

// The modifier bits of a report, its field being 1 + their sum.
constexpr unsigned CTRL = 4;
// Lock states, not keys held: they change no key's meaning.
constexpr unsigned LOCKS = 64 | 128;
constexpr unsigned RELEASE = 3;

constexpr ReportedKey none{ReportedKey::nothing, {}, 0};
constexpr ReportedKey as_key(KeyName name) { return ReportedKey{ReportedKey::key, named_key(name), 0}; }
constexpr ReportedKey as_char(char32_t ch) { return ReportedKey{ReportedKey::character, {}, ch}; }

struct PlainKey {
    uint32_t code;
    ReportedKey meaning;
};

// Keys that mean something unmodified: ESC, the three the protocol still
// sends raw unless modified, and the numeric keypad as the characters on
// its caps (its arrows with Num Lock off).
constexpr PlainKey plain_keys[] = {
    {27, as_key(KeyName::escape)},    {13, as_char('\r')},           {9, as_char('\t')},
    {127, as_char(127)},              {57399, as_char('0')},         {57400, as_char('1')},
    {57401, as_char('2')},            {57402, as_char('3')},         {57403, as_char('4')},
    {57404, as_char('5')},            {57405, as_char('6')},         {57406, as_char('7')},
    {57407, as_char('8')},            {57408, as_char('9')},         {57409, as_char('.')},
    {57410, as_char('/')},            {57411, as_char('*')},         {57412, as_char('-')},
    {57413, as_char('+')},            {57414, as_char('\r')},        {57417, as_key(KeyName::left)},
    {57418, as_key(KeyName::right)},  {57419, as_key(KeyName::up)},  {57420, as_key(KeyName::down)},
    {57421, as_key(KeyName::page_up)}, {57422, as_key(KeyName::page_down)},
};

// The CSI number ~ keys, unmodified.
constexpr PlainKey tilde_keys[] = {
    {5, as_key(KeyName::page_up)},
    {6, as_key(KeyName::page_down)},
};

// A decimal field of at most 7 digits; false for anything else.
bool read_number(std::string_view text, uint32_t* out)
{
    if (text.empty() || text.size() > 7) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    *out = value;
    return true;
}

// Splits off the text before sep; the rest stays in text.
std::string_view take_until(std::string_view* text, char sep)
{
    size_t at = text->find(sep);
    std::string_view head = text->substr(0, at);
    text->remove_prefix(at == std::string_view::npos ? text->size() : at + 1);
    return head;
}

template <size_t N>
ReportedKey key_in(const PlainKey (&table)[N], uint32_t code)
{
    for (const PlainKey& entry : table)
        if (entry.code == code) return entry.meaning;
    return none;
}

// A report's key code and the modifiers held; false for no report or a
// key's release.
struct Report {
    uint32_t code;
    unsigned held;
};

bool read_report(std::string_view parameters, Report* out)
{
    std::string_view key_field = take_until(&parameters, ';');
    std::string_view modifier_field = take_until(&parameters, ';');  // what follows is the text
    uint32_t code = 0, modifiers = 1, event = 1;
    // The shifted and base-layout codes after ':' add nothing here.
    if (!read_number(take_until(&key_field, ':'), &code)) return false;
    if (!modifier_field.empty()) {
        if (!read_number(take_until(&modifier_field, ':'), &modifiers) || modifiers == 0) return false;
        if (!modifier_field.empty() && !read_number(modifier_field, &event)) return false;
    }
    if (event == RELEASE) return false;
    *out = Report{code, (modifiers - 1) & ~LOCKS};
    return true;
}

}  // namespace

ReportedKey key_of_tilde_report(std::string_view parameters)
{
    Report report{};
    if (!read_report(parameters, &report) || report.held != 0) return none;
    return key_in(tilde_keys, report.code);
}

ReportedKey key_of_report(std::string_view parameters)
{
    Report report{};
    if (!read_report(parameters, &report)) return none;
    uint32_t code = report.code;
    unsigned held = report.held;
    if (held == 0) return key_in(plain_keys, code);
    // Ctrl+letter is the control character it is typed raw, so each keeps
    // the meaning it has there (Ctrl-C quits, Ctrl-Z suspends...).
    if (held == CTRL && code >= 'a' && code <= 'z') return as_char(code & 0x1F);
    return none;
}

bool is_protocol_answer(std::string_view parameters, char final)
{
    uint32_t flags = 0;
    return final == 'u' && parameters.starts_with('?') && read_number(parameters.substr(1), &flags);
}

bool is_device_attributes(std::string_view parameters, char final)
{
    return final == 'c' && parameters.starts_with('?');
}

}  // namespace terminal
