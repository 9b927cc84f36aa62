#pragma once

#include <memory>
#include <string>

#include "forms/Form.h"
#include "forms/Picture.h"
#include "forms/Twips.h"
#include "platform/PictureClip.h"

namespace quillorn {

enum class MessageIcon { Stop, Exclamation };

// The pictures that the windows' stored descriptions carry.
enum class StoredPicture {
    Tower, Castle, Title, WordReset, WordSquire, WordKnight, WordHint, WordQuit, WordHelp,
    Edge, ClipStart, Sky,
};

// What the windows need of the system they run on.
class Platform {
public:
    virtual ~Platform() = default;

    virtual PicturePtr storedPicture(StoredPicture which) = 0;
    virtual std::unique_ptr<PictureClip> createPictureClip() = 0;
    // A picture from a file; raises a PictureLoad error for anything it cannot read.
    virtual PicturePtr LoadPicture(const std::string& fileName) = 0;

    // A modal message box with one OK button; returns when it is closed.
    virtual void MsgBox(const std::string& prompt, MessageIcon icon, const std::string& title) = 0;

    // Starts the wave file's sound and returns at once; a new sound cuts off the one
    // playing; a missing or unreadable file gives the desktop's alert. Never throws.
    virtual void playWave(const std::string& path) = 0;
    virtual std::string programFolder() const = 0;  // without a trailing separator
    virtual char pathSeparator() const { return '/'; }

    virtual Twips screenWidth() const = 0;
    virtual Twips screenHeight() const = 0;

    // Loads the form (its load procedure runs), shows it modally and returns once unloaded.
    virtual void showModal(Form& form) = 0;
    virtual void unload(Form& form) = 0;
    // Ends the program: no procedure of the windows runs afterwards.
    virtual void endProgram() = 0;
};

// An error that reaches a window's dispatch untrapped is shown in a "Sorry!" box, and
// the program goes on.
inline void showUntrappedErrorsAsSorry(Form& form, Platform& platform) {
    form.setUntrappedErrorHandler(
        [&platform](const std::string& message) { platform.MsgBox(message, MessageIcon::Stop, "Sorry!"); });
}

}  // namespace quillorn
