/*
 * Drives the game form with a long stream of weighted random user events and checks after each one
 * that its state still holds together. The constructor registers the droppable pictures with the
 * fake platform, collects untrapped errors in a list, and loads the form. run then loops: it
 * clears the messages, sounds and errors, snapshots the board, and sends one event through
 * nextEvent, whose senders record in sent_ what was sent. check then adds to the totals and
 * applies checkBoard's standing rules and checkEvent's expectations for that one event. The first
 * fault ends the run with a report of the last sixteen events; an empty string means every event
 * passed.
 */
#include "ModelMonkey.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "help_window/Dialog.h"

namespace quillorn::testing {
namespace {

// The LongGame event sets the counter near this ceiling, and a shift made at it must be refused.
constexpr std::int32_t kMostMoves = std::numeric_limits<std::int32_t>::max();
// For example, 15 × 2184 = 32760 fits under 32767, while 15 × 2185 = 32775 does not.
constexpr long kLargestCellPixels = 2184;  // 15 times it still fits a signed 16-bit tile size
constexpr std::size_t kTrailLength = 16;
constexpr std::int16_t kTrue = -1;

// Only these two untrapped errors can be caused by input; checkBoard reports any other.
const std::set<std::string> kErrorsInputCanCause{"The move counter cannot count any higher.",
                                                 "The picture's cells are too large to lay out as tiles."};

// Every kind of file a player can drop, by the name the fake platform knows it under.
struct DroppedFile {
    const char* name;
    int width, height;  // 0 by 0: no picture can be read from it
};
// A window is 7 tile widths and 1885 twips wide: on the 1024-pixel screen cells of
// 128 pixels just fit and cells of 129 just do not.
constexpr std::array<DroppedFile, 16> kDroppedFiles{{
    {"/pics/good.png", 400, 300},
    {"/pics/just-fits.png", 5 * 128, 480},
    {"/pics/just-too-wide.png", 5 * 129, 480},
    {"/pics/small.png", 40, 30},
    {"/pics/five.png", 5, 5},
    {"/pics/tiny.png", 4, 4},
    {"/pics/dot.png", 1, 1},
    {"/pics/wide.png", 2000, 300},
    {"/pics/tall.png", 300, 2000},
    {"/pics/largest-cells.png", 5 * kLargestCellPixels, 5 * kLargestCellPixels},
    {"/pics/wide-cells.png", 5 * (kLargestCellPixels + 1), 100},
    {"/pics/tall-cells.png", 100, 5 * (kLargestCellPixels + 1)},
    {"/pics/missing.png", 0, 0},
    {"https://example.org/picture.png", 0, 0},
    {"relative.png", 0, 0},
    {"", 0, 0},
}};

// A clip that holds a picture beyond this limit makes every later rebuild fail, so holding one is
// itself a fault.
bool cellsTooLarge(const PictureClip& clip) {
    return clip.CellWidth() > kLargestCellPixels || clip.CellHeight() > kLargestCellPixels;
}

// The line of an edge button, L0 first, as its shift moves it.
std::array<int, TileNumbers::kSide> lineOf(const EdgeButton& button) {
    // For Up with start 2 the line is 2, 7, 12, 17, 22. shifted then moves each tile one place
    // toward the start and wraps the tile from cell 2 to cell 22.
    int step = 0;
    switch (button.direction) {
    case ShiftDirection::Up: step = TileNumbers::kSide; break;
    case ShiftDirection::Down: step = -TileNumbers::kSide; break;
    case ShiftDirection::Left: step = 1; break;
    case ShiftDirection::Right: step = -1; break;
    }
    std::array<int, TileNumbers::kSide> line{};
    for (int k = 0; k < TileNumbers::kSide; ++k) line[static_cast<std::size_t>(k)] = button.start + k * step;
    return line;
}

// Works on a copy: the first cell's tile is saved before the loop overwrites it, then placed at
// the line's far end.
std::vector<int> shifted(std::vector<int> cells, const EdgeButton& button) {
    const auto line = lineOf(button);
    const int wrapped = cells[static_cast<std::size_t>(line[0])];
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        cells[static_cast<std::size_t>(line[k])] = cells[static_cast<std::size_t>(line[k + 1])];
    cells[static_cast<std::size_t>(line.back())] = wrapped;
    return cells;
}

// A count of 25 means the board is solved.
int inPlace(const std::vector<int>& cells) {
    int count = 0;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) count += cells[cell] == static_cast<int>(cell);
    return count;
}

std::string winText(std::int32_t moves) { return "All Hail The Conqueror!! Movements: " + std::to_string(moves); }

std::string listed(const std::vector<int>& numbers) {
    std::ostringstream out;
    for (int n : numbers) out << n << ' ';
    return out.str();
}

enum class EventKind {
    EdgeClick, SolvingClick, ControlClick, ControlPress, ResetPress, ResetMouseClick, ResetKeyClick, Squire,
    Knight, Hint, OverlayClick, TitleClick, Drop, Key, Help, Quit, SoundDevice, LongGame,
};
// Derived from the last enumerator, so LongGame must stay last for the weight table and the
// per-kind totals to cover every kind.
constexpr int kEventKinds = static_cast<int>(EventKind::LongGame) + 1;

// Edge clicks dominate, as in play; the rest come often enough to meet every state.
struct Weighted {
    EventKind kind;
    int weight;
};
// The weights sum to 1001, so the LongGame event comes about once per 1001 events.
constexpr std::array<Weighted, kEventKinds> kWeights{{
    {EventKind::EdgeClick, 300}, {EventKind::SolvingClick, 150}, {EventKind::ControlClick, 80},
    {EventKind::ControlPress, 30}, {EventKind::ResetPress, 40}, {EventKind::ResetMouseClick, 40},
    {EventKind::ResetKeyClick, 30}, {EventKind::Squire, 50}, {EventKind::Knight, 20}, {EventKind::Hint, 40},
    {EventKind::OverlayClick, 30}, {EventKind::TitleClick, 20}, {EventKind::Drop, 80}, {EventKind::Key, 50},
    {EventKind::Help, 20}, {EventKind::Quit, 10}, {EventKind::SoundDevice, 10}, {EventKind::LongGame, 1},
}};

// k % 3 maps 0, 1 and 2 to Left, Right and Middle.
MouseButton buttonOf(int k) {
    constexpr std::array<MouseButton, 3> buttons{MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    return buttons[static_cast<std::size_t>(k % 3)];
}

}  // namespace

// The model's generator reads its clock from a counter that advances on each call, so reseeds in
// quick succession still differ.
ModelMonkey::ModelMonkey(std::uint64_t seed)
    : engine_(seed), modelRandom_([this] { return ++modelClock_; }), form_(platform_, modelRandom_) {
    // Names with a 0 by 0 size get no picture, so the platform cannot read them.
    for (const DroppedFile& file : kDroppedFiles)
        if (file.width > 0) platform_.files[file.name] = std::make_shared<FakePicture>(file.name, file.width, file.height);
    // Collected per event and checked against kErrorsInputCanCause.
    form_.setUntrappedErrorHandler([this](const std::string& message) { untrapped_.push_back(message); });
    totals_.perKind.assign(kEventKinds, 0);
    // Loads the form as the platform would, so the intro plays and the start-up picture is drawn.
    form_.raiseLoad();
}

std::string ModelMonkey::run(long count) {
    for (long n = 0; n < count; ++n) {
        // Each event is judged on what it alone showed, played and raised.
        platform_.messages.clear();
        platform_.waves.clear();
        untrapped_.clear();
        const Before before = snapshot();
        // Clears the record of what was sent, so flags from the previous event cannot change how
        // this one is judged.
        sent_ = {};
        std::string event;
        std::string fault;
        // An exception that leaves the dispatch is a fault in itself; the event's text then stays
        // empty in the trail.
        try {
            event = nextEvent();
        } catch (const std::exception& error) {
            fault = std::string("an exception left the dispatch: ") + error.what();
        } catch (...) {
            fault = "an exception of unknown type left the dispatch";
        }
        ++totals_.events;
        trail_.push_back(event);
        if (trail_.size() > kTrailLength) trail_.pop_front();
        // The state is checked only when the dispatch returned normally.
        if (fault.empty()) fault = check(before);
        if (!fault.empty()) {
            std::ostringstream report;
            report << "event " << n << ": " << fault << "\nlast events, oldest first:\n";
            for (const auto& step : trail_) report << "  " << step << '\n';
            return report.str();
        }
    }
    return "";
}

// Each kind takes a share of [0, total) sized by its weight. For example, a roll of 460 passes
// EdgeClick (leaving 160) and SolvingClick (leaving 10), and 10 < 80 picks ControlClick.
std::string ModelMonkey::nextEvent() {
    int total = 0;
    for (const auto& w : kWeights) total += w.weight;
    int roll = pick(total);
    EventKind kind = kWeights.back().kind;
    for (const auto& w : kWeights) {
        if (roll < w.weight) {
            kind = w.kind;
            break;
        }
        roll -= w.weight;
    }
    ++totals_.perKind[static_cast<std::size_t>(kind)];

    switch (kind) {
    case EventKind::EdgeClick: return sendEdgeClick(kFirstEdgeCommand + pick(20));
    case EventKind::SolvingClick: return sendEdgeClick(solvingEdgeButton());
    case EventKind::ControlClick: {
        // An edge button chosen here goes through sendEdgeClick, so checkEvent expects a shift
        // from it.
        Control& control = *form_.controls()[static_cast<std::size_t>(pick(static_cast<int>(form_.controls().size())))];
        if (control.name().starts_with("Command")) {
            // substr(7) skips the letters of "Command" and leaves the number.
            const int number = std::stoi(control.name().substr(7));
            if (number >= kFirstEdgeCommand && number <= kLastEdgeCommand) return sendEdgeClick(number);
        }
        form_.raiseClick(control);
        return "click " + control.name() + (control.index() >= 0 ? "(" + std::to_string(control.index()) + ")" : "");
    }
    case EventKind::ControlPress: {
        Control& control = *form_.controls()[static_cast<std::size_t>(pick(static_cast<int>(form_.controls().size())))];
        const int button = pick(3);
        form_.raiseMouseDown(control, buttonOf(button));
        return "press " + control.name() + " with button " + std::to_string(button);
    }
    case EventKind::ResetPress: {
        const int button = pick(3);
        // A press with no click, as when the button is released off the control.
        form_.raiseMouseDown(form_.Command(1), buttonOf(button));
        return "RESET pressed with button " + std::to_string(button) + " and released off it";
    }
    case EventKind::ResetMouseClick:
        // A mouse click delivers the press first, then the click.
        form_.raiseMouseDown(form_.Command(1), MouseButton::Left);
        form_.raiseClick(form_.Command(1));
        return "RESET clicked by mouse";
    case EventKind::ResetKeyClick: form_.raiseClick(form_.Command(1)); return "RESET clicked by keyboard";
    case EventKind::Squire:
        sent_.shuffle = true;
        form_.raiseClick(form_.Command(22));
        return "SQUIRE";
    case EventKind::Knight:
        sent_.shuffle = true;
        form_.raiseClick(form_.Command(23));
        return "KNIGHT";
    case EventKind::Hint: form_.raiseClick(form_.Command(25)); return "HINT";
    case EventKind::OverlayClick: form_.raiseClick(form_.Picture3()); return "overlay click";
    case EventKind::TitleClick: form_.raiseClick(form_.Picture4()); return "title click";
    case EventKind::Drop: return sendDrop();
    case EventKind::Key: return sendKey();
    case EventKind::Help: return sendHelp();
    case EventKind::Quit: form_.raiseClick(form_.Command(24)); return "QUIT";
    case EventKind::SoundDevice:
        // Flips whether playback fails; the form must carry on either way.
        platform_.failPlayback = !platform_.failPlayback;
        return platform_.failPlayback ? "sound device lost" : "sound device back";
    case EventKind::LongGame:
        // Stands in for a game of two billion moves, to reach the counter's limit.
        sent_.counterSet = true;
        // Moves lands between the ceiling minus 3 and the ceiling, so the next few shifts reach
        // the limit.
        form_.Moves = kMostMoves - pick(4);
        form_.ShowMoves();
        return "counter set to " + std::to_string(form_.Moves);
    }
    return "";
}

std::string ModelMonkey::sendEdgeClick(int commandNumber) {
    sent_.edgeCommand = commandNumber;
    form_.raiseClick(form_.Command(commandNumber));
    return "edge Command" + std::to_string(commandNumber);
}

// The edge button whose shift puts the most tiles home; a random one when none gains.
int ModelMonkey::solvingEdgeButton() {
    // Greedy: of the 20 buttons, it keeps the one whose shift leaves the most tiles home, and only
    // if that beats the current count.
    const auto now = cells();
    int best = -1;
    int bestInPlace = inPlace(now);
    for (const auto& button : kEdgeButtons) {
        const int score = inPlace(shifted(now, button));
        if (score > bestInPlace) {
            bestInPlace = score;
            best = button.commandNumber;
        }
    }
    if (best >= 0) return best;
    // No shift gains, so any edge button is sent.
    return kFirstEdgeCommand + pick(20);
}

DropData ModelMonkey::randomDrop() {
    DropData data;
    // 0 to 3 files, drawn with repeats from the whole table.
    const int files = pick(4);  // none: a drag of plain text
    for (int k = 0; k < files; ++k) data.files.push_back(kDroppedFiles[static_cast<std::size_t>(pick(kDroppedFiles.size()))].name);
    return data;
}

std::string ModelMonkey::sendDrop() {
    const DropData data = randomDrop();
    // Every control, hidden or not, and the window's own area.
    const int targets = static_cast<int>(form_.controls().size()) + 1;
    const int k = pick(targets);
    Control* target = k == 0 ? nullptr : form_.controls()[static_cast<std::size_t>(k - 1)].get();
    form_.raiseDragDrop(target, data);
    std::string text = "drop [";
    for (const auto& file : data.files) text += " '" + file + "'";
    text += " ] on " + (target ? target->name() + (target->index() >= 0 ? "(" + std::to_string(target->index()) + ")" : "")
                               : std::string("the window"));
    return text;
}

std::string ModelMonkey::sendKey() {
    // Half the time the key is one of these, the other half any of the codes 0 to 255.
    constexpr std::array<std::int16_t, 6> kChosen{'s', 'S', ' ', 13, 27, 0};
    const std::int16_t key = pick(2) == 0 ? kChosen[static_cast<std::size_t>(pick(kChosen.size()))]
                                          : static_cast<std::int16_t>(pick(256));
    sent_.key = key;
    form_.raiseKeyPress(key);
    return "key " + std::to_string(key);
}

std::string ModelMonkey::sendHelp() {
    const bool pressOk = pick(2) == 0;
    // Runs while the help dialog is modal: it either clicks OK or does nothing, which the fake
    // treats as closing. It is cleared afterwards so no other event opens a dialog with it.
    platform_.whileModal = [pressOk](Form& dialog) {
        if (pressOk) dialog.raiseClick(dialog.control("OKButton"));
    };
    form_.raiseClick(form_.Command(26));
    platform_.whileModal = nullptr;
    return pressOk ? "HELP, then OK" : "HELP, then closed by its title bar";
}

ModelMonkey::Before ModelMonkey::snapshot() const {
    // lastCellCuts grows with each rebuild, so the difference across one event counts its
    // rebuilds.
    return {cells(), form_.Moves, form_.InPlay, form_.SoundOn, platform_.clip().lastCellCuts};
}

std::vector<int> ModelMonkey::cells() const {
    std::vector<int> numbers;
    for (int cell = 0; cell < TileNumbers::kCells; ++cell) numbers.push_back(form_.TileGrid.atCell(cell));
    return numbers;
}

std::string ModelMonkey::check(const Before& before) {
    totals_.rebuilds += platform_.clip().lastCellCuts - before.lastCellCuts;
    totals_.messages += static_cast<long>(platform_.messages.size());
    for (const auto& message : platform_.messages) totals_.wins += message.prompt.starts_with("All Hail");
    totals_.shifts += sent_.edgeCommand != 0;
    totals_.untrappedErrors += static_cast<long>(untrapped_.size());

    std::string fault = checkBoard();
    if (fault.empty()) fault = checkEvent(before);
    return fault;
}

std::string ModelMonkey::checkBoard() const {
    // A shuffle sets Shuffling only while it runs; it must be 0 again once the event is handled.
    if (form_.Shuffling != 0) return "Shuffling is " + std::to_string(form_.Shuffling) + " outside a shuffle";
    if (form_.InPlay != 0 && form_.InPlay != kTrue) return "InPlay is " + std::to_string(form_.InPlay);
    if (form_.SoundOn != 0 && form_.SoundOn != kTrue) return "SoundOn is " + std::to_string(form_.SoundOn);
    if (form_.Moves < 0) return "Moves is negative: " + std::to_string(form_.Moves);
    if (form_.Label2().Caption() != "Movements: " + std::to_string(form_.Moves))
        return "the move label says '" + form_.Label2().Caption() + "' at " + std::to_string(form_.Moves) + " moves";
    // Exactly one of the two is shown: the title before the first board, and the move label from
    // then on.
    if (form_.Picture4().Visible() == form_.Label2().Visible())
        return "the title picture and the move label are both shown or both hidden";
    for (const auto& button : kEdgeButtons)
        if (!form_.Command(button.commandNumber).Visible()) return "an edge button is hidden";
    // The window's width is only meaningful once a rebuild has set the outer geometry.
    if (form_.hasOuterGeometry() && form_.Width() > platform_.screenWidth())
        return "the window stays wider than the screen: " + std::to_string(form_.Width().value()) + " twips";
    for (const auto& message : untrapped_)
        if (!kErrorsInputCanCause.contains(message)) return "an unexpected error reached the dispatch: " + message;
    // A picture with cells beyond the tile-size limit would fail every later rebuild.
    if (cellsTooLarge(form_.PictureClip1())) return "the picture-clip component kept a picture no board can show";

    const auto now = cells();
    // While the title shows, no board has been built yet.
    if (form_.Picture4().Visible()) {
        // No board yet: the edge buttons rotate zeros and hand empty pictures along.
        for (int cell = 0; cell < TileNumbers::kCells; ++cell)
            if (now[static_cast<std::size_t>(cell)] != 0 || form_.Picture1(cell).Picture())
                return "a board cell changed before the first rebuild";
        return "";
    }
    // Sorting must give 0 to 24, each once.
    auto sorted = now;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < TileNumbers::kCells; ++k)
        if (sorted[static_cast<std::size_t>(k)] != k) return "TileGrid is not a permutation of 0 to 24: " + listed(now);

