#include <QIcon>

#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/GameApplication.h"
#include "qt/QtPictureLoader.h"
#include "qt/QtPlatform.h"

int main(int argc, char* argv[]) {
    quillorn::GameApplication app(argc, argv);
    QApplication::setApplicationName("Quillorn");
    QApplication::setDesktopFileName("quillorn");
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64", "128", "256"})
        icon.addFile(QStringLiteral(":/images/icon_%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);

    quillorn::SeededRandom random;
    quillorn::QtPlatform platform;
    quillorn::Form1 form(platform, random);
    const auto window = platform.showStartUpForm(form);
    quillorn::prepareDecoderAfterFirstPaint(*window);
    return quillorn::GameApplication::exec();
}
