// The decoder's bounds: a file that never ends decoding is cut off once the decoder
// has used its CPU time, one that asks for too much memory is refused, the sandbox
// forbids files, sockets, programs, processes, raised limits, executable memory and
// the terminal, and without it nothing is decoded; meanwhile the windows paint and
// take no input, and no decoder outlives its file or lingers once it dies.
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
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <functional>

#include "PictureFiles.h"
#include "decoder/PictureDecoder.h"
#include "forms/RunTimeError.h"
#include "qt/QtPictureLoader.h"

namespace quillorn {
namespace {

using namespace std::chrono_literals;
using decoder::DecodeStatus;

// Gone and reaped: not even a zombie is left.
bool ended(const PictureDecoder& decoder) {
    return decoder.lastProcess() > 0 && ::kill(decoder.lastProcess(), 0) == -1 && errno == ESRCH;
}

// The reason the loader gives for not loading the file, or "loaded".
std::string loadFailure(const std::function<void()>& load) {
    try {
        load();
    } catch (const RunTimeError& error) {
        return error.what();
    }
    return "loaded";
}

// The decoder's waiting process once it has said it is ready; the bound is only against a hang.
pid_t readyProcessOf(PictureDecoder& decoder) {
    decoder.prepare();
    EXPECT_TRUE(QTest::qWaitFor([&] { return decoder.readyProcess() > 0; }, 60000));
    return decoder.readyProcess();
}

class DecoderTest : public ::testing::Test {
protected:
    std::string writeFile(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("picture-%1").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(path).toStdString();
    }
    // An open descriptor of a file with these bytes.
    int openFile(const QByteArray& bytes) {
        const int descriptor = ::open(writeFile(bytes).c_str(), O_RDONLY | O_CLOEXEC);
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
    PictureDecoder decoder(program, {1s, 60s});
    readyProcessOf(decoder);  // its start is no part of what is measured
    Witness window;
    window.resize(50, 50);
    window.show();
    int paintsBefore = 0;
    bool busyCursor = false;
    std::string nested;
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&] {
        paintsBefore = window.paints;
        busyCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
        window.update();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        const std::string png = writeFile(testing::png(20, 20));
        nested = loadFailure([&] { loadPictureFile(png, decoder); });
    });
    during.start(200ms);

    const std::string endless = writeFile(testing::mngEndlessLoop());
    const std::string failure = loadFailure([&] { loadPictureFile(endless, decoder); });
    EXPECT_TRUE(failure.ends_with("The picture took too long to decode.")) << failure;
    EXPECT_TRUE(ended(decoder));
    EXPECT_GE(decoder.lastCpuTime(), 1s);
    EXPECT_GT(window.paints, paintsBefore);
    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_EQ(window.presses, 0);
    EXPECT_TRUE(nested.ends_with("Another picture is being decoded.")) << nested;
    EXPECT_FALSE(decoder.busy());

    // The next decoder is started ahead; it decodes as usual.
    QCoreApplication::processEvents();
    EXPECT_EQ(decoder.decode(openFile(testing::png(20, 20))).image.size(), QSize(20, 20));
}

TEST_F(DecoderTest, AFileThatAsksForTooMuchMemoryIsRefusedWithoutGettingIt) {
    PictureDecoder decoder(program, {5s, 60s});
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
        PictureDecoder decoder(broken.program, {1s, 2s});
        const DecodedPicture result = decoder.decode(openFile(testing::png(20, 20)));
        EXPECT_EQ(result.status, DecodeStatus::Unreadable);
        EXPECT_TRUE(result.image.isNull());
        EXPECT_EQ(ended(decoder), broken.starts);
    }
}

TEST_F(DecoderTest, ADecoderThatCannotRunIsNotCutOffByTheClock) {
    PictureDecoder decoder(program, {200ms, 60s});
    const pid_t process = readyProcessOf(decoder);
    // Stopped for longer than its CPU bound, as on a machine too busy to run it.
    ::kill(process, SIGSTOP);
    QTimer::singleShot(600ms, [process] { ::kill(process, SIGCONT); });
    const DecodedPicture result = decoder.decode(openFile(testing::png(20, 20)));
    EXPECT_EQ(result.image.size(), QSize(20, 20)) << result.reason;
}

TEST_F(DecoderTest, ADecoderThatDiesWhileItWaitsIsReapedAtOnceAndReplacedAtTheNextFile) {
    PictureDecoder decoder(program, {5s, 60s});
    const pid_t process = readyProcessOf(decoder);
    ::kill(process, SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return decoder.lastProcess() == process; }, 60000));
    EXPECT_TRUE(ended(decoder));  // no zombie either
    EXPECT_EQ(decoder.readyProcess(), -1);
    const DecodedPicture result = decoder.decode(openFile(testing::png(20, 20)));
    EXPECT_EQ(result.image.size(), QSize(20, 20)) << result.reason;
}

TEST_F(DecoderTest, AFileClaimingBytesBeyondItsEndIsRefusedBeforeDecoding) {
    // 70 bytes: a PNG whose text chunk claims 1 GiB; its reader would wait for them for seconds.
    QByteArray text(29, 'x');
    const QByteArray bytes = testing::png(20, 20).left(33) + QByteArray("\x40\0\0\0tEXt", 8) + text;
    ASSERT_EQ(bytes.size(), 70);
    PictureDecoder decoder(program, {5s, 60s});
    const DecodedPicture result = decoder.decode(openFile(bytes));
    EXPECT_EQ(result.status, DecodeStatus::Unreadable);
    EXPECT_EQ(result.reason, "The file ends before its picture does.");
    EXPECT_LT(decoder.lastCpuTime(), 2s);  // its start included; the reader alone took 4.5 s
}

TEST_F(DecoderTest, WithoutItsSandboxTheDecoderDecodesNothing) {
    // The decoder run where no system-call filter can be loaded.
    const QString launcher = dir.filePath(QStringLiteral("unfiltered-decoder"));
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexec '%1' without-filters '%2'\n")
                     .arg(QStringLiteral(QUILLORN_SANDBOX_PROBE), QString::fromStdString(program))
                     .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    PictureDecoder decoder(launcher.toStdString(), {5s, 60s});
    const DecodedPicture result = decoder.decode(openFile(testing::png(20, 20)));
    EXPECT_EQ(result.status, DecodeStatus::Unreadable);
    EXPECT_TRUE(result.image.isNull());
    EXPECT_EQ(result.reason, "The picture decoder ended without an answer.");
    EXPECT_TRUE(ended(decoder));
}

TEST_F(DecoderTest, TheSandboxForbidsFilesSocketsProgramsProcessesMemoryLimitsCodeAndTheTerminal) {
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
          Attempt{"start-process", {}}, Attempt{"allocate", {}}, Attempt{"set-limit", {}},
          Attempt{"executable-mapping", {}}, Attempt{"make-executable", {}}, Attempt{"write-terminal", {}}}) {
        SCOPED_TRACE(attempt.action);
        QProcess probe;
        probe.start(QStringLiteral(QUILLORN_SANDBOX_PROBE), {QString::fromLatin1(attempt.action), attempt.path});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "refused");
        EXPECT_FALSE(probe.readAllStandardError().contains("leaked"));
    }
    EXPECT_FALSE(QFile::exists(fresh));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
}

}  // namespace
}  // namespace quillorn
