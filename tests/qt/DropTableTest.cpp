// Every kind of bad input through the real drop path: the drop event on the window,
// the URI list, the loader, the decoder process and the drop procedure. Each case
// ends in one of three ways: the picture's board, the load-error message with
// nothing changed, or "Image is too large to use." with a built-in board.
// Prints the table with each case's time and the longest time the event loop was held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "PictureFiles.h"
#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPlatform.h"

namespace quillorn {
namespace {

// The exact text a load-error box must show; a box with any other wording is counted as an
// unexpected message, so the case fails.
const char* const kLoadError =
    "Error Loading Image.  If you are trying to drag this image from a web page, try Right-Clicking the mouse over "
    "the image and saving the image to your hard drive first.  You may then drag it onto Quillorn from there!";
// A case ends as TooLarge only when its single box shows exactly this text.
const char* const kTooLarge = "Image is too large to use.";
// How long a wait for the decoder or a drop's outcome may take before it fails: long
// enough for a busy machine, since on success it ends as soon as the state is there.
constexpr int kPatienceMs = 120000;

// The three ways a drop may end; each case in the table names the one it expects.
enum class Outcome { Board, LoadError, TooLarge };

// The loop compares these names as strings, so a mismatch prints readable outcomes; the return
// after the switch covers a value outside the three enumerators.
const char* nameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Board: return "board";
        case Outcome::LoadError: return "load error";
        case Outcome::TooLarge: return "too large, built-in board";
    }
    return "";
}

QByteArray encoded(const QByteArray& path) { return "file://" + path.toPercentEncoding("/"); }

// Whether a decoder started by this process waits in its sandbox for the next file,
// as one does once a user drops again.
bool decoderWaits() {
    // This process's id as text, to match against each process's PPid line.
    const QString parent = QString::number(::getpid());
    // Entries of /proc whose status file cannot be opened, such as directories that are not
    // processes or processes that ended meanwhile, are skipped.
    for (const QString& process : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(process));
        if (!status.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = status.readAll();
        // Seccomp 2 is the kernel's filter mode, so this finds a child that has loaded its
        // system-call filter; the newline on each side stops parent 1234 from matching a PPid of
        // 12345.
        if (text.contains("\nPPid:\t" + parent.toLatin1() + "\n") && text.contains("\nSeccomp:\t2\n")) return true;
    }
    return false;
}

class DropTableTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so random and platform exist before form uses them,
    // and form before the window shown for it.
    DropTableTest() : form(platform, random), window(platform.showStartUpForm(form)) {
        // Every message box is answered as soon as it is active, and remembered; from
        // the start, since one that opened unanswered would wait for a user.
        boxCloser.setInterval(2);
        // Polls every 2 ms rather than waiting on a signal, so a box opened from inside the drop
        // procedure's own nested loop is still answered.
        QObject::connect(&boxCloser, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is modal but not yet the active window is left for a later tick, so the
            // click lands on a box that has fully opened.
            if (!box || QApplication::activeWindow() != box) return;
            // The text is recorded before the click, which closes the box.
            messages.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
        boxCloser.start();
        // Drops are only sent once the window is on screen, so they reach a real, exposed window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(messages.empty()) << "a box at start: " << messages.front();
        // Ticks every millisecond it can; a long gap is a time the window could not paint.
        QObject::connect(&heartbeat, &QTimer::timeout, [this] {
            // The first tick after sinceBeat was invalidated only starts the clock; later ticks
            // record the widest gap between two ticks.
            if (sinceBeat.isValid()) longestGapMs = std::max(longestGapMs, sinceBeat.elapsed());
            sinceBeat.start();
        });
        heartbeat.start(1);
    }

    // Works in raw bytes from encodeName, so names that are not valid text in the locale keep
    // their exact bytes.
    QByteArray path(const QByteArray& name) const { return QFile::encodeName(dir.path()) + "/" + name; }

    // Writes through stdio on the raw byte path, so a name with a line break or with bytes 0xE9
    // and 0xFF is created exactly as given.
    QByteArray write(const QByteArray& name, const QByteArray& bytes) const {
        FILE* file = std::fopen(path(name).constData(), "wb");
        EXPECT_TRUE(file);
        // The path is returned even on failure so the case table can still be built; the EXPECT
        // above records the failure.
        if (!file) return path(name);
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
        std::fclose(file);
        return path(name);
    }

    // A 60 by 40 solid image encoded with Qt's writer for the format; the EXPECT fails where no
    // writer for that format is installed.
    QByteArray saved(const char* format, int width = 60, int height = 40) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 160, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }

    // Drops the URI list (or, when it is empty, the text) on the window's area and
    // returns once the drop procedure has run to its end.
    void drop(const QByteArray& uriList, const QString& text = {}) {
        // The events keep only a pointer to this data, so it must outlive both sendEvent calls,
        // which it does as a local.
        QMimeData data;
        // A text/uri-list holds CRLF-terminated lines; the appended CRLF ends the last one.
        if (!uriList.isEmpty()) data.setData(QStringLiteral("text/uri-list"), uriList + "\r\n");
        if (!text.isEmpty()) data.setText(text);
        const QPoint centre = window->rect().center();
        // The enter event goes first, so the window accepts the drag before the drop arrives, as
        // in a real drag.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        // The drop runs from a queued call; the whole of it, boxes included, inside one pass.
        const PicturePtr before = form.PictureClip1().picture();
        const std::size_t shown = messages.size();
        // Ends at the first sign of an outcome: a recorded box for the two failing outcomes, or a
        // new picture in the clip for a board.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() > shown || form.PictureClip1().picture() != before; },
                                    kPatienceMs));
    }

    // Compares picture identity with the two built-in pictures; an equal-looking copy would not
    // count.
    bool builtIn(const PicturePtr& picture) const {
        return picture == form.Picture5().Picture() || picture == form.Picture6().Picture();
    }

    SeededRandom random;
    QtPlatform platform;
    Form1 form;
    std::unique_ptr<FormMirror> window;
    QTemporaryDir dir;
    QTimer boxCloser, heartbeat;
    QElapsedTimer sinceBeat;
    qint64 longestGapMs = 0;
    // Texts of the answered boxes, in the order they opened.
    std::vector<std::string> messages;
};

