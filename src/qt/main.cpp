#include <QApplication>
#include <QIcon>

#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPictureLoader.h"
#include "qt/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillorn");
    QApplication::setDesktopFileName("quillorn");
    QIcon icon;
    for (const char* file : {":/images/icon_16.png", ":/images/icon_32.png"}) icon.addFile(QString::fromLatin1(file));
    QApplication::setWindowIcon(icon);

    quillorn::SeededRandom random;
    quillorn::QtPlatform platform;
    quillorn::Form1 form(platform, random);
    const auto window = platform.showStartUpForm(form);
    quillorn::prepareDecoderAfterFirstPaint(*window);
    return QApplication::exec();
}
