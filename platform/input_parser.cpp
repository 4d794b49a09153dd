#include "platform/input_parser.h"

#include <string_view>

#include "platform/key_reports.h"
#include "text/typed_sign.h"
#include "text/utf8.h"

namespace terminal {

namespace {

constexpr uint8_t BEL = 0x07;
constexpr uint8_t CAN = 0x18;  // CAN and SUB abort a sequence
constexpr uint8_t SUB = 0x1A;
constexpr uint8_t ESC = 0x1B;
constexpr uint8_t STRING_TERMINATOR = 0x9C;  // 8-bit ST, outside UTF-8
constexpr char32_t CTRL_C = 3;
constexpr char32_t CTRL_L = 12;
constexpr char32_t CTRL_R = 18;
constexpr char32_t CTRL_Z = 26;
constexpr char32_t REPLACEMENT = 0xFFFD;

constexpr Key ENTER = named_key(KeyName::enter), BACKSPACE = named_key(KeyName::backspace);
constexpr Key ESCAPE = named_key(KeyName::escape);

// Bracketed paste: the terminal sends the pasted text between these.
constexpr std::string_view PASTE_START_PARAMETERS = "200";
constexpr std::string_view PASTE_END = "\033[201~";

template <size_t N>
const Key* sequence_key(const SequenceKey (&table)[N], uint8_t final)
{
    for (const SequenceKey& entry : table)
        if (static_cast<uint8_t>(entry.final) == final) return &entry.meaning;
    return nullptr;
}

// ESC ] (OSC), ESC P (DCS), ESC _ (APC), ESC ^ (PM) and ESC X (SOS) begin
// a string, which a terminal sends on its own or in reply to a question
// (OSC 11: its background colour; OSC 52: a clipboard's text).
bool starts_string(uint8_t byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'; }

bool aborts(uint8_t byte) { return byte == CAN || byte == SUB; }

}  // namespace

InputParser::InputParser(const InputOwner* owner, bool utf8) : owner_(owner), utf8_(utf8) {}

void InputParser::feed_byte(uint8_t byte)
{
    switch (state_) {
    case State::ground: ground_byte(byte); return;
    case State::character: character_byte(byte); return;
    case State::escape: escape_byte(byte); return;
    case State::csi: csi_byte(byte); return;
    case State::ss3:
        to(State::ground);
        if (byte == ESC) {
            to(State::escape);
        } else if (const Key* key = sequence_key(ss3_keys, byte)) {
            owner_->key(*key);
        }
        return;
    case State::x10_mouse:
        if (--raw_left_ == 0) to(State::ground);
        return;
    case State::string: string_byte(byte); return;
    case State::string_escape:
        // ESC \ ends the string; ESC and anything else ends it too and
        // begins what follows (a second ESC, a sequence of its own).
        if (byte == ESC)
            to(State::escape);
        else if (byte == '\\')
            to(State::ground);
        else
            escape_byte(byte);
        return;
    case State::paste: paste_byte(byte); return;
    }
}

void InputParser::feed_curses_key(int code, std::string_view bytes)
{
    switch (state_) {
    case State::ground: owner_->curses_key(code); return;
    case State::escape: to(State::ground); return;
    case State::paste: {
        std::string text(bytes);
        if (text.empty()) append_utf8(text, REPLACEMENT);  // a key whose bytes are gone
        for (char byte : text) paste_byte(static_cast<uint8_t>(byte));
        return;
    }
    default:
        if (bytes.empty()) {  // its bytes are gone: what was begun ends there
            to(State::ground);
            owner_->curses_key(code);
            return;
        }
        for (char byte : bytes) feed_byte(static_cast<uint8_t>(byte));
        return;
    }
}

void InputParser::paused()
{
    if (state_ != State::escape || owner_->keyboard_pushed()) return;
    to(State::ground);
    owner_->key(ESCAPE);
}

void InputParser::timed_out()
{
    if (state_ == State::paste) {
        take_paste();
        return;
    }
    to(State::ground);
}

int InputParser::pause_limit_ms() const
{
    bool pushed = owner_->keyboard_pushed();
    switch (state_) {
    case State::ground: return 0;
    case State::escape: return 0;  // paused() has decided
    case State::string:
    case State::string_escape: return STRING_PAUSE_MS;
    case State::paste: return PASTE_PAUSE_MS;
    default: return pushed ? LATE_SEQUENCE_PAUSE_MS : SEQUENCE_PAUSE_MS;
    }
}

void InputParser::forget()
{
    to(State::ground);
    paste_ = Paste{};
    paste_end_matched_ = 0;
}

// ------------------------------------------------------------- keys

void InputParser::ground_byte(uint8_t byte)
{
    if (byte == ESC)
        to(State::escape);
    else if (byte < 0x80)
        typed(byte);
    else
        start_character(byte);
}

// A key as typed, or as a key report names its character.  In raw mode
// Ctrl-C and Ctrl-Z are keys, not signals; they still end and suspend the
// program, and Ctrl-L redraws whatever is shown, in every wait.
void InputParser::typed(char32_t ch)
{
    switch (ch) {
    case CTRL_C: owner_->quit(); return;
    case CTRL_Z: owner_->suspend(); return;
    case CTRL_L: owner_->repaint(); return;
    case CTRL_R: owner_->key(char_key(CTRL_R)); return;  // redo
    case '\r':
    case '\n': owner_->key(ENTER); return;
    case 127:
    case 8: owner_->key(BACKSPACE); return;
    default: break;
    }
    // Other control keys mean nothing to the calculator; a letter of
    // another keyboard may, through the user's key map.
    bool ascii = ch >= 0x20 && ch < 0x7F;
    if (ascii || (ch > 0x7F && is_typed_sign(ch))) owner_->key(char_key(ch));
}

void InputParser::start_character(uint8_t byte)
{
    char_count_ = 0;
    char_state_ = std::mbstate_t{};
    to(State::character);
    character_byte(byte);
}

// A byte that cannot go on the character drops it and is read afresh, so
// no key typed after a broken character is lost.
void InputParser::character_byte(uint8_t byte)
{
    bool first = char_count_ == 0;
    if (utf8_) {
        char_bytes_[char_count_++] = byte;
        std::string_view text(reinterpret_cast<const char*>(char_bytes_), char_count_);
        if (begins_utf8(text)) return;  // its rest is to come
        to(State::ground);
        char32_t cp = 0;
        if (decode_utf8(text, 0, &cp) == char_count_)
            typed(cp);
        else if (!first)
            ground_byte(byte);  // what was begun is dropped; the byte may begin anew
        return;
    }
    if (!first && byte < 0x20) {
        to(State::ground);
        ground_byte(byte);
        return;
    }
    char in = static_cast<char>(byte);
    wchar_t wc = 0;
    size_t used = std::mbrtowc(&wc, &in, 1, &char_state_);
    if (used == static_cast<size_t>(-2)) {
        ++char_count_;
        return;
    }
    to(State::ground);
    if (used != static_cast<size_t>(-1))
        typed(static_cast<char32_t>(wc));
    else if (!first)
        ground_byte(byte);
}

// ------------------------------------------------------------ sequences

// Alt with a key (ESC x) means nothing here; ESC twice is the first one
// alone without the keyboard protocol, and with it the start of a late
// sequence as well.
void InputParser::escape_byte(uint8_t byte)
{
    to(State::ground);
    if (byte == '[') {
        csi_count_ = 0;
        to(State::csi);
    } else if (byte == 'O') {
        to(State::ss3);
    } else if (starts_string(byte)) {
        osc_ = byte == ']';
        to(State::string);
    } else if (byte == ESC) {
        if (!owner_->keyboard_pushed()) owner_->key(ESCAPE);
        to(State::escape);
    }
}

// Parameter and intermediate bytes up to a final byte, however many.  A
// byte that can be none of them ends the sequence unread; ESC begins the
// next one.
void InputParser::csi_byte(uint8_t byte)
{
    if (byte >= 0x40 && byte <= 0x7E) {
        to(State::ground);
        take_csi(static_cast<char>(byte));
        return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
        if (csi_count_ < CSI_KEPT_BYTES) csi_[csi_count_] = static_cast<char>(byte);
        if (csi_count_ <= CSI_KEPT_BYTES) ++csi_count_;  // past what is kept it means nothing
        return;
    }
    to(byte == ESC ? State::escape : State::ground);
}

// A whole control sequence.  The plain cursor keys, key reports, the start
// of a paste and the answers about the keyboard protocol mean something;
// function keys curses does not know, mouse reports in a protocol other
// than the one curses decodes, other replies and the like nothing.
void InputParser::take_csi(char final)
{
    if (csi_count_ == 0) {
        if (final == 'M') {  // X10 mouse report: 3 raw bytes follow
            raw_left_ = 3;
            to(State::x10_mouse);
        } else if (const Key* key = sequence_key(csi_keys, static_cast<uint8_t>(final))) {
            owner_->key(*key);
        }
        return;
    }
    if (csi_count_ > CSI_KEPT_BYTES) return;
    std::string_view parameters(csi_, csi_count_);
    if (final == '~' && parameters == PASTE_START_PARAMETERS) {
        paste_ = Paste{};
        paste_end_matched_ = 0;
        to(State::paste);
    } else if (is_protocol_answer(parameters, final)) {
        owner_->protocol_answer();
    } else if (is_device_attributes(parameters, final)) {
        owner_->device_attributes();
    } else if (final == 'u') {
        ReportedKey reported = key_of_report(parameters);
        if (reported.kind == ReportedKey::key) owner_->key(reported.named);
        if (reported.kind == ReportedKey::character) typed(reported.ch);
    } else if (final == '~') {  // the page keys where curses does not know them
        ReportedKey reported = key_of_tilde_report(parameters);
        if (reported.kind == ReportedKey::key) owner_->key(reported.named);
    }
}

// Nothing in a string is a key, however long it is.  It ends at ST (ESC \),
// for OSC also at BEL; CAN and SUB abort it.
void InputParser::string_byte(uint8_t byte)
{
    if ((byte == BEL && osc_) || aborts(byte) || (byte == STRING_TERMINATOR && !utf8_))
        to(State::ground);
    else if (byte == ESC)
        to(State::string_escape);
}

// ------------------------------------------------------------- pastes

// The pasted bytes as they came, never keys: a pasted Ctrl-C or ESC does
// not act.
void InputParser::paste_byte(uint8_t byte)
{
    if (byte == static_cast<uint8_t>(PASTE_END[paste_end_matched_])) {
        if (++paste_end_matched_ < PASTE_END.size()) return;
        paste_end_matched_ = 0;
        take_paste();
        return;
    }
    for (size_t i = 0; i < paste_end_matched_; ++i) add_to_paste(&paste_, PASTE_END[i]);
    paste_end_matched_ = 0;
    if (byte == ESC)
        paste_end_matched_ = 1;
    else
        add_to_paste(&paste_, static_cast<char>(byte));
}

void InputParser::take_paste()
{
    for (size_t i = 0; i < paste_end_matched_; ++i) add_to_paste(&paste_, PASTE_END[i]);
    to(State::ground);
    owner_->paste(paste_);
    paste_ = Paste{};
    paste_end_matched_ = 0;
}

}  // namespace terminal
