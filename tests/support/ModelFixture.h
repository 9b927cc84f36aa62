/*
 * Builds a puzzle window on FakePlatform and ScriptedRandom and runs its load as start-up does,
 * then offers helpers that read and write the tile grid cell by cell, click a numbered command and
 * list message titles. The platform and random source are declared before the form, so both exist
 * when the form is constructed with them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "puzzle_window/Form1.h"

namespace quillorn::testing {

// A puzzle window on a fake platform, loaded as at start-up.
class ModelFixture : public ::testing::Test {
protected:
    // The default ScriptedRandom has an empty queue, so every draw during load returns 0.
    ModelFixture() : form(platform, random) { form.Form_Load(); }

    // Tile numbers in cell order.
    std::vector<int> cells() const {
        std::vector<int> numbers;
        for (int cell = 0; cell < TileNumbers::kCells; ++cell) numbers.push_back(form.TileGrid.atCell(cell));
        return numbers;
    }

    // Cell i holds tile number i.
    static std::vector<int> solved() {
        std::vector<int> numbers;
        for (int cell = 0; cell < TileNumbers::kCells; ++cell) numbers.push_back(cell);
        return numbers;
    }

    // Cell index maps to column cell % 5 and row cell / 5, e.g. cell 7 goes to (2, 1); numbers
    // needs at least kCells entries.
    void setCells(const std::vector<int>& numbers) {
        for (int cell = 0; cell < TileNumbers::kCells; ++cell)
            form.TileGrid(cell % 5, cell / 5) = static_cast<std::int16_t>(numbers[static_cast<std::size_t>(cell)]);
    }

    void click(int commandNumber) { form.raiseClick(form.Command(commandNumber)); }

    std::vector<std::string> messageTitles() const {
        std::vector<std::string> titles;
        for (const auto& message : platform.messages) titles.push_back(message.title);
        return titles;
    }

    FakePlatform platform;
    ScriptedRandom random;
    Form1 form;
};

}  // namespace quillorn::testing
