// Checks the committed pictures and sounds the game loads: exact sizes and
// pixel formats, the colour balance the pictures were fitted to, puzzle
// pictures whose tiles a player can tell apart, button words that read
// clearly, and wave files that are plain PCM, short, audible, centred,
// unclipped, balanced and free of end clicks.
//
// Build with QUILLORN_ASSETS_DIR defined as a string naming the assets/ folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#ifndef QUILLORN_ASSETS_DIR
#error "define QUILLORN_ASSETS_DIR as the path of the assets/ folder"
#endif

namespace {

QString assetPath(const std::string &relative)
{
    return QString::fromUtf8(QUILLORN_ASSETS_DIR) + QLatin1Char('/') + QString::fromStdString(relative);
}

QImage loadImage(const std::string &relative)
{
    return QImage(assetPath("images/" + relative));
}

std::string testName(std::string file)
{
    std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return file;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanOf(const QImage &img, const QRect &area)
{
    Mean m;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            m.r += qRed(p);
            m.g += qGreen(p);
            m.b += qBlue(p);
        }
    const double n = double(area.width()) * area.height();
    return {m.r / n, m.g / n, m.b / n};
}

void expectMeanNear(const Mean &m, int r, int g, int b, double tolerance)
{
    EXPECT_NEAR(m.r, r, tolerance);
    EXPECT_NEAR(m.g, g, tolerance);
    EXPECT_NEAR(m.b, b, tolerance);
}

// ---------------------------------------------------------------------------
// Every picture: exact size and pixel format.

enum class Kind {
    Rgb,      // opaque 24-bit colour
    Icon16,   // at most 16 palette entries, transparent ground
    IconMono, // black and white on a transparent ground
    IconFull, // full colour with soft edges on a transparent ground
};

struct ImageCase {
    const char *file;
    int width, height;
    Kind kind;
};

const ImageCase kImages[] = {
    {"tower.png", 360, 270, Kind::Rgb},       {"castle.png", 360, 270, Kind::Rgb},
    {"clip_start.png", 360, 270, Kind::Rgb},  {"title.png", 280, 210, Kind::Rgb},
    {"word_reset.png", 96, 34, Kind::Rgb},    {"word_squire.png", 96, 34, Kind::Rgb},
    {"word_knight.png", 96, 34, Kind::Rgb},   {"word_hint.png", 96, 34, Kind::Rgb},
    {"word_quit.png", 96, 34, Kind::Rgb},     {"word_help.png", 109, 60, Kind::Rgb},
    {"edge.png", 174, 107, Kind::Rgb},        {"sky.png", 400, 300, Kind::Rgb},
    {"icon_32_mono.png", 32, 32, Kind::IconMono}, {"icon_32.png", 32, 32, Kind::Icon16},
    {"icon_16.png", 16, 16, Kind::Icon16},    {"icon_48.png", 48, 48, Kind::IconFull},
    {"icon_64.png", 64, 64, Kind::IconFull},  {"icon_128.png", 128, 128, Kind::IconFull},
    {"icon_256.png", 256, 256, Kind::IconFull},
};

// Failure messages name the file instead of dumping the case's bytes.
void PrintTo(const ImageCase &c, std::ostream *os) { *os << c.file; }

class ImageFile : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageFile, HasExactSizeAndFormat)
{
    const ImageCase &c = GetParam();
    const QImage img = loadImage(c.file);
    ASSERT_FALSE(img.isNull()) << "cannot load " << c.file;
    EXPECT_EQ(img.width(), c.width);
    EXPECT_EQ(img.height(), c.height);

