// Draws every picture Quillorn ships. Output is deterministic (fixed seeds,
// integer-hash noise), so a rerun reproduces the committed files byte for byte.
//
// Usage: generate_images OUT_DIR BRUSH_FONT SCRIPT_FONT
//   BRUSH_FONT   Kaushan Script (the title and the button words)
//   SCRIPT_FONT  Dancing Script Bold (the title's credit lines)

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Icons.h"
#include "Landscapes.h"
#include "Lettering.h"
#include "Raster.h"
#include "Textures.h"

namespace {

using namespace quillorn::assets;

// Writes a PNG to the folder and reports the path and size. On failure it reports to stderr and
// returns false, so main can carry on with the other images.
bool save(const QImage& image, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

QString loadFont(const char* file) {
    // A negative id means Qt could not load the file. No family list is asked for then, and the
    // empty list makes this return an empty name.
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(file));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load font %s\n", file);
        return {};
    }
    // Only the first family the file registers is used.
    return families.first();
}

// A puzzle picture, reported with how far apart its closest two tiles are.
bool savePuzzle(const QImage& image, const QDir& folder, const char* name) {
    // The distance is printed before saving, so it is reported even when the write fails.
    std::printf("%s: smallest tile-pair distance %.1f\n", name, smallestTilePairDistance(image));
    return save(image, folder, name);
}

// The picture-clip component's own picture: the tower, every channel a few levels up.
QImage nudgedUp(const QImage& tower) {
    QImage copy = tower.copy();
    for (int y = 0; y < copy.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
        // Each channel goes up by 3 and is capped at 255: 100 becomes 103, and 254 becomes 255.
        // qRgb makes every pixel opaque.
        for (int x = 0; x < copy.width(); ++x)
            line[x] = qRgb(std::min(255, qRed(line[x]) + 3), std::min(255, qGreen(line[x]) + 3),
                           std::min(255, qBlue(line[x]) + 3));
    }
    return copy;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Rendering needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before anything else, because the font database and image
    // drawing need it.
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR BRUSH_FONT SCRIPT_FONT\n", argv[0]);
        // A wrong argument count exits with 2. Every other failure exits with 1.
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The order matches the arguments: brush font first, then script font.
    const Fonts fonts{loadFont(argv[2]), loadFont(argv[3])};
    if (fonts.brush.isEmpty() || fonts.script.isEmpty()) return 1;

    // `&=` lets every image be attempted after a failure, while the exit code still reports it.
    bool saved = true;
    const QImage tower = renderTower();
    saved &= savePuzzle(tower, folder, "tower.png");
    saved &= save(nudgedUp(tower), folder, "clip_start.png");
    saved &= savePuzzle(renderCastle(), folder, "castle.png");
    saved &= save(renderTitle(fonts), folder, "title.png");

    struct Word {
        const char* file;
        const char* text;
        float darkness;
    };
    // SQUIRE's wood is the darker one.
    const Word words[] = {{"word_reset.png", "RESET", 0.f},
                          {"word_squire.png", "SQUIRE", 0.3f},
                          {"word_knight.png", "KNIGHT", 0.f},
                          {"word_hint.png", "HINT", 0.f},
                          {"word_quit.png", "QUIT", 0.f}};
    // `seed += 10` runs before each call, so the five words get seeds 710, 720, 730, 740 and 750.
    // They share the same size and box and differ only in text, darkness and seed.
    unsigned seed = 700;
    for (const Word& word : words)
        saved &= save(renderWord(fonts, {QString::fromLatin1(word.text), 96, 34, QRectF(8, 4, 80, 26), word.darkness,
                                         seed += 10}),
                      folder, word.file);
    // HELP has its own larger size, box and fixed seed.
    saved &= save(renderWord(fonts, {QStringLiteral("HELP"), 109, 60, QRectF(25, 18.5, 61, 22.5), 0.f, 790}), folder,
                  "word_help.png");

    saved &= save(renderEdge(), folder, "edge.png");
    saved &= save(renderSky(), folder, "sky.png");

    // These three are kept because they are also joined into the .ico file.
    const QImage mono32 = drawIcon32(true);
    const QImage icon32 = drawIcon32(false);
    const QImage icon16 = drawIcon16();
    saved &= save(mono32, folder, "icon_32_mono.png");
    saved &= save(icon32, folder, "icon_32.png");
    saved &= save(icon16, folder, "icon_16.png");
    // The sizes are written as strings so that one value serves both atoi and the file name.
    for (const char* size : {"48", "64", "128", "256"})
        saved &= save(drawLargeIcon(std::atoi(size)), folder, (std::string("icon_") + size + ".png").c_str());
    if (!writeIco(folder.filePath(QStringLiteral("quillorn.ico")), {icon32, icon16, mono32})) {
        std::fprintf(stderr, "cannot write quillorn.ico\n");
        saved = false;
    }
    return saved ? 0 : 1;
}
