// What a backend last handed to its device, cell by cell.  Compared with
// the surface it gives only the runs of cells that changed since, so a
// repaint after one key costs a few cells instead of the whole screen.
#pragma once
#include "platform/surface.h"

class ShownCells {
public:
    // One run of changed cells on one row; 1-based, as the surface counts.
    struct Run {
        int row;
        int col;
        int length;
    };

    // The device's content is unknown (first paint, resize, return from
    // the shell, something else drawn over it): everything is a change.
    void forget() { known_ = false; }

    // Calls hand_over(run, cells) for each run of cells that differ from
    // what was shown, left to right, top to bottom, and takes the surface
    // as shown.  cells points at the run's first cell in the surface copy.
    template <typename HandOver>
    void hand_over_changes(HandOver&& hand_over)
    {
        for (int row = 1; row <= SCREEN_ROWS; ++row) {
            Cell* shown = cells_[row - 1];
            int col = 1;
            while (col <= SCREEN_COLS) {
                Cell now = cell_at(row, col);
                if (known_ && now == shown[col - 1]) {
                    ++col;
                    continue;
                }
                int first = col;
                do {
                    shown[col - 1] = now;
                    if (++col > SCREEN_COLS) break;
                    now = cell_at(row, col);
                } while (!known_ || !(now == shown[col - 1]));
                hand_over(Run{row, first, col - first}, &shown[first - 1]);
            }
        }
        known_ = true;
    }

private:
    Cell cells_[SCREEN_ROWS][SCREEN_COLS] = {};
    bool known_ = false;
};