    if (c.kind == Kind::Rgb) {
        EXPECT_FALSE(img.hasAlphaChannel());
        return;
    }
    if (c.kind == Kind::IconFull) {
        ASSERT_TRUE(img.hasAlphaChannel());
        for (const QPoint corner : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1)})
            EXPECT_EQ(qAlpha(img.pixel(corner)), 0) << "transparent ground at " << corner.x() << "," << corner.y();
        const QRgb middle = img.pixel(img.width() / 2, img.height() * 5 / 8);
        EXPECT_EQ(qAlpha(middle), 255);
        EXPECT_GT(qGray(middle), 200) << "the sheet is white in the middle";
        return;
    }
    EXPECT_LE(img.colorCount(), 16) << "icons are stored with a small palette";
    // The ground is transparent; the sheet itself only uses a handful of
    // opaque colours (black and white alone for the mono icon).
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, 0)), 0);
    QSet<QRgb> opaque;
    int transparent = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qAlpha(p) == 0)
                ++transparent;
            else {
                EXPECT_EQ(qAlpha(p), 255) << "no partial transparency at " << x << "," << y;
                opaque.insert(p);
            }
        }
    EXPECT_GT(transparent, 0);
    if (c.kind == Kind::IconMono)
        EXPECT_EQ(opaque, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    else
        EXPECT_LE(opaque.size(), 15);
}

INSTANTIATE_TEST_SUITE_P(Assets, ImageFile, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase> &info) { return testName(info.param.file); });

// ---------------------------------------------------------------------------
// Colour balance.

struct MeanCase {
    const char *file;
    int r, g, b;
};

void PrintTo(const MeanCase &c, std::ostream *os) { *os << c.file; }

class MeanColour : public ::testing::TestWithParam<MeanCase> {};

TEST_P(MeanColour, IsWithinSixLevelsOfTarget)
{
    const MeanCase &c = GetParam();
    const QImage img = loadImage(c.file);
    ASSERT_FALSE(img.isNull()) << "cannot load " << c.file;
    expectMeanNear(meanOf(img, img.rect()), c.r, c.g, c.b, 6.0);
}

const MeanCase kMeans[] = {
    {"tower.png", 108, 90, 82},
    {"castle.png", 117, 135, 155},
    {"edge.png", 51, 67, 105},
};

INSTANTIATE_TEST_SUITE_P(Assets, MeanColour, ::testing::ValuesIn(kMeans),
                         [](const ::testing::TestParamInfo<MeanCase> &info) { return testName(info.param.file); });

// Every tile of a built-in puzzle picture can be told from every other: over
// all 300 pairs of the 5 by 5 tiles, the mean absolute difference of their
// pixels over the three channels is at least 24 levels.
TEST(PuzzlePicture, EveryPairOfTilesDiffersClearly)
{
    for (const char *file : {"tower.png", "castle.png"}) {
        SCOPED_TRACE(file);
        const QImage img = loadImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(360, 270));
        const int tileWidth = 72, tileHeight = 54;
        auto distance = [&](int a, int b) {
            long long sum = 0;
            for (int y = 0; y < tileHeight; ++y)
                for (int x = 0; x < tileWidth; ++x) {
                    const QRgb p = img.pixel((a % 5) * tileWidth + x, (a / 5) * tileHeight + y);
                    const QRgb q = img.pixel((b % 5) * tileWidth + x, (b / 5) * tileHeight + y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                           std::abs(qBlue(p) - qBlue(q));
                }
            return double(sum) / (3.0 * tileWidth * tileHeight);
        };
        for (int a = 0; a < 25; ++a)
            for (int b = a + 1; b < 25; ++b)
                EXPECT_GE(distance(a, b), 24.0) << "tiles " << a << " and " << b;
    }
}

// How clearly black ink stands out on a word picture: the mean grey level of
// the wood right beside the letters (within two pixels of an ink pixel).
double woodBesideInk(const QImage &word)
{
    const QImage grey = word.convertToFormat(QImage::Format_Grayscale8);
    auto isInk = [&](int x, int y) { return qGray(grey.pixel(x, y)) < 32; };
    double sum = 0;
    int count = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            if (isInk(x, y))
                continue;
            bool besideInk = false;
            for (int dy = -2; dy <= 2 && !besideInk; ++dy)
                for (int dx = -2; dx <= 2 && !besideInk; ++dx)
                    besideInk = grey.rect().contains(x + dx, y + dy) && isInk(x + dx, y + dy);
            if (besideInk) {
                sum += qGray(grey.pixel(x, y));
                ++count;
            }
        }
    return count ? sum / count : 0;
}

