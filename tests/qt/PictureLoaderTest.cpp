// The picture loader reads regular local files, given by their full path, in every
// format Qt's readers know, through the decoder process; it refuses everything
// else at once, without hanging or decoding a bomb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include "PictureFiles.h"
#include "decoder/PictureDecoder.h"
#include "forms/RunTimeError.h"
#include "qt/QtPictureClip.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureLoader.h"

namespace quillorn {
namespace {

// Each test gets a fresh temporary directory; path builds names inside it, and every load goes
// through loadPictureFile with the decoder from decoderBesideProgram.
class PictureLoaderTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // The single colour with a black bottom-right pixel catches a reader that drops or shifts the
    // last row or column. A save failure is reported with the format's name.
    std::string writeImage(const char* name, const char* format) const {
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 90));
        image.setPixelColor(59, 39, QColor(0, 0, 0));
        EXPECT_TRUE(image.save(QString::fromStdString(path(name)), format)) << format;
        return path(name);
    }

    // Writes the bytes unchanged, for files Qt cannot write or that are meant to be broken. The
    // path is returned even if opening failed, so that failure shows up again at load time.
    std::string writeBytes(const char* name, const QByteArray& bytes) const {
        QFile file(QString::fromStdString(path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    PicturePtr load(const std::string& fileName) const { return loadPictureFile(fileName, *decoder); }

    QTemporaryDir dir;
    const std::unique_ptr<PictureDecoder> decoder = decoderBesideProgram();
};

// Lossless formats must come back with the exact size and both sampled colours. JPEG and WebP are
// checked for width only, since lossy coding may shift colours.
TEST_F(PictureLoaderTest, ReadsTheCommonFormatsPixelForPixel) {
    for (const char* format : {"png", "bmp", "tiff", "ppm", "xpm", "ico"}) {
        SCOPED_TRACE(format);
        const PicturePtr picture = load(writeImage((std::string("picture.") + format).c_str(), format));
        ASSERT_TRUE(picture);
        const QImage& image = imageOf(picture);
        EXPECT_EQ(image.size(), QSize(60, 40));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 40, 90));
        EXPECT_EQ(image.pixelColor(59, 39), QColor(0, 0, 0));
    }
    for (const char* lossy : {"jpeg", "webp"}) {
        SCOPED_TRACE(lossy);
        EXPECT_EQ(load(writeImage((std::string("picture.") + lossy).c_str(), lossy))->widthPixels(), 60);
    }
    // An opaque PNG is decoded straight into the memory file the game maps.
    const QImage grey = imageOf(load(writeBytes("grey.png", testing::png(9, 7))));
    EXPECT_EQ(grey.size(), QSize(9, 7));
    EXPECT_EQ(grey.pixelColor(8, 6), QColor(0x70, 0x70, 0x70));
    // Qt reads GIF but cannot write it.
    const QImage gif = imageOf(load(writeBytes("picture.gif", testing::gif(7, 5))));
    EXPECT_EQ(gif.size(), QSize(7, 5));
    EXPECT_EQ(gif.pixelColor(6, 4), QColor(0x20, 0x60, 0xa0));
}

// Every format the README lists, as ImageMagick and Pillow write it, with its usual
// ending and without one. TGA has no signature: it loads by its name only.
struct WrittenFormat {
    // Used as the file's extension, the test instance's name and the first column of the printed
    // row.
    const char* ending;
    // When false, the ImageMagick row is printed as cannot write and nothing is run.
    bool imageMagickWrites;
    const char* pillowFormat;  // Pillow's name, or null where it cannot write the format
    const char* pillowMode;    // the mode Pillow writes it from
};

// icns is the only format here that ImageMagick does not write; four others have no Pillow writer,
// so their Pillow rows are printed as cannot write.
const WrittenFormat kListedFormats[] = {
    {"png", true, "PNG", "RGB"},        {"jpg", true, "JPEG", "RGB"},     {"gif", true, "GIF", "RGB"},
    {"bmp", true, "BMP", "RGB"},        {"webp", true, "WEBP", "RGB"},    {"tiff", true, "TIFF", "RGB"},
    {"ico", true, "ICO", "RGBA"},       {"cur", true, nullptr, nullptr},  {"tga", true, "TGA", "RGB"},
    {"pbm", true, "PPM", "1"},          {"pgm", true, "PPM", "L"},        {"ppm", true, "PPM", "RGB"},
    {"xbm", true, "XBM", "1"},          {"xpm", true, nullptr, nullptr},  {"wbmp", true, nullptr, nullptr},
    {"mng", true, nullptr, nullptr},    {"icns", false, "ICNS", "RGBA"},
};

