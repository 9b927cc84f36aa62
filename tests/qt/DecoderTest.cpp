// The decoder's bounds: a file that never ends decoding is cut off at the time
// bound, one that asks for too much memory is refused, the sandbox forbids files,
// sockets, programs and processes; meanwhile the windows paint and take no input,
// and no decoder outlives its file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>

#include "PictureFiles.h"
#include "decoder/PictureDecoder.h"

namespace quillorn {
namespace {

using namespace std::chrono_literals;
using decoder::DecodeStatus;

// Gone and reaped: not even a zombie is left.
bool ended(const PictureDecoder& decoder) {
    return decoder.lastProcess() > 0 && ::kill(decoder.lastProcess(), 0) == -1 && errno == ESRCH;
}

class DecoderTest : public ::testing::Test {
protected:
    // An open descriptor of a file with these bytes.
    int openFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("picture-%1").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        opened.push_back(descriptor);
        return descriptor;
    }
    ~DecoderTest() override {
        for (const int descriptor : opened) ::close(descriptor);
    }

    QTemporaryDir dir;
    int files = 0;
    std::vector<int> opened;
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/quillorn-decoder";
};

// Counts what reaches a widget while a picture is decoded.
class Witness : public QWidget {
public:
    int paints = 0;
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(DecoderTest, AFileThatNeverEndsDecodingIsCutOffWhileTheWindowPaintsAndTakesNoInput) {
    PictureDecoder decoder(program, 1s);
    Witness window;
    window.resize(50, 50);
    window.show();
    int paintsBefore = 0;
    bool busyCursor = false;
    DecodedPicture nested;
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&] {
        paintsBefore = window.paints;
        busyCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        window.update();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        nested = decoder.decode(openFile(testing::png(20, 20)));
    });
    during.start(200ms);

    const DecodedPicture result = decoder.decode(openFile(testing::mngEndlessLoop()));
    EXPECT_EQ(result.status, DecodeStatus::Unreadable);
    EXPECT_EQ(result.reason, "The picture took too long to decode.");
    EXPECT_TRUE(ended(decoder));
    EXPECT_GT(window.paints, paintsBefore);
    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_EQ(window.presses, 0);
    EXPECT_EQ(nested.reason, "Another picture is being decoded.");
    EXPECT_FALSE(decoder.busy());

    // The next decoder is started ahead; it decodes as usual.
    QCoreApplication::processEvents();
    EXPECT_EQ(decoder.decode(openFile(testing::png(20, 20))).image.size(), QSize(20, 20));
}

TEST_F(DecoderTest, AFileThatAsksForTooMuchMemoryIsRefusedWithoutGettingIt) {
    PictureDecoder decoder(program, 5s);
    const DecodedPicture result = decoder.decode(openFile(testing::mngHidingAHugePicture()));
    EXPECT_EQ(result.status, DecodeStatus::Unreadable);
    EXPECT_LT(decoder.lastPeakKilobytes(), 200 * 1024);  // the picture alone would need 3.4 GiB
    EXPECT_TRUE(ended(decoder));
}

TEST_F(DecoderTest, AMissingOrFailingDecoderGivesNoPicture) {
    struct Broken {
        const char* program;
        bool starts;
    };
    // Missing; ending at once; reading the request and never answering.
    for (const Broken& broken :
         {Broken{"/nonexistent/quillorn-decoder", false}, Broken{"/bin/true", true}, Broken{"/usr/bin/sort", true}}) {
        SCOPED_TRACE(broken.program);
        PictureDecoder decoder(broken.program, 1s);
        const DecodedPicture result = decoder.decode(openFile(testing::png(20, 20)));
        EXPECT_EQ(result.status, DecodeStatus::Unreadable);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_EQ(ended(decoder), broken.starts);
    }
}

TEST_F(DecoderTest, TheSandboxForbidsFilesSocketsProgramsProcessesAndMemory) {
    const QString existing = dir.filePath(QStringLiteral("existing"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    struct Attempt {
        const char* action;
        QString path;
    };
    for (const Attempt& attempt :
         {Attempt{"write-file", fresh}, Attempt{"write-file", existing}, Attempt{"read-file", existing},
          Attempt{"delete-file", existing}, Attempt{"open-socket", {}}, Attempt{"run-program", {}},
          Attempt{"start-process", {}}, Attempt{"allocate", {}}}) {
        SCOPED_TRACE(attempt.action);
        QProcess probe;
        probe.start(QStringLiteral(QUILLORN_SANDBOX_PROBE), {QString::fromLatin1(attempt.action), attempt.path});
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "refused");
    }
    EXPECT_FALSE(QFile::exists(fresh));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
}

}  // namespace
}  // namespace quillorn