// SQUIRE's wood is the darkest of the six, yet its word reads as clearly.
TEST(WordPicture, SquireIsDarkerButItsWordAsClearAsTheOthers)
{
    auto meanGrey = [](const QImage &img) {
        const Mean m = meanOf(img, img.rect());
        return 0.299 * m.r + 0.587 * m.g + 0.114 * m.b;
    };
    const QImage squire = loadImage("word_squire.png");
    ASSERT_FALSE(squire.isNull());
    for (const char *file : {"word_reset.png", "word_knight.png", "word_hint.png", "word_quit.png", "word_help.png"}) {
        SCOPED_TRACE(file);
        const QImage other = loadImage(file);
        ASSERT_FALSE(other.isNull());
        EXPECT_LT(meanGrey(squire), meanGrey(other) - 10) << "SQUIRE's wood is darker";
        EXPECT_GE(woodBesideInk(squire), 0.9 * woodBesideInk(other)) << "SQUIRE's letters stand out as well";
    }
}

// The sky is lit from beyond its lower-left corner; its 80x50 block averages
// follow that light.
TEST(SkyPicture, BlockAveragesFollowTheLight)
{
    const QImage sky = loadImage("sky.png");
    ASSERT_FALSE(sky.isNull());
    auto block = [&](int column, int row) { return meanOf(sky, QRect(column * 80, row * 50, 80, 50)); };

    struct Named {
        int column, row, r, g, b;
        const char *where;
    };
    const Named named[] = {
        {0, 0, 44, 38, 51, "top left"},
        {2, 0, 74, 64, 85, "top middle"},
        {2, 1, 103, 89, 116, "middle of the second row"},
        {2, 2, 129, 116, 129, "centre"},
        {0, 4, 217, 204, 227, "left edge, two thirds down"},
    };
    for (const Named &n : named) {
        SCOPED_TRACE(n.where);
        expectMeanNear(block(n.column, n.row), n.r, n.g, n.b, 8.0);
    }

    // The right-hand fifth stays dark from top to bottom.
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE("right-hand column, block row " + std::to_string(row));
        const Mean m = block(4, row);
        EXPECT_GE(m.r, 49 - 8);
        EXPECT_LE(m.r, 64 + 8);
        EXPECT_GE(m.g, 42 - 8);
        EXPECT_LE(m.g, 57 + 8);
        EXPECT_GE(m.b, 57 - 8);
        EXPECT_LE(m.b, 66 + 8);
    }
}

TEST(SkyPicture, GlareIsPureWhiteOnlyInTheLowerLeftCorner)
{
    const QImage sky = loadImage("sky.png");
    ASSERT_FALSE(sky.isNull());
    const QRgb white = qRgb(255, 255, 255);
    // Begins near row 236 on the left edge and reaches about 140 pixels
    // along the bottom edge.
    EXPECT_EQ(sky.pixel(0, 299), white);
    EXPECT_EQ(sky.pixel(0, 250), white);
    EXPECT_EQ(sky.pixel(120, 299), white);
    EXPECT_NE(sky.pixel(0, 220), white);
    EXPECT_NE(sky.pixel(165, 299), white);
    EXPECT_NE(sky.pixel(200, 150), white);
}

