/*
 * Builds the help window: the constructor sets its fixed frame, size and sky picture, creates its
 * controls, binds the load procedure and routes untrapped errors to a "Sorry!" box. The labels
 * come from one helper that gives them no border, a transparent background and yellow bold text,
 * and a few are then adjusted after creation. Loading plays the intro sound; the OK button plays a
 * button sound and asks the platform to unload the window.
 */
#include "help_window/Dialog.h"

#include <string>
#include <utility>


namespace quillorn {
namespace {

constexpr Rgb kYellow{255, 255, 0};

// One label's stored description; points is the size of the bold font the helper gives it.
struct LabelText {
    const char* name;
    Twips left, top, width, height;
    int tabIndex;
    const char* caption;
    float points;
};

// A bold face at the given size; only the heading asks for underline.
Font boldFont(float points, bool underline = false) { return Font{"MS Sans Serif", points, true, underline}; }

}  // namespace

Dialog::Dialog(SoundOperation PlaySound, Platform& platform)
    : Form("Dialog"), PlaySound_(std::move(PlaySound)), platform_(platform) {
    caption = std::string("Quillorn - Courtesy of ") + kMakerAddress;
    frame = FrameStyle::FixedDialog;
    maxButton = false;
    minButton = false;
    showInTaskbar = false;
    storedClientWidth = 5850_tw;
    storedClientHeight = 4440_tw;
    // The platform is held by reference here and in the error handler set below, so it must
    // outlive the dialog.
    picture = platform_.storedPicture(StoredPicture::Sky);
    createControls();
    onLoad = [this] { Form_Load(); };
    showUntrappedErrorsAsSorry(*this, platform_);
}

// Creation order is stacking order with the first on top, so the OK button, added first, stays
// above every label.
void Dialog::createControls() {
    Control& ok = add(ControlKind::CommandButton, "OKButton");
    ok.setBounds(120_tw, 3240_tw, 1815_tw, 375_tw);
    ok.setCaption("OK");
    ok.tabIndex = 0;
    ok.look.background.system = SystemColor::ButtonFace;
    ok.onClick = [this] { OKButton_Click(); };

    // Adds a label and applies the shared look; the returned reference lets a caller override
    // parts of it.
    auto label = [this](const LabelText& text) -> Control& {
        Control& control = add(ControlKind::Label, text.name);
        control.setBounds(text.left, text.top, text.width, text.height);
        control.setCaption(text.caption);
        control.tabIndex = text.tabIndex;
        control.look.border = BorderStyle::None;
        control.look.transparentBackground = true;
        control.look.foreground.rgb = kYellow;
        control.look.font = boldFont(text.points);
        return control;
    };

    label({"Label10", 3120_tw, 2760_tw, 2655_tw, 255_tw, 10, "Press 's' to toggle sound.", 9.75f});

    // Clearing the foreground drops the yellow, so the credit uses the platform's default text
    // colour.
    Control& credit = label({"Label9", 120_tw, 3840_tw, 1815_tw, 495_tw, 9, "Quillorn V1.0\nA picture puzzle", 9.75f});
    credit.look.foreground = {};
    credit.look.alignment = TextAlignment::Center;

    // The size 0 never shows: the font is reset to the platform default just below. The foreground
    // is cleared of yellow, then given the system button-text colour on an opaque button-face
    // background with a flat border.
    Control& note = label({"Label8", 2160_tw, 3240_tw, 3735_tw, 1215_tw, 8,
                           "You can import almost any image into Quillorn.  To do this, simply locate an image file "
                           "using \"My Computer\" or even an Internet Web Page, and drag it onto Quillorn.  Note: "
                           "Some Internet images may need to be saved to your hard drive first.",
                           0.0f});
    note.look.font.reset();
    note.look.foreground = {};
    note.look.background.system = SystemColor::ButtonFace;
    note.look.foreground.system = SystemColor::ButtonText;
    note.look.transparentBackground = false;
    note.look.border = BorderStyle::FlatSingle;

    label({"Label7", 3120_tw, 3000_tw, 2655_tw, 255_tw, 7, "-Every puzzle has a solution.", 8.25f});
    label({"Label6", 120_tw, 2280_tw, 5055_tw, 495_tw, 6,
           "Now use the buttons located around the puzzle to slide each section of the puzzle.", 9.75f});
    label({"Label5", 120_tw, 2040_tw, 5055_tw, 255_tw, 5, "Your puzzle will be shuffled accordingly.", 9.75f});
    label({"Label4", 120_tw, 1560_tw, 5055_tw, 495_tw, 4, "To begin, select a difficulty level: Squire or Knight.",
           9.75f});
    label({"Label3", 120_tw, 1080_tw, 5655_tw, 495_tw, 3,
           "However, we've bent the rules a little bit by removing the empty square we're all accustomed to.",
           9.75f});
    label({"Label2", 120_tw, 360_tw, 5655_tw, 735_tw, 2,
           "Quillorn follows the same principles as the classic sliding puzzles that most of us remember from "
           "childhood.",
           9.75f});
    // Replaces the helper's font with an underlined one of the same size.
    Control& welcome = label({"Label1", 120_tw, 0_tw, 3615_tw, 375_tw, 1, "Welcome to Quillorn!", 12.0f});
    welcome.look.font = boldFont(12.0f, true);
}

void Dialog::Form_Load() { PlaySound_("intro"); }

// The sound starts before unloading; playWave returns at once, so the window closes while it
// plays.
void Dialog::OKButton_Click() {
    PlaySound_("but");
    platform_.unload(*this);
}

}  // namespace quillorn
