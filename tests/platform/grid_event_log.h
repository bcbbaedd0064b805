// Records a grid's cell events, each with the current cell or the selection it sees, as one line
// of text that a test compares.
#pragma once

#include "controls/grid/flexgrid.h"

#include <string>
#include <vector>

struct GridEventLog {
    std::vector<std::string> log;

    GridEventLog() = default;
    explicit GridEventLog(platform::FlexGrid& grid) { Watch(grid); }
    GridEventLog(const GridEventLog&) = delete;
    GridEventLog& operator=(const GridEventLog&) = delete;

    // Hooks LeaveCell, EnterCell, RowColChange, SelChange and Scroll.
    void Watch(platform::FlexGrid& grid) {
        auto at = [this, &grid](const char* name) {
            return [this, &grid, name] {
                log.push_back(std::string(name) + "(" + std::to_string(grid.Row()) + "," + std::to_string(grid.Col()) +
                              ")");
            };
        };
        grid.LeaveCell = at("Leave");
        grid.EnterCell = at("Enter");
        grid.RowColChange = [this] { log.push_back("RowColChange"); };
        grid.SelChange = [this, &grid] {
            log.push_back("Sel(" + std::to_string(grid.RowSel()) + "," + std::to_string(grid.ColSel()) + ")");
        };
        grid.Scroll = [this] { log.push_back("Scroll"); };
    }

    // The events recorded since the last call, separated by spaces.
    std::string Take() {
        std::string all;
        for (const auto& e : log) all += (all.empty() ? "" : " ") + e;
        log.clear();
        return all;
    }
};
