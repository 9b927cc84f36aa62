// The window on screen follows the model: widgets at the model's pixel places,
// input reaching the right procedures, and the pictures where the board says.
#include "MirrorFixture.h"

namespace quillorn {
namespace {

// Checks fixed pixel values for the start screen: window size and position, the title picture,
// RESET and two edge buttons. It also checks that Label2 is hidden, Label1 is shown, and RESET
// holds the focus before any input.
TEST_F(MirrorTest, TheStartScreenStandsAtItsStoredPixelPlacesWithTheTilesUnderTheTitle) {
    EXPECT_EQ(window.size(), QSize(469, 268));
    EXPECT_EQ(window.pos(), QPoint(277, 250));
    EXPECT_EQ(widget(form.Picture4()).geometry(), QRect(40, 32, 281, 174));
    EXPECT_EQ(widget(form.Command(1)).geometry(), QRect(360, 24, 89, 33));
    EXPECT_EQ(widget(form.Command(2)).geometry(), QRect(40, 16, 25, 17));
    EXPECT_EQ(widget(form.Command(19)).geometry(), QRect(320, 96, 25, 25));
    EXPECT_FALSE(widget(form.Label2()).isVisible());
    EXPECT_TRUE(widget(form.Label1()).isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &widget(form.Command(1)));

    // Where tile 12 lies, the title picture shows (inside its 2-pixel border).
    const QImage shot = screen();
    const QImage title = imageOf(form.Picture4().Picture());
    const QPoint tile12 = modelRect(form.Picture1(12)).center();
    // tile12 is in window coordinates. Subtracting the title widget's top-left (40, 32, as checked
    // above) and the border gives the same spot in the title image's own coordinates, so both
    // pixels should match.
    const QPoint inTitle = tile12 - QPoint(40 + 2, 32 + 2);
    EXPECT_EQ(shot.pixel(tile12), title.pixel(inTitle));
    // A point near the window's top-left corner is expected to be pure black.
    EXPECT_EQ(shot.pixel(3, 3), qRgb(0, 0, 0));
}

// One click on edge button 4 counts as exactly one move. Each typed S flips SoundOn between -1 and
// 0 whatever its case: 0 goes to -1, then 0, then -1 again.
TEST_F(MirrorTest, ClicksAndKeysReachTheirProcedures) {
    QTest::mouseClick(&widget(form.Command(4)), Qt::LeftButton);
    EXPECT_EQ(form.Moves, 1);

    // The keys go to Command22 with the focus on it, so they are handled even when RESET does not
    // have the focus.
    widget(form.Command(22)).setFocus();
    QTest::keyClick(&widget(form.Command(22)), 'S');
    EXPECT_EQ(form.SoundOn, -1);
    QTest::keyClick(&widget(form.Command(22)), 's');
    EXPECT_EQ(form.SoundOn, 0);
    QTest::keyClick(&widget(form.Command(22)), 's');
    EXPECT_EQ(form.SoundOn, -1);
}

// After RESET the window takes the board's fixed geometry and every tile widget sits on its model
// rectangle. The loop also checks that each tile touches its right and lower neighbours exactly.
TEST_F(MirrorTest, ResetLaysTheBoardOutWhereTheModelPutsItAndTheTilesShowTheirCells) {
    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    ASSERT_FALSE(form.Picture4().Visible());
    EXPECT_EQ(window.geometry(), QRect(197, 175, 630, 418));
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(widget(form.Picture1(cell)).geometry(), modelRect(form.Picture1(cell)));
        const QRect here = widget(form.Picture1(cell)).geometry();
        // cell % 5 < 4 skips the last column, which has no right neighbour: cell 3 is compared
        // with cell 4, and cell 4 with nothing.
        if (cell % 5 < 4) {  // neighbours touch: no gap, no overlap
            EXPECT_EQ(here.right() + 1, widget(form.Picture1(cell + 1)).geometry().left());
        }
        // Rows hold five cells, so cells 20 to 24 form the bottom row; cell 7, for example, is
        // compared with cell 12.
        if (cell < 20) {
            EXPECT_EQ(here.bottom() + 1, widget(form.Picture1(cell + 5)).geometry().top());
        }
    }
    const QImage shot = screen();
    // The first, a middle and the last cell are sampled: a freshly reset board shows each cell's
    // own piece of the picture in its own place.
    for (int cell : {0, 6, 24}) {
        const QRect place = widget(form.Picture1(cell)).geometry();
        EXPECT_TRUE(samePixels(shot.copy(place), cellOfPicture(cell))) << cell;
    }