TEST(ClipStart, IsTheTowerNudgedUpAFewLevels)
{
    const QImage tower = loadImage("tower.png");
    const QImage clip = loadImage("clip_start.png");
    ASSERT_FALSE(tower.isNull());
    ASSERT_FALSE(clip.isNull());
    ASSERT_EQ(clip.size(), tower.size());
    double total = 0;
    int outOfRange = 0;
    for (int y = 0; y < tower.height(); ++y)
        for (int x = 0; x < tower.width(); ++x) {
            const QRgb a = tower.pixel(x, y), b = clip.pixel(x, y);
            for (const int d : {qRed(b) - qRed(a), qGreen(b) - qGreen(a), qBlue(b) - qBlue(a)}) {
                total += d;
                if (d < 0 || d > 5)
                    ++outOfRange;
            }
        }
    EXPECT_EQ(outOfRange, 0) << "every channel rises by at most a few levels";
    EXPECT_GT(total / (3.0 * tower.width() * tower.height()), 1.0) << "the copy must actually differ";
}

TEST(ProgramIcon, IcoHoldsAllThreeSizes)
{
    QFile f(assetPath("images/quillorn.ico"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ico = f.readAll();
    ASSERT_GE(ico.size(), 6 + 3 * 16);
    EXPECT_EQ(qFromLittleEndian<quint16>(ico.constData()), 0);
    EXPECT_EQ(qFromLittleEndian<quint16>(ico.constData() + 2), 1) << "type 1 is an icon";
    ASSERT_EQ(qFromLittleEndian<quint16>(ico.constData() + 4), 3);
    QList<int> sizes;
    for (int i = 0; i < 3; ++i) {
        const char *entry = ico.constData() + 6 + 16 * i;
        sizes << int(uchar(entry[0]));
        const quint32 bytes = qFromLittleEndian<quint32>(entry + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
        EXPECT_LE(qint64(offset) + bytes, ico.size()) << "entry " << i << " runs past the end";
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<int>{16, 32, 32}));
}

// ---------------------------------------------------------------------------
// Sounds.

// A wave file as the test reads it: the format fields and the samples of all
// channels, interleaved.
struct Wave {
    int format = -1, channels = 0, rate = 0, bits = 0;
    std::vector<int> samples;

    double seconds() const { return channels > 0 && rate > 0 ? double(samples.size()) / channels / rate : 0; }
};

// Reads the RIFF chunks; fails the calling test on a malformed file.
void readWave(const char *file, Wave &wave)
{
    QFile f(assetPath(std::string("sounds/") + file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << file;
    const QByteArray wav = f.readAll();
    ASSERT_GE(wav.size(), 12);
    ASSERT_EQ(wav.left(4), QByteArray("RIFF"));
    ASSERT_EQ(wav.mid(8, 4), QByteArray("WAVE"));

    QByteArray data;
    for (qsizetype pos = 12; pos + 8 <= wav.size();) {
        const QByteArray id = wav.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const qsizetype body = pos + 8;
        ASSERT_LE(body + qsizetype(size), wav.size()) << "chunk " << id.constData() << " is truncated";
        if (id == "fmt " && size >= 16) {
            wave.format = qFromLittleEndian<quint16>(wav.constData() + body);
            wave.channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            wave.rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
            wave.bits = qFromLittleEndian<quint16>(wav.constData() + body + 14);
            // Extensible headers carry the real format in their sub-format.
            if (wave.format == 0xFFFE && size >= 26)
                wave.format = qFromLittleEndian<quint16>(wav.constData() + body + 24);
        } else if (id == "data") {
            data = wav.mid(body, size);
        }
        pos = body + size + (size & 1);
    }
    if (wave.bits == 16)
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            wave.samples.push_back(qFromLittleEndian<qint16>(data.constData() + i));
}

struct WaveCase {
    const char *file;
    double maxSeconds;
};

void PrintTo(const WaveCase &c, std::ostream *os) { *os << c.file; }

class WaveFile : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveFile, IsShortModeratePcm)
{
    const WaveCase &c = GetParam();
    Wave wave;
    ASSERT_NO_FATAL_FAILURE(readWave(c.file, wave));
    EXPECT_EQ(wave.format, 1) << "integer PCM";
    EXPECT_EQ(wave.bits, 16);
    EXPECT_TRUE(wave.channels == 1 || wave.channels == 2) << wave.channels;
    EXPECT_TRUE(wave.rate == 44100 || wave.rate == 22050) << wave.rate;
    ASSERT_FALSE(wave.samples.empty()) << "no samples";
    EXPECT_LE(wave.seconds(), c.maxSeconds);

    int peak = 0;
    for (const int sample : wave.samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 32768 / 20) << "audible";
    EXPECT_LT(peak, 32768 * 9 / 10) << "moderate level, no clipping";
    // Faded ends: a hard start or stop would click.
    EXPECT_LT(std::abs(wave.samples.front()), 32768 / 50);
    EXPECT_LT(std::abs(wave.samples.back()), 32768 / 50);
}

// Level of the part of a sound that moves the speaker: its RMS about the mean.
double acRmsDbfs(const std::vector<int> &samples, double mean)
{
    double sum = 0;
    for (const int sample : samples)
        sum += (sample - mean) * (sample - mean);
    return 20 * std::log10(std::sqrt(sum / double(samples.size())) / 32768.0);
}

double sampleMean(const std::vector<int> &samples)
{
    double sum = 0;
    for (const int sample : samples)
        sum += sample;
    return sum / double(samples.size());
}

// A real tone: it crosses zero, its swing is well above silence, it is
// centred on zero and it never reaches full scale.
TEST_P(WaveFile, IsACentredToneThatNeverClips)
{
    Wave wave;
    ASSERT_NO_FATAL_FAILURE(readWave(GetParam().file, wave));
    ASSERT_FALSE(wave.samples.empty());

    int crossings = 0;
    for (std::size_t i = 1; i < wave.samples.size(); ++i)
        crossings += (wave.samples[i - 1] < 0) != (wave.samples[i] < 0);
    EXPECT_GE(crossings / wave.seconds(), 100.0) << "a flat offset or a slow drift, not a tone";

    const double mean = sampleMean(wave.samples);
    EXPECT_GE(acRmsDbfs(wave.samples, mean), -30.0) << "too quiet to hear";
    EXPECT_LE(std::abs(mean), 0.01 * 32768) << "DC offset above 1 % of full scale";

    const auto clipped = std::count_if(wave.samples.begin(), wave.samples.end(),
                                       [](int sample) { return sample >= 32767 || sample <= -32767; });
    EXPECT_EQ(clipped, 0) << "samples at full scale";
}

const WaveCase kWaves[] = {
    {"up.wav", 1.5}, {"down.wav", 1.5}, {"left.wav", 1.5}, {"right.wav", 1.5},
    {"win.wav", 1.5}, {"but.wav", 1.5}, {"intro.wav", 3.0},
};

INSTANTIATE_TEST_SUITE_P(Assets, WaveFile, ::testing::ValuesIn(kWaves),
                         [](const ::testing::TestParamInfo<WaveCase> &info) { return testName(info.param.file); });

// The reward and the welcome are no quieter than a single move, and the four
// moves sound equally loud.
TEST(WaveBalance, WinAndIntroAreNoQuieterThanAMove)
{
    auto level = [](const char *file) {
        Wave wave;
        readWave(file, wave);
        return wave.samples.empty() ? -200.0 : acRmsDbfs(wave.samples, sampleMean(wave.samples));
    };
    double loudestMove = -200, quietestMove = 0;
    for (const char *move : {"up.wav", "down.wav", "left.wav", "right.wav"}) {
        loudestMove = std::max(loudestMove, level(move));
        quietestMove = std::min(quietestMove, level(move));
    }
    EXPECT_LE(loudestMove - quietestMove, 2.0) << "the moves differ in loudness";
    EXPECT_GE(level("win.wav"), loudestMove);
    EXPECT_GE(level("intro.wav"), loudestMove);
}

} // namespace
