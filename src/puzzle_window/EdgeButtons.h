/*
 * Maps each edge button, Command2 to Command21, to a shift direction and the board cell its line
 * moves toward. The table is indexed by commandNumber - kFirstEdgeCommand, so its entries must
 * stay in command order, and each run of five shares one direction.
 */
#pragma once

#include <array>
#include <cstdint>

namespace quillorn {

enum class ShiftDirection { Up, Down, Left, Right };

// One edge button: the shift it makes and the cell toward which its line moves.
struct EdgeButton {
    int commandNumber;  // CommandN
    ShiftDirection direction;
    // A cell index 5 * row + column. Up starts in row 0, Down in row 4, Left in column 0 and Right
    // in column 4.
    std::int16_t start;
};

inline constexpr std::array<EdgeButton, 20> kEdgeButtons{{
    {2, ShiftDirection::Up, 0},     {3, ShiftDirection::Up, 1},     {4, ShiftDirection::Up, 2},
    {5, ShiftDirection::Up, 3},     {6, ShiftDirection::Up, 4},     {7, ShiftDirection::Down, 20},
    {8, ShiftDirection::Down, 21},  {9, ShiftDirection::Down, 22},  {10, ShiftDirection::Down, 23},
    {11, ShiftDirection::Down, 24}, {12, ShiftDirection::Left, 0},  {13, ShiftDirection::Left, 5},
    {14, ShiftDirection::Left, 10}, {15, ShiftDirection::Left, 15}, {16, ShiftDirection::Left, 20},
    {17, ShiftDirection::Right, 4}, {18, ShiftDirection::Right, 9}, {19, ShiftDirection::Right, 14},
    {20, ShiftDirection::Right, 19}, {21, ShiftDirection::Right, 24},
}};

inline constexpr int kFirstEdgeCommand = 2;
inline constexpr int kLastEdgeCommand = 21;

// The caller must pass a number from 2 to 21. For example, 14 gives entry 12, which is Left from
// cell 10.
inline const EdgeButton& edgeButton(int commandNumber) {
    return kEdgeButtons[static_cast<std::size_t>(commandNumber - kFirstEdgeCommand)];
}

}  // namespace quillorn
