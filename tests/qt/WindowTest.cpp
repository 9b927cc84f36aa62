// The game's window as a desktop program: one geometry change per layout, laid out
// on the screen it stands on, seamless tiles at any scale, boxes that belong to it,
// and no exception that reaches Qt.
#include <gtest/gtest-spi.h>

#include <QClipboard>
#include <QScreen>
#include <stdexcept>

#include "MirrorFixture.h"
#include "qt/GameApplication.h"

namespace quillorn {
namespace {

// What the window system is asked to do to one window, in order: M(ove), R(esize),
// P(aint), H(ide).
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QWidget& window) { window.installEventFilter(this); }
    std::string log;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move: log += 'M'; break;
        case QEvent::Resize: log += 'R'; break;
        case QEvent::Paint: log += 'P'; break;
        case QEvent::Hide: log += 'H'; break;
        default: break;
        }
        return false;
    }
};

TEST_F(MirrorTest, ARebuildMovesAndResizesTheWindowOnceThenPaintsItOnce) {
    WindowEvents seen(window);
    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return seen.log.find('P', seen.log.find('R')) != std::string::npos; })) << seen.log;
    QApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(197, 175, 630, 418));
    // Paints before the change are the pressed button's; after it, one frame of the new layout.
    const std::string change = seen.log.substr(seen.log.find_first_of("MR"));
    EXPECT_EQ(change, "MRP") << seen.log;
}

TEST_F(MirrorTest, ABoxOpensOverTheGameWindowEvenWhenAnotherWindowWasActive) {
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == &other; }));

    QWidget* parent = nullptr;
    QRect box, game;
    Qt::WindowModality modality = Qt::NonModal;
    onNextModal([&](QWidget* modal) {
        parent = modal->parentWidget();
        box = modal->frameGeometry();
        game = window.frameGeometry();
        modality = modal->windowModality();
        closeMessageBox(modal);
    });
    // A Squire shuffle that draws no shifts, then five shifts of one column: a win.
    QTest::mouseClick(&widget(form.Command(22)), Qt::LeftButton);
    for (int shift = 0; shift < 5; ++shift) QTest::mouseClick(&widget(form.Command(4)), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return parent != nullptr; }));
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_LE((box.center() - game.center()).manhattanLength(), 2);
}

// Boxes that share a title are told apart by their text, which Ctrl+C copies whole.
TEST_F(MirrorTest, CtrlCInABoxCopiesItsTitleTextAndButton) {
    QString copied;
    onNextModal([&](QWidget* modal) {
        QWidget* focus = modal->focusWidget();
        QTest::keyClick(focus ? focus : modal, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        closeMessageBox(modal);
    });
    platform.MsgBox("Image is too large to use.", MessageIcon::Stop, "Sorry!");
    const QString rule = QStringLiteral("---------------------------\n");
    EXPECT_EQ(copied, rule + "Sorry!\n" + rule + "Image is too large to use.\n" + rule + "OK\n" + rule);
}

TEST_F(MirrorTest, TheHelpWindowBelongsToTheGameWindowAndOpensCentredOnItsScreen) {
    QWidget* parent = nullptr;
    QRect help;
    onNextModal([&](QWidget* modal) {
        parent = modal->parentWidget();
        help = modal->frameGeometry();
        modal->close();
    });
    QTest::mouseClick(&widget(form.Command(26)), Qt::LeftButton);
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(help.center(), window.screen()->geometry().center());
}

// A box or window that no check awaits is closed at once and fails the test, naming
// it, instead of waiting for a user until the test's timeout.
TEST_F(MirrorTest, AnUnexpectedModalWindowIsClosedAtOnceAndFailsTheTestNamingIt) {
    EXPECT_NONFATAL_FAILURE(platform.MsgBox("Nobody expects this box.", MessageIcon::Stop, "Sorry!"),
                            "QMessageBox \"Sorry!\": Nobody expects this box.");
    EXPECT_NONFATAL_FAILURE(QTest::mouseClick(&widget(form.Command(26)), Qt::LeftButton),
                            "a modal window opened that the test did not expect");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Thrown from a procedure, or from any event handler at all: a "Sorry!" box, and the game goes on.
TEST_F(MirrorTest, AStandardExceptionFromAProcedureOrAnEventHandlerShowsSorry) {
    form.Command(24).onClick = [] { throw std::out_of_range("no such cell"); };
    QString title, text;
    onNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        closeMessageBox(modal);
    });
    QTest::mouseClick(&widget(form.Command(24)), Qt::LeftButton);
    EXPECT_EQ(title, "Sorry!");
    EXPECT_TRUE(text.contains("no such cell")) << text.toStdString();

    class Throwing : public QObject {
    protected:
        bool event(QEvent* event) override {
            if (event->type() == QEvent::User) throw std::logic_error("handler");
            return QObject::event(event);
        }
    } throwing;
    title.clear();
    onNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        closeMessageBox(modal);
    });
    QEvent custom(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&throwing, &custom));
    EXPECT_TRUE(eventually([&] { return title == "Sorry!"; })) << title.toStdString();

    QTest::mouseClick(&widget(form.Command(4)), Qt::LeftButton);
    EXPECT_EQ(form.Moves, 1);
}

