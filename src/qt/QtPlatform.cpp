#include "qt/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include "decoder/PictureDecoder.h"
#include "forms/RunTimeError.h"
#include "qt/FormMirror.h"
#include "qt/GameApplication.h"
#include "qt/QtPicture.h"
#include "qt/QtPictureClip.h"
#include "qt/QtPictureLoader.h"
#include "qt/TwipsToPixels.h"
#include "qt/WindowFrame.h"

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

// A message box takes its final size only as it shows; it is centred over its owner
// by that size and by the owner's frame, before the window system maps and frames it.
// Ctrl+C copies the whole box as text, as message boxes on other desktops do, so a
// player can paste what a box said.
class GameMessageBox : public QMessageBox {
public:
    GameMessageBox(Icon icon, const QString& title, const QString& text, QWidget* owner)
        : QMessageBox(icon, title, text, QMessageBox::Ok, owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) return QMessageBox::keyPressEvent(event);
        const QString rule = QStringLiteral("---------------------------\n");
        QString copy = rule + windowTitle() + u'\n' + rule + text() + u'\n' + rule;
        for (const QAbstractButton* button : buttons()) copy += button->text().remove(u'&') + u' ';
        copy.chop(1);
        QGuiApplication::clipboard()->setText(copy + u'\n' + rule);
    }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QWidget* owner = parentWidget()) {
            const QMargins frame = frameMarginsOf(*owner->window());
            QRect outer = geometry().marginsAdded(frame);
            outer.moveCenter(owner->window()->geometry().marginsAdded(frame).center());
            setGeometry(outer.marginsRemoved(frame));
        }
    }
};

}  // namespace

QtPlatform::QtPlatform() : wavePlayer_([] { QApplication::beep(); }), pictureDecoder_(decoderBesideProgram()) {
    if (auto* application = dynamic_cast<GameApplication*>(QCoreApplication::instance()))
        application->setErrorReport([this](const std::string& message) { MsgBox(message, MessageIcon::Stop, "Sorry!"); });
}

QtPlatform::~QtPlatform() {
    if (auto* application = dynamic_cast<GameApplication*>(QCoreApplication::instance())) application->setErrorReport({});
}

PicturePtr QtPlatform::storedPicture(StoredPicture which) {
    PicturePtr& picture = stored_[which];
    if (!picture) picture = std::make_shared<QtPicture>(QString::fromLatin1(resourceOf(which)));
    return picture;
}

std::unique_ptr<PictureClip> QtPlatform::createPictureClip() { return std::make_unique<QtPictureClip>(); }

PicturePtr QtPlatform::LoadPicture(const std::string& fileName) { return loadPictureFile(fileName, *pictureDecoder_); }

// Boxes and the help window belong to the game's window, whichever program was active.
QWidget* QtPlatform::ownerWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return mainWindow_;
}

// The box opens over its owner, which already shows what the procedure has done so far.
void QtPlatform::MsgBox(const std::string& prompt, MessageIcon icon, const std::string& title) {
    FormMirror::settleAll();
    GameMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                          QString::fromStdString(title), QString::fromStdString(prompt), ownerWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtPlatform::playWave(const std::string& path) { wavePlayer_.play(path); }

std::string QtPlatform::programFolder() const { return QCoreApplication::applicationDirPath().toStdString(); }

// The screen that the game's window stands on: the window is laid out and centred there.
const QScreen* QtPlatform::gameScreen() const {
    return mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
}

Twips QtPlatform::screenWidth() const {
    const QScreen* screen = gameScreen();
    return screen ? twipsFromPixels(screen->geometry().width()) : Twips();
}

Twips QtPlatform::screenHeight() const {
    const QScreen* screen = gameScreen();
    return screen ? twipsFromPixels(screen->geometry().height()) : Twips();
}

// The window is modal to the whole program; the call returns once it is unloaded,
// by its own procedure or by the title-bar close.
void QtPlatform::showModal(Form& form) {
    form.raiseLoad();
    FormMirror::settleAll();
    FormMirror window(form, ownerWindow());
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
    form.raiseLoad();
    auto window = std::make_unique<FormMirror>(form);
    mainWindow_ = window.get();
    window->onClosed = [] { QCoreApplication::exit(0); };
    window->show();
    prepareDecoderAfterFirstPaint(*window, *pictureDecoder_);
    return window;
}

}  // namespace quillorn
