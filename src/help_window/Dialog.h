#pragma once

#include "forms/Form.h"
#include "platform/Platform.h"

namespace quillorn {

class Form1;

// The help window: the rules and hints over a sky picture, with one OK button.
// It has no state of its own; its sounds go through the puzzle window.
class Dialog : public Form {
public:
    Dialog(Form1& form1, Platform& platform);

    void Form_Load();
    void OKButton_Click();

private:
    void createControls();

    Form1& form1_;
    Platform& platform_;
};

}  // namespace quillorn
