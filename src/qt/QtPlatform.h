#pragma once

#include <QPointer>
#include <map>
#include <memory>

#include "platform/Platform.h"
#include "sound/WavePlayer.h"

class QEventLoop;
class QScreen;
class QWidget;

namespace quillorn {

class FormMirror;
class PictureDecoder;

// The windows' platform on Qt: pictures from the resources and from files, message
// boxes, wave playback, the screen, modal windows and the end of the program.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    PicturePtr storedPicture(StoredPicture which) override;
    std::unique_ptr<PictureClip> createPictureClip() override;
    PicturePtr LoadPicture(const std::string& fileName) override;
    void MsgBox(const std::string& prompt, MessageIcon icon, const std::string& title) override;
    void playWave(const std::string& path) override;
    std::string programFolder() const override;
    Twips screenWidth() const override;
    Twips screenHeight() const override;
    void showModal(Form& form) override;
    void unload(Form& form) override;
    void endProgram() override;

    // Shows the start-up window: its load procedure runs first, then it shows, and a
    // picture decoder starts to wait for a drop once it has painted. Closing it ends the
    // program. The caller keeps the window, and drops it before the form and the platform.
    std::unique_ptr<FormMirror> showStartUpForm(Form& form);

private:
    QWidget* ownerWindow() const;
    const QScreen* gameScreen() const;

    std::map<StoredPicture, PicturePtr> stored_;
    WavePlayer wavePlayer_;
    std::unique_ptr<PictureDecoder> pictureDecoder_;
    std::map<Form*, QEventLoop*> modalLoops_;
    QPointer<FormMirror> mainWindow_;
};

}  // namespace quillorn
