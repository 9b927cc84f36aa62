#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"

namespace quillorn::testing {

// Counts the cuts of the last cell: a rebuild that reaches it has laid out a whole board.
class CountingPictureClip : public FakePictureClip {
public:
    PicturePtr GraphicCell(std::int16_t cell) const override {
        if (cell == TileNumbers::kCells - 1) ++lastCellCuts;
        return FakePictureClip::GraphicCell(cell);
    }
    mutable long lastCellCuts = 0;
};

class MonkeyPlatform : public FakePlatform {
public:
    std::unique_ptr<PictureClip> createPictureClip() override {
        auto clip = std::make_unique<CountingPictureClip>();
        clip_ = clip.get();
        return clip;
    }
    const CountingPictureClip& clip() const { return *clip_; }

private:
    CountingPictureClip* clip_ = nullptr;
};

// Totals of one run, for the report and to show that every kind of event ran.
struct MonkeyTotals {
    long events = 0;
    long shifts = 0;
    long wins = 0;
    long rebuilds = 0;
    long messages = 0;
    long untrappedErrors = 0;
    std::vector<long> perKind;
};

// Sends random user events of every kind to a puzzle window on the fake platform,
// through the window's own dispatch, and checks the game's invariants after each.
// The same seed gives the same run.
class ModelMonkey {
public:
    explicit ModelMonkey(std::uint64_t seed);

    // Runs up to `count` events; returns the first broken invariant with the events
    // that led to it, or an empty string.
    std::string run(long count);
    const MonkeyTotals& totals() const { return totals_; }

private:
    struct Before {
        std::vector<int> cells;
        std::int32_t moves;
        std::int16_t inPlay, soundOn;
        long lastCellCuts;
    };

    // What the event under way did, for the checks that depend on it.
    struct Sent {
        int edgeCommand = 0;   // the edge button clicked, or 0
        int key = -1;          // the character typed, or -1
        bool shuffle = false;
        bool counterSet = false;
    };

    std::string nextEvent();
    std::string sendEdgeClick(int commandNumber);
    std::string sendDrop();
    std::string sendKey();
    std::string sendHelp();
    int solvingEdgeButton();
    DropData randomDrop();

    std::string check(const Before& before);
    std::string checkBoard() const;
    std::string checkEvent(const Before& before) const;
    Before snapshot() const;
    std::vector<int> cells() const;

    int pick(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }

    std::mt19937_64 engine_;
    std::uint64_t modelClock_ = 0;
    MonkeyPlatform platform_;
    SeededRandom modelRandom_;
    Form1 form_;
    std::vector<std::string> untrapped_;
    std::deque<std::string> trail_;
    Sent sent_;
    MonkeyTotals totals_;
};

}  // namespace quillorn::testing
