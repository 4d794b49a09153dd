// The terminal's input parser, fed arbitrary bytes as a terminal would
// send them, with what it finds checked:
//
// - fed as they are (0x00 also marks a pause, 0x01 a pause too long and
//   0x02 a key curses decoded from the next byte), every key is one the
//   calculator can get and every paste fits its buffer;
// - the same bytes inside an OSC, a DCS or a control sequence, however
//   long, give nothing, and the parser is back to plain keys: the same
//   bytes fed after it give what they give to a fresh parser;
// - inside a bracketed paste they come back as one paste, byte for byte.
//
// The first input byte chooses the setting: bit 0 UTF-8, bit 1 the keyboard
// protocol pushed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_parser.h"
#include "text/typed_sign.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

struct Event {
    enum Kind { typed, paste, quit, suspend, repaint, answer, attributes, curses_key } kind;
    Key key;
    std::string text;  // a paste's
    bool cut_short;
    int code;
    bool operator==(const Event&) const = default;
};

std::vector<Event> events;
bool pushed = false;

void on_key(Key key)
{
    if (key.name == KeyName::character)
        check((key.ch >= 0x20 && key.ch < 0x7F) || key.ch == 0x12 || (key.ch > 0x7F && is_typed_sign(key.ch)));
    check(key.name != KeyName::paste);
    events.push_back(Event{Event::typed, key, {}, false, 0});
}

void on_paste(const Paste& paste)
{
    check(paste.length >= 0 && paste.length <= PASTE_MAX_BYTES && paste.text[paste.length] == '\0');
    events.push_back(Event{Event::paste, {}, std::string(paste.text, static_cast<size_t>(paste.length)),
                           paste.cut_short, 0});
}

void note(Event::Kind kind) { events.push_back(Event{kind, {}, {}, false, 0}); }

const terminal::InputOwner recorder = {
    .key = on_key,
    .paste = on_paste,
    .quit = [] { note(Event::quit); },
    .suspend = [] { note(Event::suspend); },
    .repaint = [] { note(Event::repaint); },
    .protocol_answer = [] { note(Event::answer); },
    .device_attributes = [] { note(Event::attributes); },
    .curses_key = [](int code) { events.push_back(Event{Event::curses_key, {}, {}, false, code}); },
    .keyboard_pushed = [] { return pushed; },
};

void feed(terminal::InputParser& parser, const std::string& bytes)
{
    for (char byte : bytes) parser.feed_byte(static_cast<uint8_t>(byte));
}

// Fed as they are, with pauses, time-outs and keys curses decoded among them.
void drive(bool utf8, const std::string& body)
{
    static const char* const key_bytes[] = {"", "\033OA", "\033[M", "\b", "\033[201~"};
    terminal::InputParser parser(&recorder, utf8);
    for (size_t i = 0; i < body.size(); ++i) {
        auto byte = static_cast<uint8_t>(body[i]);
        parser.feed_byte(byte);
        if (byte == 0x00) parser.paused();
        if (byte == 0x01) parser.timed_out();
        if (byte == 0x02 && i + 1 < body.size()) {
            auto choice = static_cast<uint8_t>(body[++i]);
            parser.feed_curses_key(0x100 + choice, key_bytes[choice % 5]);
        }
        int limit = parser.pause_limit_ms();
        check(limit >= 0 && limit <= terminal::LATE_SEQUENCE_PAUSE_MS);
        check(parser.begun() || limit == 0);
    }
    parser.paused();
    parser.timed_out();
    check(!parser.begun() || parser.pause_limit_ms() == 0);  // only a lone ESC, pushed, waits on
}

std::string without(const std::string& body, const std::string& bytes)
{
    std::string out;
    for (char byte : body)
        if (bytes.find(byte) == std::string::npos) out += byte;
    return out;
}

std::string only_parameters(const std::string& body)
{
    std::string out;
    for (char byte : body)
        if (byte >= 0x30 && byte <= 0x3F) out += byte;
    return out;
}

// Wrapped in a sequence, the body gives nothing and leaves no trace.
void check_swallowed(bool utf8, const std::string& sequence, const std::string& body)
{
    events.clear();
    terminal::InputParser fresh(&recorder, utf8);
    feed(fresh, body);
    fresh.paused();
    std::vector<Event> alone = events;

    events.clear();
    terminal::InputParser parser(&recorder, utf8);
    feed(parser, sequence);
    check(events.empty() && !parser.begun());
    feed(parser, body);
    parser.paused();
    check(events == alone);
}

void check_pasted(bool utf8, const std::string& body)
{
    std::string text = without(body, "\033");
    events.clear();
    terminal::InputParser parser(&recorder, utf8);
    feed(parser, "\033[200~" + text + "\033[201~");
    check(events.size() == 1 && events[0].kind == Event::paste && !parser.begun());
    bool longer = text.size() > static_cast<size_t>(PASTE_MAX_BYTES);
    check(events[0].cut_short == longer && events[0].text == text.substr(0, PASTE_MAX_BYTES));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    bool utf8 = (data[0] & 1) == 0;
    pushed = (data[0] & 2) != 0;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

    events.clear();
    drive(utf8, body);

    // What ends or aborts a string, and outside UTF-8 also the 8-bit ST.
    std::string string_text = without(body, utf8 ? std::string("\033\a\x18\x1a") : std::string("\033\a\x18\x1a\x9c"));
    check_swallowed(utf8, "\033]52;c;" + string_text + "\a", body);
    check_swallowed(utf8, "\033]11;" + string_text + "\033\\", body);
    check_swallowed(utf8, "\033P" + string_text + "\033\\", body);
    check_swallowed(utf8, "\033[" + only_parameters(body) + "m", body);
    check_pasted(utf8, body);
    return 0;
}
