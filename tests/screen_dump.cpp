/*
 * Reads the face's screen cells back as text for tests. Fixed regions come out as CP437 bytes with
 * blanks trimmed. The whole screen comes out as UTF-8 rows, followed by a dump of each cell's
 * foreground and background colour and the cursor position. matches_golden compares that dump with
 * a stored file and reports where they differ.
 */
#include "tests/screen_dump.h"

#include <fstream>
#include <sstream>

#include "platform/surface.h"
#include "text/cp437.h"
#include "text/utf8.h"

std::string screen_text(int row, int col, int width)
{
    std::string s;
    for (int c = col; c < col + width; ++c) s += cp437_at(row, c);
    return s;
}

std::string trimmed(std::string s)
{
    // On an all-blank string, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string display_text() { return trimmed(screen_text(4, 18, 25)); }

static std::string without_leading_blanks(const std::string& s)
{
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first);
}

std::string bottom_row_text() { return without_leading_blanks(trimmed(screen_text(25, 1, 80))); }

std::string strip_text() { return without_leading_blanks(trimmed(screen_text(5, 15, 28))); }

char cp437_at(int row, int col)
{
    // A character with no CP437 byte yields a negative value and is shown as '?'.
    int byte = cp437_byte_of(cell_at(row, col).ch);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

static std::string row_text(int row)
{
    // Scans left from the last column to the last non-blank cell. A blank row gives end 0 and an
    // empty line.
    int end = FACE_COLS;
    while (end > 0 && cell_at(row, end).ch == U' ') --end;
    std::string text;
    for (int col = 1; col <= end; ++col) append_utf8(text, cell_at(row, col).ch);
    return text;
}

std::string dump_screen_text()
{
    std::string out;
    for (int row = 1; row <= FACE_ROWS; ++row) out += row_text(row) + "\n";
    return out;
}

std::string dump_screen()
{
    static const char hex[] = "0123456789abcdef";
    std::string out = dump_screen_text() + "--\n";
    for (int row = 1; row <= FACE_ROWS; ++row) {
        // Foreground keeps four bits, one hex digit per cell. Background keeps three, so its
        // digits run 0 to 7.
        for (int col = 1; col <= FACE_COLS; ++col) out += hex[cell_at(row, col).fg & 15];
        out += "\n";
    }
    out += "--\n";
    for (int row = 1; row <= FACE_ROWS; ++row) {
        for (int col = 1; col <= FACE_COLS; ++col) out += hex[cell_at(row, col).bg & 7];
        out += "\n";
    }
    CursorSpot cursor = cursor_spot();
    out += "cursor " + std::to_string(cursor.row) + "," + std::to_string(cursor.col) + "\n";
    return out;
}

static std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool matches_golden(const std::string& name, std::string* diff_report)
{
    std::string path = std::string(MERO_GOLDEN_DIR) + "/" + name + ".dump";
    // A missing golden file reads as empty, so it never matches a dump.
    std::string expected = read_file(path);
    std::string actual = dump_screen();
    if (expected == actual) return true;

    // On any mismatch, the actual dump is written beside the golden file as name.dump.actual,
    // whether or not a report was asked for.
    std::ofstream(path + ".actual", std::ios::binary) << actual;
    if (diff_report) {
        std::istringstream e(expected), a(actual);
        std::string el, al;
        int line = 1;
        std::ostringstream report;
        report << "screen differs from " << path << " (actual written beside it)\n";
        for (;;) {
            bool more_e = static_cast<bool>(std::getline(e, el));
            bool more_a = static_cast<bool>(std::getline(a, al));
            if (!more_e && !more_a) break;
            if (el != al) report << "line " << line << ":\n  want: " << el << "\n  have: " << al << "\n";
            el.clear();
            al.clear();
            ++line;
        }
        *diff_report = report.str();
    }
    return false;
}