class FormatTableTest : public PictureLoaderTest, public ::testing::WithParamInterface<WrittenFormat> {
protected:
    // Writes source.png once for each instance; both writers convert from it, so every correctly
    // read file except ICO and ICNS must come back 64 by 64.
    FormatTableTest() {
        QImage picture(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        EXPECT_TRUE(picture.save(source()));
    }
    QString source() const { return dir.filePath("source.png"); }

    // Runs the writer to its end; fails, with its complaint, when it fails.
    static ::testing::AssertionResult ran(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // Waits up to 120000 ms. A program that fails to start, times out or exits non-zero is
        // reported as a failure together with its standard error.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Loads the file with its ending and without, checks both, and prints the table's row.
    void checkRow(const std::string& writer, const QString& written) {
        const std::string ending = GetParam().ending;
        SCOPED_TRACE(ending + " by " + writer);
        // The copy without an ending forces the loader to tell the format from the file's content
        // alone.
        const QString unnamed = dir.filePath(QString::fromStdString(writer + "-without-ending"));
        ASSERT_TRUE(QFile::copy(written, unnamed));
        std::string row = "| " + ending + " | " + writer + " |";
        for (const QString& file : {written, unnamed}) {
            const bool named = file == written;
            std::string outcome;
            // A RunTimeError is recorded as load error instead of ending the test, so the row is
            // always printed in full before the expectations are judged.
            try {
                const PicturePtr loaded = load(QFile::encodeName(file).toStdString());
                outcome = std::to_string(loaded->widthPixels()) + " by " + std::to_string(loaded->heightPixels());
            } catch (const RunTimeError&) {
                outcome = "load error";
            }
            row += " " + outcome + " |";
            // A TGA has no signature: only its name tells it.
            const bool loads = named || ending != "tga";
            // ICO and ICNS files hold sizes of their writer's choice; every other the source's.
            if (!loads)
                EXPECT_EQ(outcome, "load error") << (named ? "named" : "unnamed");
            else if (ending == "icns" || ending == "ico")
                EXPECT_NE(outcome, "load error") << (named ? "named" : "unnamed");
            else
                EXPECT_EQ(outcome, "64 by 64") << (named ? "named" : "unnamed");
        }
        // Prints a table row in the form "| ending | writer | named | unnamed |", e.g. "| png |
        // Pillow | 64 by 64 | 64 by 64 |".
        std::printf("%s\n", row.c_str());
    }
};

TEST_P(FormatTableTest, LoadsAsImageMagickAndPillowWriteIt) {
    const WrittenFormat& format = GetParam();
    const QString ending = QString::fromLatin1(format.ending);
    if (format.imageMagickWrites) {
        const QString written = dir.filePath(QStringLiteral("magick.") + ending);
        // convert takes the output format as an "ending:path" prefix, so the format is set
        // explicitly and not left to the file name.
        ASSERT_TRUE(ran(QStringLiteral("convert"), {source(), ending + ":" + written}));
        checkRow("ImageMagick", written);
    } else {
        std::printf("| %s | ImageMagick | cannot write | |\n", format.ending);
    }
    if (format.pillowFormat) {
        const QString written = dir.filePath(QStringLiteral("pillow.") + ending);
        // The script goes to python3 through -c. It converts the source to the listed mode (e.g.
        // "1", Pillow's one-bit mode, for pbm), then saves under Pillow's format name; paths are
        // placed inside single quotes.
        const QString script = QStringLiteral("from PIL import Image\nImage.open('%1').convert('%2').save('%3', '%4')\n")
                                   .arg(source(), QLatin1String(format.pillowMode), written,
                                        QLatin1String(format.pillowFormat));
        // Debian's Python, where python3-pil puts Pillow.
        ASSERT_TRUE(ran(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script}));
        checkRow("Pillow", written);
    } else {
        std::printf("| %s | Pillow | cannot write | |\n", format.ending);
    }
}

// Instance names are the endings, so each format's result is reported under its own name.
INSTANTIATE_TEST_SUITE_P(EveryListedFormat, FormatTableTest, ::testing::ValuesIn(kListedFormats),
                         [](const ::testing::TestParamInfo<WrittenFormat>& info) { return std::string(info.param.ending); });

// Each of the eleven inputs must throw RunTimeError of kind PictureLoad; a load that returns
// normally is recorded as a failure.
TEST_F(PictureLoaderTest, RefusesAnythingButAReadablePictureFileAtOnce) {
    const std::string png = writeImage("good.png", "png");
    QByteArray whole;
    {
        QFile file(QString::fromStdString(png));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
    }
    const std::string fifo = path("pipe.png");
    // Nothing ever writes to this FIFO, so opening it for reading would block; refusing it at once
    // keeps the test from hanging.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QDir(dir.path()).mkdir("folder.png");

    // Inputs: missing, empty, half a valid PNG, a 4x40 PNG, a directory and a FIFO named like
    // pictures, plain text, a URL, a relative name, a never-ending device, and an empty string.
    const std::array<std::string, 11> bad{
        path("missing.png"),
        writeBytes("empty.png", QByteArray()),
        writeBytes("truncated.png", whole.left(whole.size() / 2)),
        writeBytes("tiny.png", testing::png(4, 40)),
        path("folder.png"),
        fifo,
        writeBytes("notes.png", "These are words, not a picture."),
        "https://example.org/picture.png",
        "good.png",  // relative: never looked up in the working directory
        "/dev/zero",
        "",
    };
    for (const std::string& file : bad) {
        SCOPED_TRACE(file);
        try {
            load(file);
            ADD_FAILURE() << "loaded";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::PictureLoad);
        }
    }
}