// Runs on the offscreen platform with a second screen beside the first, away from the origin.
class TwoScreenTest : public DropTest {
protected:
    void SetUp() override {
        if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs a second screen";
    }
};

TEST_F(TwoScreenTest, TheWindowIsLaidOutAndCentredOnTheScreenItStandsOn) {
    QScreen* beside = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().x() > 0) beside = screen;
    ASSERT_NE(beside, nullptr);
    const QRect area = beside->geometry();
    window.move(area.topLeft() + QPoint(40, 40));
    ASSERT_TRUE(eventually([&] { return window.screen() == beside; }));

    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    EXPECT_EQ(window.screen(), beside);
    EXPECT_EQ(window.geometry(), QRect(area.topLeft() + QPoint(197, 175), QSize(630, 418)));

    // Narrow enough for the first screen, too wide for this one: refused here.
    QString text;
    onNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        closeMessageBox(modal);
    });
    const int fitsOnlyTheFirst = (area.width() - 126) * 5 / 7 + 20;
    drop(widget(form.Picture1(0)), writePicture("wide.png", fitsOnlyTheFirst, 100));
    EXPECT_TRUE(eventually([&] { return text == "Image is too large to use."; })) << text.toStdString();
    EXPECT_EQ(window.geometry(), QRect(area.topLeft() + QPoint(197, 175), QSize(630, 418)));
}

// Runs under several QT_SCALE_FACTOR values: whole-pixel tiles in logical units
// fall on fractional device pixels, and no background may show between them.
TEST_F(DropTest, TilesTouchWithoutASeamAtTheScreensScale) {
    QImage picture(5 * 37, 5 * 23, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(200, 30 + x % 37, 40 + y % 23));
    const QString path = dir.filePath("cells.png");
    ASSERT_TRUE(picture.save(path));
    drop(widget(form.Picture4()), path);
    ASSERT_FALSE(form.Picture4().Visible());
    QApplication::processEvents();

    const QPixmap shot = window.grab();
    const QImage pixels = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = shot.devicePixelRatio();
    const QRect board = widget(form.Picture1(0)).geometry().united(widget(form.Picture1(24)).geometry());
    const QRect device(QPoint(qCeil(board.left() * scale), qCeil(board.top() * scale)),
                       QPoint(qFloor((board.right() + 1) * scale) - 1, qFloor((board.bottom() + 1) * scale) - 1));
    int seams = 0;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (qGreen(pixels.pixel(x, y)) > 100) ++seams;  // the picture's green stays under 70
    EXPECT_EQ(seams, 0) << "at scale " << scale;
}

}  // namespace
}  // namespace quillorn
