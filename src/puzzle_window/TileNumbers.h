#pragma once

#include <array>
#include <cstdint>

#include "forms/RunTimeError.h"

namespace quillorn {

// The tile now in each board cell, indexed (column, row); cell 5 * row + column.
class TileNumbers {
public:
    static constexpr int kSide = 5;
    static constexpr int kCells = kSide * kSide;

    std::int16_t& operator()(int column, int row) { return cells_[flat(column, row)]; }
    std::int16_t operator()(int column, int row) const { return cells_[flat(column, row)]; }
    std::int16_t atCell(int cell) const { return cells_.at(static_cast<std::size_t>(cell)); }

    // Every cell holds its own tile.
    bool isSolved() const {
        for (int cell = 0; cell < kCells; ++cell)
            if (cells_[static_cast<std::size_t>(cell)] != cell) return false;
        return true;
    }

private:
    static std::size_t flat(int column, int row) {
        if (column < 0 || column >= kSide || row < 0 || row >= kSide)
            throw RunTimeError(ErrorKind::SubscriptOutOfRange, "A board index is out of range.");
        return static_cast<std::size_t>(column + kSide * row);
    }

    std::array<std::int16_t, kCells> cells_{};
};

}  // namespace quillorn
