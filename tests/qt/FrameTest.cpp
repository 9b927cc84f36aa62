// The window system's side of a window: its size is fixed at every moment, also while
// a rebuild changes it, and with a frame around it the outer frame stands where the
// model puts it.
#include <QScreen>
#include <QWindow>

#include "MirrorFixture.h"
#include "qt/WindowFrame.h"

namespace quillorn {
namespace {

// Every size-limit change that reaches the window system: was the window resizable then?
class SizeLimits : public QObject {
public:
    explicit SizeLimits(QWindow& window) : window_(window) {
        for (auto signal : {&QWindow::minimumWidthChanged, &QWindow::minimumHeightChanged,
                            &QWindow::maximumWidthChanged, &QWindow::maximumHeightChanged})
            connect(&window, signal, this, [this] { record(); });
    }
    int changes = 0;
    std::vector<std::string> resizable;

private:
    void record() {
        ++changes;
        const QSize min = window_.minimumSize(), max = window_.maximumSize();
        if (min.width() < max.width() || min.height() < max.height())
            resizable.push_back(QStringLiteral("min %1x%2 max %3x%4")
                                    .arg(min.width()).arg(min.height()).arg(max.width()).arg(max.height())
                                    .toStdString());
    }
    QWindow& window_;
};

TEST_F(DropTest, TheWindowSystemNeverSeesAResizableWindow) {
    SizeLimits limits(*window.windowHandle());
    auto expectFixed = [&](const char* step) {
        QApplication::processEvents();
        EXPECT_EQ(window.windowHandle()->minimumSize(), window.size()) << step;
        EXPECT_EQ(window.windowHandle()->maximumSize(), window.size()) << step;
    };
    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    expectFixed("a board larger than the start screen");
    drop(widget(form.Picture1(0)), writePicture("small.png", 100, 60));
    expectFixed("a smaller board");
    drop(widget(form.Picture1(0)), writePicture("tall.png", 60, 400));
    expectFixed("narrower and taller");
    onNextModal(closeMessageBox);
    drop(widget(form.Picture1(0)), writePicture("wide.png", 1000, 100));
    EXPECT_TRUE(eventually([&] { return window.size() == QSize(630, 418); }));  // a built-in board in its place
    expectFixed("after a picture too wide for the screen");
    EXPECT_GT(limits.changes, 0);
    EXPECT_TRUE(limits.resizable.empty()) << limits.resizable.front();
}

// Under a window system that draws frames: the frames, not the client areas, are centred
// and take the model's outer size.
class FramedWindowTest : public MirrorTest {
protected:
    void SetUp() override {
        if (frameMarginsOf(window).isNull()) GTEST_SKIP() << "needs a window system that draws frames";
    }
    QRect screenArea() const { return window.screen()->geometry(); }
};

TEST_F(FramedWindowTest, TheStartAndHelpWindowsAreCentredAndTheBoardTakesTheOuterSize) {
    EXPECT_LE((window.frameGeometry().center() - screenArea().center()).manhattanLength(), 1);

    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), QRect(197, 175, 630, 418));

    QRect help;
    onNextModal([&](QWidget* modal) {
        help = modal->frameGeometry();
        modal->close();
    });
    QTest::mouseClick(&widget(form.Command(26)), Qt::LeftButton);
    EXPECT_LE((help.center() - screenArea().center()).manhattanLength(), 1);
}

}  // namespace
}  // namespace quillorn