TEST_F(DropTableTest, EveryBadInputEndsInItsMessageAndNeverHalfChanged) {
    struct Case {
        const char* name;
        QByteArray uriList;  // empty: a drag of plain text
        Outcome expected;
        QSize board;  // the picture's size, for a board
    };
    const QByteArray jpeg = saved("jpeg");
    const QByteArray png = saved("png");
    QByteArray animated = testing::gif(30, 20, 3);
    ::mkfifo(path("pipe.png").constData(), 0600);
    // A directory with a picture's extension, for the "directory" case.
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    ::symlink(path("loop-b.png").constData(), path("loop-a.png").constData());
    ::symlink(path("loop-a.png").constData(), path("loop-b.png").constData());
    // The symlink's target is written first, so "symlink to a picture" resolves to a real PNG.
    write("link-target.png", png);
    ::symlink(path("link-target.png").constData(), path("link.png").constData());
    // Unreadable even for root, who reads any file whatever its mode: a write-only
    // kernel attribute. Others get a file without read permission.
    QByteArray unreadable = "/sys/bus/pci/rescan";
    // Only a process without root privileges can be denied a mode-0 file, so only then is the file
    // made here.
    if (::geteuid() != 0) {
        unreadable = write("unreadable.png", png);
        ::chmod(unreadable.constData(), 0);
    }
    // The old mistake: a web address taken as a path below the working directory.
    const QString workingDirectory = QDir::currentPath();
    // Creates the directories that a web address would name if it were read as a relative path,
    // with a real picture at the end, so a loader that makes that mistake would show a board and
    // fail the "https URL" case.
    QDir(dir.path()).mkpath(QStringLiteral("https:/example.org"));
    write("https:/example.org/picture.png", png);
    // Likewise a real picture for the "relative URI" case, found only if a bare name is resolved
    // against the working directory.
    write("relative.png", png);
    // Both traps need the working directory to be dir; it is restored after the loop.
    QDir::setCurrent(dir.path());

    // Cases run in order; boards first, then load errors, then the too-large fallback, each
    // starting from a fresh built-in board.
    const Case cases[] = {
        {"PNG", encoded(write("a.png", png)), Outcome::Board, {60, 40}},
        {"JPEG", encoded(write("a.jpg", jpeg)), Outcome::Board, {60, 40}},
        {"BMP", encoded(write("a.bmp", saved("bmp"))), Outcome::Board, {60, 40}},
        {"WebP", encoded(write("a.webp", saved("webp"))), Outcome::Board, {60, 40}},
        {"TIFF", encoded(write("a.tiff", saved("tiff"))), Outcome::Board, {60, 40}},
        {"ICO", encoded(write("a.ico", saved("ico"))), Outcome::Board, {60, 40}},
        {"animated GIF, first frame", encoded(write("anim.gif", animated)), Outcome::Board, {30, 20}},
        {"16-bit RGBA PNG", encoded(write("deep.png", testing::png(64, 48, 8))), Outcome::Board, {64, 48}},
        {"grey and alpha PNG", encoded(write("grey.png", testing::png(64, 48, 2))), Outcome::Board, {64, 48}},
        {"CMYK JPEG",
         encoded(write("cmyk.jpg",
                       [] {
                           // If the stored CMYK picture cannot be read, an empty file is written
                           // and the case fails with a load error rather than a board.
                           QFile file(QStringLiteral(QUILLORN_TEST_PICTURES "/cmyk.jpg"));
                           return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                       }())),
         Outcome::Board,
         {60, 40}},
        {"EXIF quarter turn",
         encoded(write("turned.jpg", testing::withExifQuarterTurn(jpeg))),
         Outcome::Board,
         {40, 60}},
        {"exactly 5 by 5", encoded(write("five.png", testing::png(5, 5))), Outcome::Board, {5, 5}},
        {"name with blanks, # and %", encoded(write("my pic #1 100%.png", png)), Outcome::Board, {60, 40}},
        {"name not UTF-8", encoded(write("caf\xe9-\xff.png", png)), Outcome::Board, {60, 40}},
        {"name with a line break", encoded(write("two\nlines.png", png)), Outcome::Board, {60, 40}},
        {"name starting with a dash", encoded(write("-rf.png", png)), Outcome::Board, {60, 40}},
        {"long name", encoded(write(QByteArray(240, 'n') + ".png", png)), Outcome::Board, {60, 40}},
        {"file://localhost", "file://localhost" + path("a.png").toPercentEncoding("/"), Outcome::Board, {60, 40}},
        {"symlink to a picture", encoded(path("link.png")), Outcome::Board, {60, 40}},
        {"first of two: missing",
         encoded(path("missing.png")) + "\r\n" + encoded(path("a.png")),
         Outcome::LoadError,
         {}},

        {"missing", encoded(path("missing.png")), Outcome::LoadError, {}},
        {"empty", encoded(write("empty.png", {})), Outcome::LoadError, {}},
        {"directory", encoded(path("folder.png")), Outcome::LoadError, {}},
        {"FIFO", encoded(path("pipe.png")), Outcome::LoadError, {}},
        {"/dev/zero", "file:///dev/zero", Outcome::LoadError, {}},
        {"/dev/null", "file:///dev/null", Outcome::LoadError, {}},
        {"/dev/tty", "file:///dev/tty", Outcome::LoadError, {}},
        {"symlink loop", encoded(path("loop-a.png")), Outcome::LoadError, {}},
        {"unreadable", encoded(unreadable), Outcome::LoadError, {}},
        {"text, not a picture", encoded(write("notes.png", "These are words.")), Outcome::LoadError, {}},
        {"JPEG cut in half", encoded(write("half.jpg", jpeg.left(jpeg.size() / 2))), Outcome::LoadError, {}},
        {"GIF cut in half", encoded(write("half.gif", animated.left(60))), Outcome::LoadError, {}},
        {"PNG cut in half", encoded(write("half.png", png.left(png.size() / 2))), Outcome::LoadError, {}},
        {"PNG without its end", encoded(write("endless.png", png.left(png.size() - 12))), Outcome::LoadError, {}},
        {"4 by 4 pixels", encoded(write("tiny.png", testing::png(4, 4))), Outcome::LoadError, {}},
        {"1 by 400 pixels", encoded(write("thin.png", testing::png(1, 400))), Outcome::LoadError, {}},
        {"MNG that loops for ever", encoded(write("loop.mng", testing::mngEndlessLoop())), Outcome::LoadError, {}},
        {"MNG hiding 30000 by 30000",
         encoded(write("hidden.mng", testing::mngHidingAHugePicture())),
         Outcome::LoadError,
         {}},
        {"https URL", "https://example.org/picture.png", Outcome::LoadError, {}},
        {"relative URI", "relative.png", Outcome::LoadError, {}},
        {"file URL of another host",
         "file://example.org" + path("a.png").toPercentEncoding("/"),
         Outcome::LoadError,
         {}},
        {"plain text", {}, Outcome::LoadError, {}},

        {"PNG bomb 30000 by 30000",
         encoded(write("bomb.png", testing::pngClaiming(30000, 30000))),
         Outcome::TooLarge,
         {}},
        {"JPEG bomb 30000 by 30000",
         encoded(write("bomb.jpg", testing::withJpegSize(jpeg, 30000, 30000))),
         Outcome::TooLarge,
         {}},
        {"GIF bomb 30000 by 30000",
         encoded(write("bomb.gif", testing::gifClaiming(30000, 30000))),
         Outcome::TooLarge,
         {}},
        {"BMP bomb 30000 by 30000",
         encoded(write("bomb.bmp", testing::withBmpSize(saved("bmp"), 30000, 30000))),
         Outcome::LoadError,
         {}},  // its reader refuses the header
        {"BMP bomb 10000 by 10000",
         encoded(write("bomb10k.bmp", testing::withBmpSize(saved("bmp"), 10000, 10000))),
         Outcome::TooLarge,
         {}},
        {"WebP bomb 16000 by 16000",
         encoded(write("bomb.webp", testing::withWebpSize(saved("webp"), 16000, 16000))),
         Outcome::TooLarge,
         {}},
        {"valid 8200 by 8200 PNG", encoded(write("8200.png", testing::png(8200, 8200))), Outcome::TooLarge, {}},
        {"too wide for the screen, decoded",
         encoded(write("wide.png", testing::png(2000, 300))),
         Outcome::TooLarge,
         {}},
        {"cells beyond the tile limit", encoded(write("cells.png", testing::png(10925, 100))), Outcome::TooLarge, {}},
    };

    std::string table = "\n| dropped | outcome | time (ms) | longest hold (ms) |\n|---|---|---|---|\n";
    qint64 longestHoldMs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state captured just below belongs to this case's own start, so the load-error checks
        // compare against it and not against an earlier case.
        form.PickBuiltInPicture();
        form.Command1_Click();
        QApplication::processEvents();
        const PicturePtr picture = form.PictureClip1().picture();
        const PicturePtr tile = form.Picture1(0).Picture();
        const QRect geometry = window->geometry();
        messages.clear();
        // Waits until the next decoder waits in its sandbox, so its start is counted in neither
        // the case's time nor its longest hold.
        EXPECT_TRUE(QTest::qWaitFor(decoderWaits, kPatienceMs));

        // Resets the hold measurement so each row reports only its own drop.
        longestGapMs = 0;
        sinceBeat.start();
        QElapsedTimer clock;
        clock.start();
        // An empty URI list sends the text "some words" instead, which is the "plain text" case.
        drop(c.uriList, c.uriList.isEmpty() ? QStringLiteral("some words") : QString());
        const qint64 elapsedMs = clock.elapsed();

        Outcome seen = Outcome::Board;
        // Exactly one box with exactly the expected text is required; two boxes, or one with other
        // text, fall to the last branch and fail there.
        if (messages == std::vector<std::string>{kLoadError})
            seen = Outcome::LoadError;
        else if (messages == std::vector<std::string>{kTooLarge})
            seen = Outcome::TooLarge;
        else
            EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(nameOf(seen), std::string(nameOf(c.expected)));
        switch (c.expected) {
            case Outcome::Board:
                ASSERT_TRUE(form.PictureClip1().picture());
                EXPECT_EQ(form.PictureClip1().picture()->widthPixels(), c.board.width());
                EXPECT_EQ(form.PictureClip1().picture()->heightPixels(), c.board.height());
                // The tile at index 24 has a fifth of the picture's width, by integer division: 60
                // gives 12, and the 5 by 5 picture gives 1.
                EXPECT_EQ(form.Picture1(24).Picture()->widthPixels(), c.board.width() / 5);
                break;
            case Outcome::LoadError:
                // "Never half changed": the same picture object, the same first tile and the same
                // window geometry as before the drop.
                EXPECT_EQ(form.PictureClip1().picture(), picture);
                EXPECT_EQ(form.Picture1(0).Picture(), tile);
                EXPECT_EQ(window->geometry(), geometry);
                break;
            case Outcome::TooLarge:
                // Both the clip and Picture3 must hold one of the built-in pictures, and the first
                // tile the fixed width of 72.
                EXPECT_TRUE(builtIn(form.PictureClip1().picture()));
                EXPECT_TRUE(builtIn(form.Picture3().Picture()));
                EXPECT_EQ(form.Picture1(0).Picture()->widthPixels(), 72);
                break;
        }
        // The table's closing line reports the largest hold over all cases.
        longestHoldMs = std::max(longestHoldMs, longestGapMs);
        table += std::string("| ") + c.name + " | " + nameOf(seen) + " | " + std::to_string(elapsedMs) + " | " +
                 std::to_string(longestGapMs) + " |\n";
    }
    // Restored so later tests do not run inside the temporary directory, which is removed with the
    // fixture.
    QDir::setCurrent(workingDirectory);
    ::unlink(path("caf\xe9-\xff.png").constData());  // a name QDir cannot remove
    table += "\nLongest time the event loop was held: " + std::to_string(longestHoldMs) + " ms\n";
    // Printed even when some case failed, so the table shows which outcome each case reached.
    std::fputs(table.c_str(), stdout);
}

}  // namespace
}  // namespace quillorn