    // Tile box n shows the cell TileGrid names, of the picture the board was cut from.
    const std::string source = tagOf(form_.Picture3().Picture());
    for (int cell = 0; cell < TileNumbers::kCells; ++cell) {
        const std::string expected = source + "#" + std::to_string(now[static_cast<std::size_t>(cell)]);
        const std::string shown = tagOf(form_.Picture1(cell).Picture());
        if (shown != expected)
            return "tile box " + std::to_string(cell) + " shows '" + shown + "' where TileGrid says '" + expected +
                   "': " + listed(now);
    }
    return "";
}

std::string ModelMonkey::checkEvent(const Before& before) const {
    const auto now = cells();
    const auto& messages = platform_.messages;
    const bool won = std::any_of(messages.begin(), messages.end(),
                                 [](const ShownMessage& m) { return m.prompt.starts_with("All Hail"); });

    if (before.soundOn == 0 && form_.SoundOn == 0 && !platform_.waves.empty())
        return "a sound played while sounds were off";

    if (sent_.edgeCommand != 0) {
        // At the ceiling the shift must raise exactly one untrapped error and leave both the count
        // and the board as they were.
        if (before.moves == kMostMoves) {
            if (form_.Moves != kMostMoves || now != before.cells || untrapped_.size() != 1)
                return "a shift at the counter's limit changed the board or raised no error";
            return "";
        }
        if (form_.Moves != before.moves + 1) return "a shift did not count one movement";
        const auto expected = shifted(before.cells, edgeButton(sent_.edgeCommand));
        if (now != expected) return "the shift moved the wrong tiles: " + listed(now) + "expected " + listed(expected);
        // A shift wins only during a game and only when all 25 tiles end up home.
        const bool winning = before.inPlay == kTrue && inPlace(now) == TileNumbers::kCells;
        if (won != winning || (winning && messages.back().prompt != winText(form_.Moves)))
            return winning ? "a winning shift was not announced" : "a win was announced without one";
        // A win ends the game; otherwise InPlay must stay as it was.
        if (form_.InPlay != (winning ? 0 : before.inPlay)) return "a shift changed InPlay wrongly";
        return "";
    }

    // Setting the counter changes nothing else, so there is nothing more to check.
    if (sent_.counterSet) return "";
    // Outside a shift, Moves may only stay the same or be reset to 0 by a fresh board.
    if (form_.Moves != before.moves && form_.Moves != 0) return "Moves changed without a shift or a fresh board";
    if (won) return "a win was announced without a shift";
    if (sent_.key >= 0) {
        const bool toggles = sent_.key == 's';
        // With −1 for true, ~(−1) is 0 and ~0 is −1, so the bitwise not is the toggle.
        const std::int16_t expected = toggles ? static_cast<std::int16_t>(~before.soundOn) : before.soundOn;
        if (form_.SoundOn != expected) return "a key press set SoundOn wrongly";
    }
    if (sent_.shuffle) {
        // One "but" when sounds were on, none when off; the shift sounds inside the shuffle stay
        // silent.
        if (platform_.waves.size() != (before.soundOn == kTrue ? 1u : 0u)) return "a shuffle made other than its one sound";
        if (form_.InPlay != kTrue || form_.Moves != 0)
            return "a shuffle did not leave a game in play at count 0";
    }
    return "";
}

}  // namespace quillorn::testing
