// The only file that calls libedit.
#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/line_input.h"
#include "app/line_signals.h"
#include "text/utf8.h"

namespace {

constexpr int HISTORY_SIZE = 500;

EditLine* editor = nullptr;
HistoryW* line_history = nullptr;
std::wstring prompt_text;

const wchar_t* prompt_of(EditLine*) { return prompt_text.c_str(); }

// One character, read byte by byte as UTF-8 so that the locale does not
// matter; a signal ends the read, so Ctrl-C and SIGTERM are seen at once.
int read_character(EditLine*, wchar_t* out)
{
    std::string bytes;
    for (;;) {
        // A signal that came before the read would not interrupt it.
        if (line_interrupt_pending()) return -1;
        char byte = 0;
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR && !line_interrupt_pending()) continue;
            return -1;
        }
        bytes += byte;
        char32_t cp = 0;
        if (decode_utf8(bytes, 0, &cp) == bytes.size()) {
            *out = static_cast<wchar_t>(cp);
            return 1;
        }
        if (bytes.size() == 4 || static_cast<unsigned char>(bytes[0]) < 0x80) {
            *out = static_cast<wchar_t>(0xFFFD);  // no character: shown escaped later
            return 1;
        }
    }
}

std::string to_utf8(const wchar_t* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) append_utf8(out, static_cast<char32_t>(text[i]));
    return out;
}

}  // namespace

bool open_line_editor(const char* prompt)
{
    editor = el_init("mero", stdin, stdout, stderr);
    if (!editor) return false;
    for (const char* p = prompt; *p; ++p) prompt_text += static_cast<wchar_t>(*p);
    line_history = history_winit();
    HistEventW event;
    history_w(line_history, &event, H_SETSIZE, HISTORY_SIZE);
    el_wset(editor, EL_HIST, history_w, line_history);
    el_wset(editor, EL_PROMPT, prompt_of);
    el_wset(editor, EL_EDITOR, L"emacs");
    el_wset(editor, EL_GETCFN, read_character);
    return true;
}

LineRead edit_line(std::string* line)
{
    int count = 0;
    // A Ctrl-C between two lines has been answered by the terminal, which
    // dropped what was typed ahead; it is no interruption of this line.
    forget_line_interrupt();
    const wchar_t* text = el_wgets(editor, &count);
    if (line_interrupt_seen()) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
        return LineRead::interrupted;
    }
    if (!text || count <= 0) return LineRead::end;
    std::string read = to_utf8(text, count);
    if (!read.empty() && read.back() == '\n') read.pop_back();
    if (read.size() > MAX_LINE_BYTES) return LineRead::too_long;
    if (!read.empty()) {
        HistEventW event;
        history_w(line_history, &event, H_ENTER, std::wstring(text, text + count - (text[count - 1] == L'\n')).c_str());
    }
    *line = read;
    return LineRead::line;
}

void close_line_editor()
{
    if (editor) el_end(editor);
    if (line_history) history_wend(line_history);
    editor = nullptr;
    line_history = nullptr;
}
