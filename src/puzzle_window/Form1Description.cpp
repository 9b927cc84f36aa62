// The puzzle window as it is created: its frame, and its controls with their
// stored places, pictures, tooltips and looks, in creation (stacking) order.
#include <string>

#include "puzzle_window/Form1.h"

namespace quillorn {
namespace {

// The tooltip shared by the title picture and every tile.
const std::string kVisitUs = std::string("Visit us at ") + Form1::kMakerAddress + " for more fun!";
const Font kLabelFont{"MS Sans Serif", 9.75f, true, false};

// One button of the column right of the board. All of them get left 5400, width 1335 and height
// 495 from the sideButton lambda, so only these fields vary.
struct SideButton {
    int number;
    Twips top;
    StoredPicture word;
    const char* toolTip;
    int tabIndex;
};

// Edge buttons at their design places: they frame the title picture until the first board.
struct DesignPlace {
    Twips left, top, width, height;
};

// k is the position within a run of five. For example, 14 gives k = 12 % 5 = 2, so the button is
// Left at left 240, top 1440 and height 375. 7 gives k = 0, so it is Down at left 600, top 3120.
DesignPlace edgeButtonDesignPlace(int number) {
    static constexpr float kColumnLefts[] = {600, 1560, 2520, 3600, 4320};
    static constexpr float kRowTops[] = {480, 960, 1440, 2160, 2760};
    const auto& button = edgeButton(number);
    const int k = (number - kFirstEdgeCommand) % 5;
    // Only the middle-row Left and Right buttons are the taller 375.
    const Twips tall = (number == 14 || number == 19) ? 375_tw : 255_tw;
    switch (button.direction) {
    case ShiftDirection::Up: return {Twips(kColumnLefts[k]), 240_tw, 375_tw, 255_tw};
    case ShiftDirection::Down: return {Twips(kColumnLefts[k]), 3120_tw, 375_tw, 255_tw};
    case ShiftDirection::Left: return {240_tw, Twips(kRowTops[k]), 375_tw, tall};
    case ShiftDirection::Right: break;
    }
    // Right buttons fall out of the switch to this place in the right-hand column.
    return {4800_tw, Twips(kRowTops[k]), 375_tw, tall};
}

// The default look: a sunken border on the button face colour. Tiles and the overlay replace the
// border afterwards.
Look pictureBoxLook(BorderStyle border = BorderStyle::Sunken3D) {
    Look look;
    look.border = border;
    look.background.system = SystemColor::ButtonFace;
    return look;
}

// Labels are borderless and transparent, and share one font; only colour and alignment vary.
Look labelLook(Rgb color, TextAlignment alignment) {
    Look look;
    look.border = BorderStyle::None;
    look.foreground.rgb = color;
    look.font = kLabelFont;
    look.alignment = alignment;
    look.transparentBackground = true;
    return look;
}

}  // namespace

// createControls must run before bindEvents, because the Command and Picture accessors dereference
// pointers that createControls fills.
Form1::Form1(Platform& platform, RandomSource& random)
    : Form("Form1"), platform_(platform), random_(random), pictureClip_(platform.createPictureClip()) {
    caption = std::string("Quillorn V1.0 - Courtesy of ") + kMakerAddress;
    storedClientWidth = 7035_tw;
    storedClientHeight = 4020_tw;
    backColor = Rgb{0, 0, 0};
    frame = FrameStyle::FixedSingle;
    maxButton = false;
    minButton = true;
    keyPreview = true;
    acceptsDrops = true;
    createControls();
    showUntrappedErrorsAsSorry(*this, platform_);
    // The clip holds this stored picture until Form_Load draws a built-in one.
    pictureClip_->setPicture(platform_.storedPicture(StoredPicture::ClipStart));
    bindEvents();
}

Form1::~Form1() = default;

// Each add call places a control above the earlier ones, so the order of the calls fixes the
// stacking. This also fills commands_ and tiles_, and looks up the named pointers last, once every
// control exists.
void Form1::createControls() {
    auto pictureBox = [this](const char* name, DesignPlace place, bool visible, StoredPicture* stored,
                             int tab) -> Control& {
        Control& box = add(ControlKind::PictureBox, name);
        box.setBounds(place.left, place.top, place.width, place.height);
        box.setVisible(visible);
        if (stored) box.setPicture(platform_.storedPicture(*stored));
        box.look = pictureBoxLook();
        box.tabIndex = tab;
        return box;
    };
    auto commandButton = [this](int number, DesignPlace place, StoredPicture stored, const char* toolTip, int tab) {
        Control& button = add(ControlKind::CommandButton, "Command" + std::to_string(number));
        button.setBounds(place.left, place.top, place.width, place.height);
        button.setPicture(platform_.storedPicture(stored));
        button.look = pictureBoxLook();
        button.toolTipText = toolTip;
        button.tabIndex = tab;
        commands_[static_cast<std::size_t>(number)] = &button;
    };
    auto sideButton = [&](const SideButton& side) {
        commandButton(side.number, {5400_tw, side.top, 1335_tw, 495_tw}, side.word, side.toolTip, side.tabIndex);
    };

    // Locals, so their addresses can be passed as the lambda's StoredPicture pointer, where
    // nullptr means no picture.
    StoredPicture castle = StoredPicture::Castle, tower = StoredPicture::Tower, title = StoredPicture::Title;
    pictureBox("Picture6", {1680_tw, 4920_tw, 1215_tw, 855_tw}, false, &castle, 57);
    pictureBox("Picture5", {360_tw, 4920_tw, 1215_tw, 855_tw}, false, &tower, 56);
    sideButton({26, 3360_tw, StoredPicture::WordHelp, "What should I do now?", 55});

    Control& titleBox = pictureBox("Picture4", {600_tw, 480_tw, 4215_tw, 2610_tw}, true, &title, 52);
    titleBox.toolTipText = kVisitUs;
    titleBox.acceptsDrops = true;

    // The hint overlay starts empty and hidden. Its border and window colours replace the look the
    // lambda set.
    Control& overlay = pictureBox("Picture3", {1080_tw, 4080_tw, 1095_tw, 855_tw}, false, nullptr, 51);
    overlay.look = pictureBoxLook(BorderStyle::FlatSingle);
    overlay.look.background = {std::nullopt, SystemColor::WindowBackground};
    overlay.look.foreground = {std::nullopt, SystemColor::WindowText};
    overlay.toolTipText = "Click me to continue!!";

    sideButton({25, 2160_tw, StoredPicture::WordHint, "Show Puzzle Image", 50});
    sideButton({24, 2760_tw, StoredPicture::WordQuit, "Leave Quillorn", 49});
    sideButton({23, 1560_tw, StoredPicture::WordKnight, "Difficult", 48});
    sideButton({22, 960_tw, StoredPicture::WordSquire, "Easy", 47});
    // This stops above Command2, creating 21 down to 3 with tab indexes 46 down to 28. Command2 is
    // added after Picture2, with tab 26 to Picture2's 27.
    for (int number = kLastEdgeCommand; number > kFirstEdgeCommand; --number)
        commandButton(number, edgeButtonDesignPlace(number), StoredPicture::Edge, "", 25 + number);

    pictureBox("Picture2", {6120_tw, 3960_tw, 375_tw, 375_tw}, false, nullptr, 27);
    commandButton(kFirstEdgeCommand, edgeButtonDesignPlace(kFirstEdgeCommand), StoredPicture::Edge, "", 26);

    // Design places overlap their neighbours by one pixel; the first board lays them out anew.
    for (int index = 24; index >= 0; --index) {
        Control& tile = add(ControlKind::PictureBox, "Picture1", index);
        tile.setBounds(Twips(600.0f + 360.0f * static_cast<float>(index % 5)),
                       Twips(480.0f + 360.0f * static_cast<float>(index / 5)), 375_tw, 375_tw);
        tile.look = pictureBoxLook(BorderStyle::None);
        tile.toolTipText = kVisitUs;
        tile.tabIndex = index + 1;
        tile.acceptsDrops = true;
        tiles_[static_cast<std::size_t>(index)] = &tile;
    }

    // RESET is added after the tiles and gets tab index 0.
    sideButton({1, 360_tw, StoredPicture::WordReset, "Selects a random puzzle.  This version contains 2.", 0});

    Control& moveLabel = add(ControlKind::Label, "Label2");
    moveLabel.setBounds(120_tw, 0_tw, 2295_tw, 255_tw);
    moveLabel.setVisible(false);
    moveLabel.setCaption("Movements: 0");
    moveLabel.look = labelLook({0xC0, 0xC0, 0xFF}, TextAlignment::Left);
    moveLabel.tabIndex = 54;

    Control& credit = add(ControlKind::Label, "Label1");
    credit.setBounds(480_tw, 3600_tw, 4335_tw, 255_tw);
    credit.setCaption("A picture puzzle of rows and columns");
    credit.look = labelLook({0xFF, 0xFF, 0x00}, TextAlignment::Center);
    credit.tabIndex = 53;

    // These are looked up by name once, after all adds. The labels are taken directly from the
    // references already held.
    picture2_ = &control("Picture2");
    picture3_ = &control("Picture3");
    picture4_ = &control("Picture4");
    picture5_ = &control("Picture5");
    picture6_ = &control("Picture6");
    label1_ = &credit;
    label2_ = &moveLabel;
}

void Form1::bindEvents() {
    onLoad = [this] { Form_Load(); };
    onKeyPress = [this](std::int16_t& keyAscii) { Form_KeyPress(keyAscii); };
    onDragDrop = [this](const DropData& data) { Form_OLEDragDrop(data); };
    // Of the controls, only the tiles and Picture4 set acceptsDrops, so any drop target that is
    // not a tile is treated as the title picture.
    onControlDragDrop = [this](Control& target, const DropData& data) {
        if (target.name() == "Picture1") Picture1_OLEDragDrop(target.index(), data);
        else Picture4_OLEDragDrop(data);
    };

    for (const auto& button : kEdgeButtons)
        Command(button.commandNumber).onClick = [this, number = button.commandNumber] { EdgeButton_Click(number); };
    Command(1).onClick = [this] { Command1_Click(); };
    // A press draws a built-in picture, and the click that follows rebuilds the board from it.
    Command(1).onMouseDown = [this](MouseButton button) { Command1_MouseDown(button); };
    Command(22).onClick = [this] { Command22_Click(); };
    Command(23).onClick = [this] { Command23_Click(); };
    Command(24).onClick = [this] { Command24_Click(); };
    Command(25).onClick = [this] { Command25_Click(); };
    Command(26).onClick = [this] { Command26_Click(); };
    Picture3().onClick = [this] { Picture3_Click(); };
    Picture4().onClick = [this] { Picture4_Click(); };
}

}  // namespace quillorn