TEST_F(PictureLoaderTest, APictureTooLargeToDecodeIsRefusedFromItsHeader) {
    // All three headers are written to the same file, each replacing the last. Each must be
    // refused with PictureTooLarge rather than decoded.
    for (const QByteArray& bytes : {testing::pngClaiming(30000, 30000), testing::pngClaiming(8200, 8200),
                                    testing::pngClaiming(12000, 9000)}) {
        try {
            load(writeBytes("large.png", bytes));
            ADD_FAILURE() << "loaded";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::PictureTooLarge);
        }
    }
}

// Compares size and modification time down to nanoseconds before and after loading, so any write
// to the file would show up.
TEST_F(PictureLoaderTest, TheDroppedFileIsOnlyRead) {
    const std::string file = writeImage("keep.png", "png");
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    load(file);
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

TEST(QtPictureClipTest, CellsAreWholeFifthsCutRowByRow) {
    // Cells are whole fifths rounded down: 363 / 5 = 72 and 272 / 5 = 54, so the last 3 columns
    // and 2 rows belong to no cell. Blue holds cell column * 40 + cell row, so a misplaced cell
    // would differ.
    QImage image(363, 272, QImage::Format_RGB32);  // 5 divides neither side
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 72) * 40 + (y / 54)));
    QtPictureClip clip;
    clip.setPicture(std::make_shared<QtPicture>(image));
    EXPECT_EQ(clip.CellWidth(), 72);
    EXPECT_EQ(clip.CellHeight(), 54);
    // Cells run row by row, so cell 13 is row 13 / 5 = 2 and column 13 % 5 = 3, starting at (216,
    // 108).
    const QImage cell13 = imageOf(clip.GraphicCell(13));
    ASSERT_EQ(cell13.size(), QSize(72, 54));
    EXPECT_EQ(cell13, image.copy(3 * 72, 2 * 54, 72, 54).convertToFormat(cell13.format()));

    // A picture only 4 pixels wide gives cells 0 pixels wide. Index 25 lies past cells 0 to 24 and
    // throws.
    clip.setPicture(std::make_shared<QtPicture>(QImage(4, 9, QImage::Format_RGB32)));
    EXPECT_EQ(clip.CellWidth(), 0);
    EXPECT_EQ(clip.GraphicCell(0)->widthPixels(), 0);
    EXPECT_THROW(clip.GraphicCell(25), RunTimeError);
}

TEST(QtPictureClipTest, CellOutlivesThePictureItWasCutFrom) {
    QtPictureClip clip;
    {
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        clip.setPicture(std::make_shared<QtPicture>(std::move(image)));
    }
    // The cell is taken after the source image has left scope, and the clip then gets another
    // picture. Cell 24 of a 100x50 image is 20x10, so (19, 9) is its last pixel, and it must still
    // be green.
    const PicturePtr cell = clip.GraphicCell(24);
    clip.setPicture(std::make_shared<QtPicture>(QImage(100, 50, QImage::Format_RGB32)));
    EXPECT_EQ(imageOf(cell).pixel(19, 9), qRgb(10, 200, 30));
}

// A half-transparent ARGB32 file comes back with its size and its pixels in premultiplied form. A
// missing file gives width 0 and a null image, without throwing.
TEST(QtPictureTest, StoredPictureHasItsSizeAndPixelsFromTheFile) {
    const QTemporaryDir dir;
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 128));
    const QString file = dir.filePath("stored.png");
    ASSERT_TRUE(image.save(file));
    const QtPicture stored(file);
    EXPECT_EQ(stored.widthPixels(), 30);
    EXPECT_EQ(stored.heightPixels(), 20);
    EXPECT_EQ(stored.image(), image.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    const QtPicture missing(dir.filePath("absent.png"));
    EXPECT_EQ(missing.widthPixels(), 0);
    EXPECT_TRUE(missing.image().isNull());
}

}  // namespace
}  // namespace quillorn
