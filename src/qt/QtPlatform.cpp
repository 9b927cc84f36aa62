#include "qt/QtPlatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>

#include "forms/RunTimeError.h"
#include "qt/FormMirror.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureClip.h"
#include "qt/QtPictureLoader.h"
#include "qt/TwipsToPixels.h"

namespace quillorn {
namespace {

const char* resourceOf(StoredPicture which) {
    switch (which) {
    case StoredPicture::Tower: return ":/images/tower.png";
    case StoredPicture::Castle: return ":/images/castle.png";
    case StoredPicture::Title: return ":/images/title.png";
    case StoredPicture::WordReset: return ":/images/word_reset.png";
    case StoredPicture::WordSquire: return ":/images/word_squire.png";
    case StoredPicture::WordKnight: return ":/images/word_knight.png";
    case StoredPicture::WordHint: return ":/images/word_hint.png";
    case StoredPicture::WordQuit: return ":/images/word_quit.png";
    case StoredPicture::WordHelp: return ":/images/word_help.png";
    case StoredPicture::Edge: return ":/images/edge.png";
    case StoredPicture::ClipStart: return ":/images/clip_start.png";
    case StoredPicture::Sky: return ":/images/sky.png";
    }
    return "";
}

}  // namespace

QtPlatform::QtPlatform() : wavePlayer_([] { QApplication::beep(); }) {}

QtPlatform::~QtPlatform() = default;

PicturePtr QtPlatform::storedPicture(StoredPicture which) {
    PicturePtr& picture = stored_[which];
    if (!picture) picture = std::make_shared<QtPicture>(QString::fromLatin1(resourceOf(which)));
    return picture;
}

std::unique_ptr<PictureClip> QtPlatform::createPictureClip() { return std::make_unique<QtPictureClip>(); }

PicturePtr QtPlatform::LoadPicture(const std::string& fileName) { return loadPictureFile(fileName); }

void QtPlatform::MsgBox(const std::string& prompt, MessageIcon icon, const std::string& title) {
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromStdString(title), QString::fromStdString(prompt), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtPlatform::playWave(const std::string& path) { wavePlayer_.play(path); }

std::string QtPlatform::programFolder() const { return QCoreApplication::applicationDirPath().toStdString(); }

Twips QtPlatform::screenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twipsFromPixels(screen->geometry().width()) : Twips();
}

Twips QtPlatform::screenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? twipsFromPixels(screen->geometry().height()) : Twips();
}

// The window is modal to the whole program; the call returns once it is unloaded,
// by its own procedure or by the title-bar close.
void QtPlatform::showModal(Form& form) {
    form.raiseLoad();
    FormMirror window(form, QApplication::activeWindow());
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoops_[&form] = &loop;
    window.onClosed = [&loop] { loop.quit(); };
    window.show();
    window.activateWindow();
    loop.exec();
    modalLoops_.erase(&form);
}

void QtPlatform::unload(Form& form) {
    const auto found = modalLoops_.find(&form);
    if (found != modalLoops_.end()) found->second->quit();
}

void QtPlatform::endProgram() { QCoreApplication::exit(0); }

std::unique_ptr<FormMirror> QtPlatform::showStartUpForm(Form& form) {
    form.setUntrappedErrorHandler([this](const std::string& message) { MsgBox(message, MessageIcon::Stop, "Sorry!"); });
    form.raiseLoad();
    auto window = std::make_unique<FormMirror>(form);
    window->onClosed = [] { QCoreApplication::exit(0); };
    window->show();
    return window;
}

}  // namespace quillorn
