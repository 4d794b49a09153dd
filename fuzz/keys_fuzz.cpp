// Arbitrary keys and clicks through the whole engine, with the state
// checked after every pass of the input loop.
//
// Input bytes: 0xF0..0xFF followed by two bytes is a click (column, row);
// 0x00 followed by a byte is a named key (the byte chooses which); 0x01,
// a length byte and that many bytes is a paste of them; 0x02, a length
// byte and that many bytes are bytes from the terminal, which its input
// parser turns into keys and pastes; 0x03, a kind byte, two length bytes
// and a filler byte is a terminal's reply of that kind and length (up to
// 64 KiB: a clipboard's text, a colour, settings), which must give no
// key; any other byte is that character, with CR Enter and BS Backspace.
// ESC ends the input, as it ends the calculator.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/input_loop.h"
#include "engine/machine.h"
#include "engine/program_memory.h"
#include "engine/view_state.h"
#include "platform/input_parser.h"
#include "platform/test_platform.h"
#include "screen/number_text.h"
#include "tests/fresh_state.h"

namespace {

// A program may loop forever; after this many passes without input the
// run is stopped the way a user would stop it.
constexpr int MAX_PASSES_PER_EVENT = 5000;

void ignore_starvation() {}

void check(bool ok)
{
    if (!ok) std::abort();
}

bool field_ok(const char* f) { return std::memchr(f, '\0', 3) != nullptr; }

void check_invariants()
{
    check(calc.cur_row >= 0 && calc.cur_row <= 99);
    check(calc.last_row >= 0 && calc.last_row <= 99);
    check(calc.calc_mode >= MODE_EXEC && calc.calc_mode <= MODE_RUN);
    check(calc.angle_mode >= ANGLE_DEG && calc.angle_mode <= ANGLE_GRD);
    check(calc.display_format >= FORMAT_FIX && calc.display_format <= FORMAT_ENG);
    check(calc.display_digits >= 0 && calc.display_digits <= 9);
    check(is_button(view_state.selected_button));
    // Pending keys and number entry stay consistent with each other.
    for (uint8_t flag : {calc.shift, calc.sto_pending, calc.rcl_pending, calc.format_pending, calc.replace_x,
                         calc.lift_pending, calc.entry_has_point, calc.exponent_entry, calc.pause_active})
        check(flag <= 1);
    check(!(calc.sto_pending && calc.rcl_pending));
    check(calc.sto_op >= STO_PLAIN && calc.sto_op <= STO_DIVIDE);
    check(calc.gto_record_digits >= 0 && calc.gto_record_digits <= 2);
    check(calc.gto_jump_digits >= 0 && calc.gto_jump_digits <= 2);
    check(calc.gto_first_digit >= 0 && calc.gto_first_digit <= 9);
    check(calc.entry_digit_count >= 0 && calc.entry_digit_count <= 10);
    check(calc.entry_decimals >= 0 && calc.entry_decimals <= 10);
    check(calc.exponent_entry || calc.entry_exponent == 0);
    check(calc.entry_exponent >= -999 && calc.entry_exponent <= 999);
    check(std::memchr(calc.program_title, '\0', sizeof calc.program_title) != nullptr);
    for (auto& row : program_rows)
        for (auto& field : row) check(field_ok(field));
    // Row 0 is the fixed top, and keys alone never put a step past the last row.
    for (auto& field : program_rows[0]) check(std::strcmp(field, "  ") == 0);
    for (int row = calc.last_row + 1; row < PROGRAM_ROWS; ++row)
        check(std::strcmp(program_rows[row][0], "  ") == 0 && std::strcmp(program_rows[row][1], "22") == 0 &&
              std::strcmp(program_rows[row][2], "00") == 0);
    char text[DISPLAY_TEXT_SIZE + 8];
    std::memset(text, 'x', sizeof text);
    format_display_text(calc, text);
    check(std::memchr(text, '\0', DISPLAY_TEXT_SIZE) != nullptr);
}


// Every key the platform can name; Escape is left out, as a byte for it is.
void push_named_key(uint8_t choice)
{
    constexpr KeyName names[] = {KeyName::enter, KeyName::backspace, KeyName::up,      KeyName::down,
                                 KeyName::left,  KeyName::right,     KeyName::page_up, KeyName::page_down};
    test_platform::push_key(named_key(names[choice % (sizeof names / sizeof names[0])]));
}

// Keys from the terminal's bytes go into the test platform's queue; the
// ESC key, which would end the calculator, is left out as an ESC byte is.
void push_parsed_key(Key key)
{
    if (key != named_key(KeyName::escape)) test_platform::push_key(key);
}

void push_parsed_paste(const Paste& paste)
{
    test_platform::push_paste(std::string(paste.text, static_cast<size_t>(paste.length)));
}

void nothing() {}

const terminal::InputOwner into_queue = {
    .key = push_parsed_key,
    .paste = push_parsed_paste,
    .quit = nothing,
    .suspend = nothing,
    .repaint = nothing,
    .protocol_answer = nothing,
    .device_attributes = nothing,
    .curses_key = [](int) {},
    .keyboard_pushed = [] { return false; },
};

terminal::InputParser parser(&into_queue, true);

void feed_terminal_bytes(std::string_view bytes)
{
    for (char byte : bytes) parser.feed_byte(static_cast<uint8_t>(byte));
    parser.paused();
    parser.timed_out();
}

// A reply some program asked the terminal for, kind chooses which.
std::string reply(uint8_t kind, size_t length, char filler)
{
    const std::string text(length, filler == '\033' || filler == '\a' || filler == '\x18' || filler == '\x1a' ? 'A' : filler);
    std::string digits(length, static_cast<char>('0' + static_cast<uint8_t>(filler) % 10));
    switch (kind % 6) {
    case 0: return "\033]52;c;" + text + "\a";
    case 1: return "\033]11;" + text + "\033\\";
    case 2: return "\033P1$r" + text + "\033\\";
    case 3: return "\033_G" + text + "\033\\";
    case 4: return "\033[" + digits + "m";
    default: return "\033[?" + digits + "u";
    }
}

size_t queue_events(const uint8_t* data, size_t size)
{
    size_t i = 0;
    while (i < size) {
        uint8_t b = data[i++];
        if (b == 27) break;
        if (b >= 0xF0) {
            if (i + 2 > size) break;
            test_platform::push_click(1 + data[i] % 80, 1 + data[i + 1] % 25);
            i += 2;
        } else if (b == 0) {
            if (i >= size) break;
            push_named_key(data[i++]);
        } else if (b == 1) {
            if (i >= size) break;
            size_t length = std::min<size_t>(data[i], size - i - 1);
            ++i;
            test_platform::push_paste(std::string(reinterpret_cast<const char*>(data + i), length));
            i += length;
        } else if (b == 2) {
            if (i >= size) break;
            size_t length = std::min<size_t>(data[i], size - i - 1);
            ++i;
            feed_terminal_bytes(std::string_view(reinterpret_cast<const char*>(data + i), length));
            i += length;
        } else if (b == 3) {
            if (i + 4 > size) break;
            size_t length = static_cast<size_t>(data[i + 1]) << 8 | data[i + 2];
            int before = test_platform::queued();
            feed_terminal_bytes(reply(data[i], length, static_cast<char>(data[i + 3])));
            check(test_platform::queued() == before);
            i += 4;
        } else {
            test_platform::push_keys(std::string(1, static_cast<char>(b)));
        }
    }
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_all_state(ignore_starvation);
    parser.forget();
    queue_events(data, size);
    int idle_passes = 0;
    while (test_platform::queued() > 0 || calc.calc_mode == MODE_RUN) {
        int before = test_platform::queued();
        if (poll_input() < 0) break;
        check_invariants();
        idle_passes = test_platform::queued() == before ? idle_passes + 1 : 0;
        if (idle_passes > MAX_PASSES_PER_EVENT) calc.calc_mode = MODE_EXEC;  // as R/S would
    }
    check_invariants();
    return 0;
}
