// Coverage-guided fuzzing of a dropped file's way through the game: the bytes are
// decoded as a picture, dropped on the window, cut into tiles, rebuilt, shuffled,
// played and painted. The input's last bytes (kScriptBytes) script the drop target,
// the events after it and the shuffles' draws; the bytes before them are the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "decoder/PictureReader.h"
#include "forms/RunTimeError.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPicture.h"
#include "qt/QtPlatform.h"

namespace quillorn {
namespace {

constexpr std::size_t kScriptBytes = 16;
constexpr int kMostScriptEvents = 12;
constexpr long kLargestCellPixels = 2184;     // 15 times it still fits a signed 16-bit tile size
constexpr qsizetype kLargestComparedPixels = 1 << 20;  // larger boards are checked by size alone

// The decode a drop runs, with the decoder's reader settings. Everything after it
// goes through the game's own code, so another decoder plugs in here alone.
PicturePtr decodeDroppedBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    decoder::setUpPictureReader(reader, buffer, QByteArray());
    const QSize declared = reader.size();
    if (declared.isValid() && std::int64_t{declared.width()} * declared.height() > decoder::kMaxPixels)
        throw RunTimeError(ErrorKind::PictureTooLarge, "too many pixels");
    QImage image = reader.read();
    if (image.isNull()) throw RunTimeError(ErrorKind::PictureLoad, "not a picture");
    return std::make_shared<QtPicture>(std::move(image));
}

// The real platform with the dropped file in memory, and no box, sound or window
// that would wait for a user. One serves every input: it keeps only the decoded
// stored pictures, which no input changes.
class FuzzPlatform : public QtPlatform {
public:
    void setDroppedFile(QByteArray file) { file_ = std::move(file); }
    PicturePtr LoadPicture(const std::string&) override { return decodeDroppedBytes(file_); }
    void MsgBox(const std::string&, MessageIcon, const std::string&) override {}
    void playWave(const std::string&) override {}
    void showModal(Form& form) override { form.raiseLoad(); }
    void unload(Form&) override {}
    void endProgram() override {}

private:
    QByteArray file_;
};

// The shuffles' draws come from the script: reseeding does nothing.
class ScriptedDraws : public RandomSource {
public:
    explicit ScriptedDraws(FuzzedDataProvider& script) : script_(script) {}
    float Rnd() override { return static_cast<float>(script_.ConsumeIntegral<std::uint8_t>()) / 256.0f; }
    void Randomize() override {}

private:
    FuzzedDataProvider& script_;
};

[[noreturn]] void broken(const char* invariant) {
    std::fprintf(stderr, "broken invariant: %s\n", invariant);
    std::abort();
}

bool cellsTooLarge(const PictureClip& clip) {
    return clip.CellWidth() > kLargestCellPixels || clip.CellHeight() > kLargestCellPixels;
}

// What must hold after every event. A rebuild that a tile-size error ended keeps its
// old tiles over a fresh TileGrid, so the tiles are compared only on a board that
// could be laid out.
void checkInvariants(const Form1& form, const Platform& platform) {
    if (form.Shuffling != 0) broken("Shuffling is set outside a shuffle");
    if (form.Moves < 0) broken("Moves is negative");
    if (form.hasOuterGeometry() && form.Width() > platform.screenWidth()) broken("the window is wider than the screen");
    if (form.Picture4().Visible()) return;  // no board yet

    std::vector<int> numbers;
    for (int cell = 0; cell < TileNumbers::kCells; ++cell) numbers.push_back(form.TileGrid.atCell(cell));
    std::sort(numbers.begin(), numbers.end());
    for (int k = 0; k < TileNumbers::kCells; ++k)
        if (numbers[static_cast<std::size_t>(k)] != k) broken("TileGrid is not a permutation of 0 to 24");
    if (cellsTooLarge(form.PictureClip1())) return;

    const QImage& whole = imageOf(form.Picture3().Picture());
    const int width = static_cast<int>(form.PictureClip1().CellWidth());
    const int height = static_cast<int>(form.PictureClip1().CellHeight());
    const bool compare = whole.width() * qsizetype(whole.height()) <= kLargestComparedPixels;
    for (int cell = 0; cell < TileNumbers::kCells; ++cell) {
        const QImage& tile = imageOf(form.Picture1(cell).Picture());
        if (width == 0 || height == 0) {
            if (!tile.isNull()) broken("an empty cell shows pixels");
            continue;
        }
        if (tile.size() != QSize(width, height)) broken("a tile is not the size of a cell");
        const int n = form.TileGrid.atCell(cell);
        if (compare && tile != whole.copy((n % 5) * width, (n / 5) * height, width, height))
            broken("a tile shows another cell than TileGrid names");
    }
}

void paint(FormMirror& window) {
    const QPixmap frame = window.grab();
    if (frame.isNull() && window.width() > 0 && window.height() > 0) broken("the window did not paint");
}

void run(const std::uint8_t* data, std::size_t size) {
    const std::size_t fileBytes = size > kScriptBytes ? size - kScriptBytes : 0;
    FuzzedDataProvider script(data + fileBytes, size - fileBytes);
    static FuzzPlatform platform;
    platform.setDroppedFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(fileBytes)));
    ScriptedDraws draws(script);
    Form1 form(platform, draws);
    form.setUntrappedErrorHandler([](const std::string&) {});
    FormMirror window(form);
    form.raiseLoad();

    auto dropTarget = [&]() -> Control* {
        const int k = script.ConsumeIntegralInRange(0, TileNumbers::kCells + 1);
        if (k < TileNumbers::kCells) return &form.Picture1(k);
        return k == TileNumbers::kCells ? &form.Picture4() : nullptr;
    };
    const DropData drop{{"dropped"}};
    form.raiseDragDrop(dropTarget(), drop);
    checkInvariants(form, platform);
    paint(window);

    const int events = script.ConsumeIntegralInRange(0, kMostScriptEvents);
    for (int k = 0; k < events; ++k) {
        const int event = script.ConsumeIntegralInRange(0, 27);
        if (event < 20) form.raiseClick(form.Command(kFirstEdgeCommand + event));
        else if (event == 20) form.raiseClick(form.Command(22));
        else if (event == 21) form.raiseClick(form.Command(23));
        else if (event == 22) form.raiseClick(form.Command(1));
        else if (event == 23) form.raiseClick(form.Command(25));
        else if (event == 24) form.raiseClick(form.Picture3());
        else if (event == 25) form.raiseClick(form.Picture4());
        else if (event == 26) form.raiseDragDrop(dropTarget(), drop);
        else form.raiseKeyPress('s');
        checkInvariants(form, platform);
    }
    paint(window);
    QCoreApplication::sendPostedEvents();
}

}  // namespace
}  // namespace quillorn

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Offscreen, on the same fixed screen as the Qt tests; decoders' warnings stay quiet.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUILLORN_OFFSCREEN_CONFIG);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "drop_fuzzer";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // One empty input first, so that what the first use sets up once (the stored
    // pictures, fonts, styles) counts as coverage of no particular input.
    quillorn::run(nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        quillorn::run(data, size);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "an exception left the dispatch: %s\n", error.what());
        std::abort();
    }
    return 0;
}
