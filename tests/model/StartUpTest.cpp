// Start-up: the window as its description gives it, the state after loading,
// and the built-in picture draw.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

using StartUpTest = ModelFixture;

// The fixture has already run Form_Load. It made one draw and set the flags, but left every cell
// at 0 and every tile box empty.
TEST_F(StartUpTest, LoadSetsTheFlagsAndDrawsABuiltInPictureButBuildsNoBoard) {
    EXPECT_EQ(form.SoundOn, -1);
    EXPECT_EQ(form.InPlay, 0);
    EXPECT_EQ(form.Shuffling, 0);
    EXPECT_EQ(form.Moves, 0);
    EXPECT_EQ(cells(), std::vector<int>(25, 0));
    EXPECT_EQ(random.draws, 1);
    EXPECT_EQ(form.PictureClip1().picture(), form.Picture5().Picture());
    EXPECT_FALSE(form.Label2().Visible());
    EXPECT_TRUE(form.Picture4().Visible());
    EXPECT_TRUE(form.Label1().Visible());
    for (int cell = 0; cell < 25; ++cell) EXPECT_EQ(form.Picture1(cell).Picture(), nullptr);
}

// 0.49999997 is the largest float below one half, so the cases pin the boundary from both sides.
TEST_F(StartUpTest, TheDrawTakesTowerBelowOneHalfAndCastleFromOneHalf) {
    struct Case {
        float r;
        const char* picture;
    };
    const Case cases[] = {{0.0f, "tower"}, {0.49999997f, "tower"}, {0.5f, "castle"}, {0.99999994f, "castle"}};
    for (const Case& c : cases) {
        random.numbers = {c.r};
        form.PickBuiltInPicture();
        EXPECT_EQ(tagOf(form.PictureClip1().picture()), c.picture) << c.r;
    }
}

// Stored places in twips for each named control. Picture1(7) is checked on its own because tile
// boxes are indexed and not looked up by name.
TEST_F(StartUpTest, ControlsStandAtTheirStoredPlacesInCreationOrder) {
    struct Place {
        const char* name;
        float left, top, width, height;
        bool visible;
    };
    const Place places[] = {
        {"Picture6", 1680, 4920, 1215, 855, false}, {"Picture5", 360, 4920, 1215, 855, false},
        {"Command26", 5400, 3360, 1335, 495, true}, {"Picture4", 600, 480, 4215, 2610, true},
        {"Picture3", 1080, 4080, 1095, 855, false}, {"Command25", 5400, 2160, 1335, 495, true},
        {"Command24", 5400, 2760, 1335, 495, true}, {"Command23", 5400, 1560, 1335, 495, true},
        {"Command22", 5400, 960, 1335, 495, true},  {"Command21", 4800, 2760, 375, 255, true},
        {"Command19", 4800, 1440, 375, 375, true},  {"Command14", 240, 1440, 375, 375, true},
        {"Command11", 4320, 3120, 375, 255, true},  {"Command5", 3600, 240, 375, 255, true},
        {"Picture2", 6120, 3960, 375, 375, false},  {"Command2", 600, 240, 375, 255, true},
        {"Command1", 5400, 360, 1335, 495, true},   {"Label2", 120, 0, 2295, 255, false},
        {"Label1", 480, 3600, 4335, 255, true},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const Control& control = form.control(place.name);
        EXPECT_EQ(control.Left(), Twips(place.left));
        EXPECT_EQ(control.Top(), Twips(place.top));
        EXPECT_EQ(control.Width(), Twips(place.width));
        EXPECT_EQ(control.Height(), Twips(place.height));
        EXPECT_EQ(control.Visible(), place.visible);
    }
    EXPECT_EQ(form.Picture1(7).Left(), 1320_tw);
    EXPECT_EQ(form.Picture1(7).Top(), 840_tw);

    // Creation order: Picture6 first, Picture4 and Picture3 at positions 3 and 4, and Label1 last.
    std::vector<std::string> order;
    for (const auto& control : form.controls()) order.push_back(control->name());
    EXPECT_EQ(order.front(), "Picture6");
    EXPECT_EQ(order[3], "Picture4");
    EXPECT_EQ(order[4], "Picture3");
    EXPECT_EQ(order.back(), "Label1");
    EXPECT_EQ(form.control("Command1").tabIndex, 0);
    EXPECT_EQ(form.Picture1(0).tabIndex, 1);
    EXPECT_EQ(form.control("Command21").tabIndex, 46);
    EXPECT_EQ(form.control("Command1").toolTipText, "Selects a random puzzle.  This version contains 2.");
    EXPECT_EQ(form.control("Command22").toolTipText, "Easy");
    EXPECT_EQ(form.control("Command23").toolTipText, "Difficult");
    EXPECT_EQ(form.Picture3().toolTipText, "Click me to continue!!");
    EXPECT_EQ(form.caption, "Quillorn V1.0 - Courtesy of quillorn.example.org");
}

// The stored tab indexes number the 58 controls 0 to 57, each once, in this order.
TEST_F(StartUpTest, TabIndexesAreTheStoredOnes) {
    // 1 + 25 + 1 + 1 + 23 + 7 = 58 controls, in the tab order they must have.
    std::vector<const Control*> tabOrder{&form.Command(1)};
    for (int index = 0; index < 25; ++index) tabOrder.push_back(&form.Picture1(index));
    tabOrder.push_back(&form.Command(2));
    tabOrder.push_back(&form.Picture2());
    for (int number = 3; number <= 25; ++number) tabOrder.push_back(&form.Command(number));
    for (const char* name : {"Picture3", "Picture4", "Label1", "Label2", "Command26", "Picture5", "Picture6"})
        tabOrder.push_back(&form.control(name));

    // Equal sizes mean no control was left out of the expected order.
    ASSERT_EQ(tabOrder.size(), form.controls().size());
    for (std::size_t tab = 0; tab < tabOrder.size(); ++tab) {
        const Control& control = *tabOrder[tab];
        EXPECT_EQ(control.tabIndex, static_cast<int>(tab)) << control.name() << " " << control.index();
    }
}

// Before any board exists, edge buttons still sound and count, with the label hidden and the cells
// still zero. The first rebuild shows the label and resets the hidden count of 2 to 0.
TEST_F(StartUpTest, EdgeButtonsWorkOnTheEmptyBoardAndTheFirstRebuildClearsTheHiddenCount) {
    click(2);
    click(13);
    EXPECT_EQ(platform.waveNames(), (std::vector<std::string>{"intro", "up", "left"}));
    EXPECT_EQ(form.Moves, 2);
    EXPECT_FALSE(form.Label2().Visible());
    EXPECT_EQ(cells(), std::vector<int>(25, 0));
    form.Command1_Click();
    EXPECT_TRUE(form.Label2().Visible());
    EXPECT_EQ(form.Label2().Caption(), "Movements: 0");
}

}  // namespace
}  // namespace quillorn::testing
