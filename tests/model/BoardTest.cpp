// The board: each edge button shifts its own line toward itself with wrap-around,
// pictures and tile numbers travel together, and only a restored picture wins.
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "ModelFixture.h"
#include "help_window/Dialog.h"

namespace quillorn::testing {
namespace {

// One row of the edge-button table: which button is clicked, which sound it plays, and which line
// of cells it shifts.
struct EdgeCase {
    int command;
    const char* wave;
    // The line is listed from the cell next to the button outward. For Command2, at the top, it is
    // column 0 read downward. For Command7, at the bottom, it is the same column read upward.
    std::array<int, 5> line;  // L0 (Start) to L4
};

// The edge-button table, written out line by line.
const EdgeCase kEdgeCases[] = {
    {2, "up", {0, 5, 10, 15, 20}},      {3, "up", {1, 6, 11, 16, 21}},      {4, "up", {2, 7, 12, 17, 22}},
    {5, "up", {3, 8, 13, 18, 23}},      {6, "up", {4, 9, 14, 19, 24}},      {7, "down", {20, 15, 10, 5, 0}},
    {8, "down", {21, 16, 11, 6, 1}},    {9, "down", {22, 17, 12, 7, 2}},    {10, "down", {23, 18, 13, 8, 3}},
    {11, "down", {24, 19, 14, 9, 4}},   {12, "left", {0, 1, 2, 3, 4}},      {13, "left", {5, 6, 7, 8, 9}},
    {14, "left", {10, 11, 12, 13, 14}}, {15, "left", {15, 16, 17, 18, 19}}, {16, "left", {20, 21, 22, 23, 24}},
    {17, "right", {4, 3, 2, 1, 0}},     {18, "right", {9, 8, 7, 6, 5}},     {19, "right", {14, 13, 12, 11, 10}},
    {20, "right", {19, 18, 17, 16, 15}}, {21, "right", {24, 23, 22, 21, 20}},
};

// Each test starts from a freshly built, solved board with no moves counted. The constructor
// clears the sounds the build played, so later checks see only the test's own sounds.
class BoardTest : public ModelFixture {
protected:
    BoardTest() {
        form.Command1_Click();
        platform.waves.clear();
    }
};

TEST_F(BoardTest, EveryEdgeButtonMovesItsLineOneCellTowardItselfAndWrapsTheStartTile) {
    // Every edge case is rebuilt from the solved board, so each case checks exactly one shift from
    // a known start.
    for (const EdgeCase& edge : kEdgeCases) {
        SCOPED_TRACE("Command" + std::to_string(edge.command));
        form.Command1_Click();
        platform.waves.clear();
        // This is read before the click, because the shift overwrites cell L0 with the picture
        // from L1.
        const std::string wrapped = tagOf(form.Picture1(edge.line[0]).Picture());

        click(edge.command);

        std::vector<int> expected = solved();
        // Each cell takes the tile from the next cell along the line, and the last cell takes L0's
        // tile. For Command2, cell 0 gets 5, cell 5 gets 10, and cell 20 gets 0.
        for (std::size_t k = 0; k < 4; ++k) expected[edge.line[k]] = edge.line[k + 1];
        expected[edge.line[4]] = edge.line[0];
        EXPECT_EQ(cells(), expected);
        // The pictures move with the numbers: cell n shows the built-in picture's tile with the
        // number it now holds.
        for (int cell = 0; cell < TileNumbers::kCells; ++cell)
            EXPECT_EQ(tagOf(form.Picture1(cell).Picture()), "tower#" + std::to_string(expected[cell]));
        // Picture2 ends up showing the picture that wrapped around from the start cell.
        EXPECT_EQ(tagOf(form.Picture2().Picture()), wrapped);
        EXPECT_EQ(platform.waveNames(), std::vector<std::string>{edge.wave});
        EXPECT_EQ(form.Label2().Caption(), "Movements: 1");
    }
}

// Command4 shifts column 2 up. Five shifts cycle its five tiles back to the start. The four clicks
// after that form two pairs, each undone by its opposite button. Every click is counted, even one
// that restores the board, so the count reaches 9.
TEST_F(BoardTest, FiveClicksOrAClickAndItsOppositeRestoreTheBoard) {
    for (int k = 0; k < 5; ++k) click(4);
    EXPECT_EQ(cells(), solved());
    EXPECT_EQ(form.Moves, 5);

    click(2);
    click(7);
    click(12);
    click(17);
    EXPECT_EQ(cells(), solved());
    EXPECT_EQ(form.Label2().Caption(), "Movements: 9");
}

// Arrangements whose tile numbers, written one after another, read like the solved
// order although tiles are out of place.
const std::vector<int> kLooksSolved1{0, 12, 3, 4, 5, 6, 7, 8, 9, 10, 1, 11, 2, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// Joined into one string, both look-alikes give the digits of the solved order. For example, 0,
// 12, 3 reads like 0, 1, 2, 3, and 20, 21, 2, 22, 3, 24 reads like 20 to 24. Yet cell 1 holds 12
// in the first, and cell 2 holds 23 in the second.
const std::vector<int> kLooksSolved2{0, 1, 23, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 2, 22, 3, 24};

// The board from which one click on Command2 (column 0 up) gives the target.
std::vector<int> beforeColumn0Up(const std::vector<int>& target) {
    // Undoes one Command2 shift. Column 0 up moves each tile one cell up and wraps cell 0's tile
    // to cell 20. So each cell 5k gets the tile from the cell above it in the target, and cell 0
    // gets the tile from cell 20. All other columns are copied unchanged.
    std::vector<int> before = target;
    for (int k = 1; k < 5; ++k) before[5 * k] = target[5 * (k - 1)];
    before[0] = target[20];
    return before;
}

TEST_F(BoardTest, OnlyEveryTileInItsOwnCellWinsAGame) {
    struct Case {
        const char* name;
        std::vector<int> after;
        bool wins;
    };
    const Case cases[] = {{"solved", solved(), true}, {"first look-alike", kLooksSolved1, false},
                          {"second look-alike", kLooksSolved2, false}};
    // What the player has heard and sees at the moment the win box opens.
    std::vector<std::string> wavesAtBox;
    std::string labelAtBox;
    // The hook runs when the box opens. It shows that the label and both sounds are already
    // updated before the box appears.
    platform.onMessage = [&](const ShownMessage&) {
        wavesAtBox = platform.waveNames();
        labelAtBox = form.Label2().Caption();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.clear();
        platform.waves.clear();
        setCells(beforeColumn0Up(c.after));
        // In these tests, -1 marks a game in progress. Starting at 36 moves makes the single click
        // show 37.
        form.InPlay = -1;
        form.Moves = 36;

        click(2);

        EXPECT_EQ(cells(), c.after);
        if (c.wins) {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].prompt, "All Hail The Conqueror!! Movements: 37");
            EXPECT_EQ(platform.messages[0].title, "Quillorn:");
            EXPECT_EQ(platform.messages[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(form.InPlay, 0);
            EXPECT_EQ(wavesAtBox, (std::vector<std::string>{"up", "win"}));
            EXPECT_EQ(labelAtBox, "Movements: 37");
        } else {
            EXPECT_TRUE(platform.messages.empty());
            EXPECT_EQ(form.InPlay, -1);
        }
    }
}

// A shift that restores the board wins only when a game is in progress and no shuffle is running.
// The third pair of clicks wins and ends the game, so the fourth pair finds no game. All eight
// clicks count toward Moves.
TEST_F(BoardTest, NoWinOutsideAGameOrWhileShuffling) {
    click(2);  // not in play: a restoring shift announces nothing
    click(7);
    form.InPlay = -1;
    form.Shuffling = -1;
    click(2);
    click(7);
    EXPECT_TRUE(platform.messages.empty());

    // After a win the count goes on and no second win follows.
    form.Shuffling = 0;
    click(2);
    click(7);
    click(2);
    click(7);
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(form.Moves, 8);
}

// The first click leaves the board unsolved. The second click plays its sound first, then fails on
// the full counter. The board, the label and column 2's pictures stay as they were.
TEST_F(BoardTest, AShiftAtTheCounterLimitSoundsThenFailsWithoutChangingTheBoard) {
    click(4);
    form.Moves = std::numeric_limits<std::int32_t>::max();
    const auto before = cells();
    const std::string caption = form.Label2().Caption();
    const std::string tile2 = tagOf(form.Picture1(2).Picture());
    platform.waves.clear();

    click(4);

    EXPECT_EQ(platform.waveNames(), std::vector<std::string>{"up"});
    EXPECT_EQ(form.Moves, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(form.Label2().Caption(), caption);
    EXPECT_EQ(tagOf(form.Picture1(2).Picture()), tile2);
}

// The overflowing click ends in one Stop box. After that, rebuilding resets the count, and an
// ordinary click counts again.
TEST_F(BoardTest, AnErrorReachingTheDispatchIsShownAsSorryAndTheWindowGoesOn) {
    form.Moves = std::numeric_limits<std::int32_t>::max();
    click(4);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "Sorry!");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
    EXPECT_FALSE(platform.messages[0].prompt.empty());

    form.Command1_Click();
    click(4);
    EXPECT_EQ(form.Moves, 1);
}

// Whatever a procedure throws, of either window, ends in one "Sorry!" box and no further.
TEST_F(BoardTest, AnyExceptionOfAnyProcedureIsShownAsSorryAndNeverLeavesTheDispatch) {
    // These cover a standard exception, a failed allocation and a thrown value that is not a
    // std::exception. Each is thrown both from a click on the main window and from the help
    // window's load.
    const std::vector<std::function<void()>> throwers = {
        [] { throw std::out_of_range("vector::at"); },
        [] { throw std::bad_alloc(); },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers) {
        platform.messages.clear();
        form.Command(24).onClick = thrower;
        EXPECT_NO_THROW(click(24));
        Dialog dialog([](const std::string&) {}, platform);
        dialog.onLoad = thrower;
        EXPECT_NO_THROW(dialog.raiseLoad());
        ASSERT_EQ(messageTitles(), (std::vector<std::string>{"Sorry!", "Sorry!"}));
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
        // rfind from position 0 checks that the prompt starts with kInternalError.
        EXPECT_EQ(platform.messages[0].prompt.rfind(kInternalError, 0), 0u) << platform.messages[0].prompt;
    }
    // With the throwing handler still on Command24, an edge click still works as usual.
    click(4);
    EXPECT_EQ(form.Moves, 1);
}

}  // namespace
}  // namespace quillorn::testing
