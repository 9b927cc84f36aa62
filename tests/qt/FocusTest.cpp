// Tab visits every shown control that can take the focus, the picture boxes too, in
// the stored order; a picture box does nothing with Space or Enter, and typed keys
// still reach the window's key procedure first.
#include "MirrorFixture.h"

namespace quillorn {
namespace {

std::string nameOf(const Control& control) {
    return control.index() < 0 ? control.name() : control.name() + "(" + std::to_string(control.index()) + ")";
}

class FocusTest : public MirrorTest {
protected:
    std::string focused() const {
        for (const auto& control : form.controls())
            if (window.widgetOf(*control) == QApplication::focusWidget()) return nameOf(*control);
        return "nothing";
    }
    void press(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }
};

TEST_F(FocusTest, TabFollowsTheStoredOrderThroughEveryShownButtonAndPictureBox) {
    // The start screen: tiles 1 to 25, the edge buttons 26 to 46 (Command2 26, then 28 on),
    // the side buttons, the title picture 52 and HELP 55; hidden boxes and labels take no focus.
    std::vector<std::string> expected{"Command1"};
    for (int tile = 0; tile < 25; ++tile) expected.push_back("Picture1(" + std::to_string(tile) + ")");
    for (int button = 2; button <= 24; ++button) expected.push_back("Command" + std::to_string(button));
    expected.insert(expected.end(), {"Command25", "Picture4", "Command26", "Command1"});

    std::vector<std::string> seen{focused()};
    for (std::size_t step = 1; step < expected.size(); ++step) {
        press(Qt::Key_Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(FocusTest, SpaceAndEnterOnAPictureBoxDoNothingWhileTypedKeysStillReachTheWindow) {
    // Tab back from RESET: HELP, then the title picture, whose click would build a board.
    press(Qt::Key_Backtab);
    press(Qt::Key_Backtab);
    ASSERT_EQ(focused(), "Picture4");
    for (const int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) press(key);
    EXPECT_TRUE(form.Picture4().Visible());
    EXPECT_EQ(focused(), "Picture4");

    press(Qt::Key_S);
    EXPECT_EQ(form.SoundOn, 0);
}

}  // namespace
}  // namespace quillorn