    // Edge button 4 shifts column 2 up by one. Tile 2 now shows cell 7 from below it, and bottom
    // tile 22 shows cell 2, wrapped round from the top. Once a move is made, Label2 is shown.
    QTest::mouseClick(&widget(form.Command(4)), Qt::LeftButton);  // column 2 up
    const QImage after = screen();
    EXPECT_TRUE(samePixels(after.copy(widget(form.Picture1(2)).geometry()), cellOfPicture(7)));
    EXPECT_TRUE(samePixels(after.copy(widget(form.Picture1(22)).geometry()), cellOfPicture(2)));
    EXPECT_TRUE(widget(form.Label2()).isVisible());
}

// With the next random number primed at 0.9, a right press puts Picture6's picture into the clip.
// Tile 0 keeps the same picture object, so the tiles are not rebuilt.
TEST_F(MirrorTest, ARightPressOnResetDrawsWithoutRebuilding) {
    QTest::mouseClick(&widget(form.Command(1)), Qt::LeftButton);
    const PicturePtr tile0 = form.Picture1(0).Picture();
    random.numbers = {0.9f};
    QTest::mouseClick(&widget(form.Command(1)), Qt::RightButton);
    EXPECT_EQ(form.PictureClip1().picture(), form.Picture6().Picture());
    EXPECT_EQ(form.Picture1(0).Picture(), tile0);
}

// RESET has the focus at start. Worked from the keyboard it only clicks: the board is
// rebuilt from the picture drawn at start-up, and no new picture is drawn.
class ResetKeyTest : public MirrorTest, public ::testing::WithParamInterface<Qt::Key> {};

// Moves falling to 0 and the title being hidden show that a rebuild happened. The draw count stays
// at 1 and the clip keeps the start-up picture, so the key drew nothing new, even with a random
// number primed.
TEST_P(ResetKeyTest, RebuildsWithoutDrawing) {
    QWidget& reset = widget(form.Command(1));
    const PicturePtr startUpPicture = form.PictureClip1().picture();
    random.numbers = {0.9f};
    form.Moves = 5;
    ASSERT_EQ(QApplication::focusWidget(), &reset);
    QTest::keyClick(&reset, GetParam());
    EXPECT_EQ(form.Moves, 0);
    EXPECT_FALSE(form.Picture4().Visible());
    EXPECT_EQ(random.draws, 1);
    EXPECT_EQ(form.PictureClip1().picture(), startUpPicture);
    // The window stays mapped through the rebuild, so RESET keeps the focus for the next key.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &reset);
    // Moves is set to a non-zero value again, so the second key press shows a second rebuild by
    // bringing it back to 0.
    form.Moves = 3;
    QTest::keyClick(&reset, GetParam());
    EXPECT_EQ(form.Moves, 0);
    EXPECT_EQ(random.draws, 1);
}

// Gives each instance a readable name. Any key other than Space or Return is named Enter, which
// fits only because the value list holds exactly these three keys.
INSTANTIATE_TEST_SUITE_P(SpaceAndEnter, ResetKeyTest, ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& key) {
                             if (key.param == Qt::Key_Space) return "Space";
                             return key.param == Qt::Key_Return ? "Return" : "Enter";
                         });

// Tiles take a fifth of each side of the dropped picture: 200x100 gives 40x20 tiles, and 150x150
// gives 30x30.
TEST_F(DropTest, AFileDroppedOnTheTitleOrATileBecomesThePuzzlePicture) {
    drop(widget(form.Picture4()), writePicture("first.png", 200, 100));
    EXPECT_EQ(form.PictureClip1().picture()->widthPixels(), 200);
    EXPECT_FALSE(form.Picture4().Visible());
    EXPECT_EQ(widget(form.Picture1(0)).size(), QSize(40, 20));

    drop(widget(form.Picture1(13)), writePicture("second.png", 150, 150));
    EXPECT_EQ(form.PictureClip1().picture()->widthPixels(), 150);
    EXPECT_EQ(widget(form.Picture1(0)).size(), QSize(30, 30));
}

// The modal handler records the window's geometry at the moment the message box opens: it is
// already as wide as the refused board and reaches past the screen's left edge. Only after the box
// closes does the window return to the fixed board geometry.
TEST_F(DropTest, WhenTheTooLargeMessageOpensTheWindowAlreadyShowsTheRefusedBoard) {
    QRect seen;
    QString text;
    onNextModal([&](QWidget* modal) {
        seen = window.geometry();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        closeMessageBox(modal);
    });
    drop(widget(form.Picture4()), writePicture("wide.png", 1000, 200));
    EXPECT_TRUE(eventually([&] { return text == "Image is too large to use."; })) << text.toStdString();
    EXPECT_EQ(seen.width(), 1000 * 7 / 5 + 126);  // 7W + 1885 twips, frameless here
    EXPECT_LT(seen.left(), 0);
    EXPECT_TRUE(eventually([&] { return window.geometry() == QRect(197, 175, 630, 418); }));
}

// mouseClick returns only after the handler has closed the modal Help window. Inside it, the
// handler checks that a button in the dialog has the focus, checks the size and two colour
// samples, then shows that Escape leaves the window open and Space on the focused button closes
// it.
TEST_F(MirrorTest, HelpOpensModallyWithOkFocusedEscapeLeavesItOpenAndSpaceClosesIt) {
    bool escapeKeptItOpen = false, okFocused = false, skyAndYellow = false;
    onNextModal([&](QWidget* modal) {
        okFocused = QApplication::focusWidget() && QApplication::focusWidget()->window() == modal &&
                    qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr;
        EXPECT_EQ(modal->size(), QSize(390, 296));
        const QImage shot = modal->grab().toImage();
        // Sky at the top right, yellow lettering somewhere in the heading's band.
        const QColor sky = shot.pixelColor(380, 5);
        bool yellow = false;
        // Scans the heading band, x 8 to 199 and y 2 to 21, for a pixel with red and green above
        // 200 and blue below 80; both loops stop at the first hit.
        for (int x = 8; x < 200 && !yellow; ++x)
            for (int y = 2; y < 22 && !yellow; ++y) {
                const QColor c = shot.pixelColor(x, y);
                yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
            }
        // The sky sample at the top right passes when blue exceeds green and red stays under 120.
        skyAndYellow = yellow && sky.blue() > sky.green() && sky.red() < 120;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        escapeKeptItOpen = QApplication::activeModalWidget() == modal;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    QTest::mouseClick(&widget(form.Command(26)), Qt::LeftButton);
    EXPECT_TRUE(okFocused);
    EXPECT_TRUE(escapeKeptItOpen);
    EXPECT_TRUE(skyAndYellow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace quillorn
