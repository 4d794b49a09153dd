// What a backend last handed to its device, cell by cell.  Compared with
// the surface it gives only the runs of cells that changed since, so a
// repaint after one key costs a few cells instead of the whole screen.
#pragma once
#include <vector>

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
    // The device shows this cell everywhere (it was just blanked): only
    // the surface's other cells are changes.
    void forget_as(Cell blank)
    {
        rows_ = surface_rows();
        cols_ = surface_cols();
        cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), blank);
        known_ = true;
    }

    // Calls hand_over(run, cells) for each run of cells that differ from
    // what was shown, left to right, top to bottom, and takes the surface
    // as shown.  cells points at the run's first cell in the surface copy.
    // A surface of another size than the last is all changes.
    template <typename HandOver>
    void hand_over_changes(HandOver&& hand_over)
    {
        int rows = surface_rows(), cols = surface_cols();
        if (rows != rows_ || cols != cols_) {
            rows_ = rows;
            cols_ = cols;
            cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), Cell{});
            known_ = false;
        }
        for (int row = 1; row <= rows; ++row) {
            Cell* shown = &cells_[static_cast<size_t>(row - 1) * static_cast<size_t>(cols)];
            int col = 1;
            while (col <= cols) {
                Cell now = surface_cell(row, col);
                if (known_ && now == shown[col - 1]) {
                    ++col;
                    continue;
                }
                int first = col;
                do {
                    shown[col - 1] = now;
                    if (++col > cols) break;
                    now = surface_cell(row, col);
                } while (!known_ || !(now == shown[col - 1]));
                hand_over(Run{row, first, col - first}, &shown[first - 1]);
            }
        }
        known_ = true;
    }

private:
    std::vector<Cell> cells_;
    int rows_ = 0, cols_ = 0;
    bool known_ = false;
};
