// The picture loader reads regular local files in every format Qt's readers know,
// and refuses everything else at once, without hanging or decoding a bomb.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <chrono>

#include "forms/RunTimeError.h"
#include "qt/QtPictureClip.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureLoader.h"

namespace quillorn {
namespace {

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((value >> shift) & 0xFFu));
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png.append(typed);
    appendBigEndian(png, crc32(typed));
}

// A PNG whose header claims 30000 by 30000 pixels: a reader that believed it would
// need gigabytes.
QByteArray pngBomb() {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, 30000);
    appendBigEndian(header, 30000);
    header.append("\x08\x02\x00\x00\x00", 5);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    appendChunk(png, "IEND", QByteArray());
    return png;
}

class PictureLoaderTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    std::string writeImage(const char* name, const char* format) const {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 90));
        EXPECT_TRUE(image.save(QString::fromStdString(path(name)), format)) << format;
        return path(name);
    }

    std::string writeBytes(const char* name, const QByteArray& bytes) const {
        QFile file(QString::fromStdString(path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(PictureLoaderTest, ReadsTheCommonFormats) {
    for (const char* format : {"png", "jpeg", "bmp", "webp", "tiff"}) {
        SCOPED_TRACE(format);
        const std::string file = writeImage((std::string("picture.") + format).c_str(), format);
        const PicturePtr picture = loadPictureFile(file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->widthPixels(), 60);
        EXPECT_EQ(picture->heightPixels(), 40);
    }
    // Qt reads GIF but cannot write it: a one-pixel GIF made by hand.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                         43);
    EXPECT_EQ(loadPictureFile(writeBytes("picture.gif", gif))->widthPixels(), 1);
}

TEST_F(PictureLoaderTest, RefusesAnythingButAReadablePictureFileAtOnce) {
    const std::string png = writeImage("good.png", "png");
    QByteArray truncated;
    {
        QFile file(QString::fromStdString(png));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        truncated = file.read(20);
    }
    const std::string fifo = path("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QDir(dir.path()).mkdir("folder.png");

    const std::array<std::string, 9> bad{
        path("missing.png"),
        writeBytes("empty.png", QByteArray()),
        writeBytes("truncated.png", truncated),
        path("folder.png"),
        fifo,
        writeBytes("bomb.png", pngBomb()),
        writeBytes("notes.png", "These are words, not a picture."),
        "https://example.org/picture.png",
        "",
    };
    for (const std::string& file : bad) {
        SCOPED_TRACE(file);
        const auto started = std::chrono::steady_clock::now();
        try {
            loadPictureFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::PictureLoad);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    }
}

TEST_F(PictureLoaderTest, TheDroppedFileIsOnlyRead) {
    const std::string file = writeImage("keep.png", "png");
    struct stat before {}, after {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    loadPictureFile(file);
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

TEST(QtPictureClipTest, CellsAreWholeFifthsCutRowByRow) {
    QImage image(363, 272, QImage::Format_RGB32);  // 5 divides neither side
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 72) * 40 + (y / 54)));
    QtPictureClip clip;
    clip.setPicture(std::make_shared<QtPicture>(image));
    EXPECT_EQ(clip.CellWidth(), 72);
    EXPECT_EQ(clip.CellHeight(), 54);
    const QImage cell13 = imageOf(clip.GraphicCell(13));
    ASSERT_EQ(cell13.size(), QSize(72, 54));
    EXPECT_EQ(cell13, image.copy(3 * 72, 2 * 54, 72, 54).convertToFormat(cell13.format()));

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
    const PicturePtr cell = clip.GraphicCell(24);
    clip.setPicture(std::make_shared<QtPicture>(QImage(100, 50, QImage::Format_RGB32)));
    EXPECT_EQ(imageOf(cell).pixel(19, 9), qRgb(10, 200, 30));
}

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
