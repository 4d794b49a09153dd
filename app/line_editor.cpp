// The only file that calls libedit.
#include <histedit.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

#include "app/line_input.h"
#include "app/line_signals.h"
#include "platform/ending_signals.h"
#include "text/typed_bytes.h"
#include "text/utf8.h"

namespace {

constexpr int HISTORY_SIZE = 500;

// What the one line editor of a session holds while it is open.
struct LineEditorState {
    EditLine* editor = nullptr;
    HistoryW* line_history = nullptr;  // the lines entered, for the arrow keys
    std::wstring prompt_text;          // libedit asks for it again at each line
    // Bytes read but not yet a character, and characters not yet given out.
    TypedBytes typed;
    std::u32string ready;
    // Set by the signal handlers: Ctrl-Z while a line is edited, and the
    // shell's fg after it.
    volatile std::sig_atomic_t stop_asked = 0;
    volatile std::sig_atomic_t continued = 0;
};
LineEditorState line_editor;

const wchar_t* prompt_of(EditLine*) { return line_editor.prompt_text.c_str(); }

extern "C" void on_stop_signal(int) { line_editor.stop_asked = 1; }
extern "C" void on_continue_signal(int) { line_editor.continued = 1; }

// Ctrl-Z while a line is edited: the shell gets the terminal in the modes
// it gave it; after fg the editor takes it back and draws the prompt and
// the line again.  A job no shell controls is not stopped and goes on.
void stop_for_the_shell()
{
    line_editor.stop_asked = 0;
    el_wset(line_editor.editor, EL_PREP_TERM, 0);
    struct sigaction ours {}, before_continue {};
    set_signal_handler(SIGTSTP, SIG_DFL, &ours);
    set_signal_handler(SIGCONT, on_continue_signal, &before_continue);
    line_editor.continued = 0;
    kill(0, SIGTSTP);  // the whole process group, as the terminal would
    sigaction(SIGCONT, &before_continue, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    el_wset(line_editor.editor, EL_PREP_TERM, 1);
    if (!line_editor.continued) return;
    el_resize(line_editor.editor);  // the window may have changed meanwhile
    el_wset(line_editor.editor, EL_REFRESH);
}

// One character, read byte by byte as UTF-8 so that the locale does not
// matter; a signal ends the read, so Ctrl-C and SIGTERM are seen at once.
int read_character(EditLine*, wchar_t* out)
{
    while (line_editor.ready.empty()) {
        // A signal that came before the read would not interrupt it.
        if (line_interrupt_pending()) return -1;
        if (line_editor.stop_asked) stop_for_the_shell();
        char byte = 0;
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR && !line_interrupt_pending()) continue;
            return -1;
        }
        line_editor.ready += take_typed_byte(&line_editor.typed, byte);
    }
    *out = static_cast<wchar_t>(line_editor.ready.front());
    line_editor.ready.erase(0, 1);
    return 1;
}

// Emacs keys give the characters up to U+00FF meta functions (U+00B2 is
// Meta-2), but typed, x² and ü are letters to insert; the C1 controls
// before them come as their escapes.
void insert_latin_1(EditLine* e)
{
    for (wchar_t c = 0xA0; c <= 0xFF; ++c) {
        const wchar_t key[] = {c, L'\0'};
        el_wset(e, EL_BIND, key, L"ed-insert", nullptr);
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
    // The editor shows and measures characters by the locale's character
    // set; only LC_CTYPE, since LC_NUMERIC would turn points into commas.
    std::setlocale(LC_CTYPE, "");
    line_editor.editor = el_init("mero", stdin, stdout, stderr);
    if (!line_editor.editor) return false;
    for (const char* p = prompt; *p; ++p) line_editor.prompt_text += static_cast<wchar_t>(*p);
    line_editor.line_history = history_winit();
    HistEventW event;
    history_w(line_editor.line_history, &event, H_SETSIZE, HISTORY_SIZE);
    el_wset(line_editor.editor, EL_HIST, history_w, line_editor.line_history);
    el_wset(line_editor.editor, EL_PROMPT, prompt_of);
    el_wset(line_editor.editor, EL_EDITOR, L"emacs");
    el_wset(line_editor.editor, EL_GETCFN, read_character);
    insert_latin_1(line_editor.editor);
    return true;
}

LineRead edit_line(std::string* line)
{
    int count = 0;
    // A Ctrl-C between two lines has been answered by the terminal, which
    // dropped what was typed ahead; it is no interruption of this line.
    forget_line_interrupt();
    struct sigaction before_stop {};
    sigaction(SIGTSTP, nullptr, &before_stop);
    bool stoppable = before_stop.sa_handler != SIG_IGN;
    if (stoppable) set_signal_handler(SIGTSTP, on_stop_signal, &before_stop);
    const wchar_t* text = el_wgets(line_editor.editor, &count);
    if (stoppable) sigaction(SIGTSTP, &before_stop, nullptr);
    // A Ctrl-Z after the last key read: the terminal is the shell's again.
    if (line_editor.stop_asked) {
        line_editor.stop_asked = 0;
        kill(0, SIGTSTP);
    }
    if (line_interrupt_seen()) {
        line_editor.typed = TypedBytes{};
        line_editor.ready.clear();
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
        std::wstring entered(text, text + count - (text[count - 1] == L'\n'));
        history_w(line_editor.line_history, &event, H_ENTER, entered.c_str());
    }
    *line = read;
    return LineRead::line;
}

void close_line_editor()
{
    if (line_editor.editor) el_end(line_editor.editor);
    if (line_editor.line_history) history_wend(line_editor.line_history);
    line_editor.editor = nullptr;
    line_editor.line_history = nullptr;
}
