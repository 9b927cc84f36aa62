#include <QIcon>
#include <QPixmap>

#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/GameApplication.h"
#include "qt/QtPicture.h"
#include "qt/QtPlatform.h"

int main(int argc, char* argv[]) {
    quillorn::GameApplication app(argc, argv);
    QApplication::setApplicationName("Quillorn");
    QApplication::setDesktopFileName("quillorn");
    QIcon icon;
    // The sizes a title bar and a window switcher draw; launchers take the larger ones from
    // the installed icon theme. Read as stored pictures: QIcon::addFile would load every
    // image format plugin to find the format.
    for (const char* size : {"16", "32", "48", "64"})
        icon.addPixmap(QPixmap::fromImage(
            quillorn::QtPicture(QStringLiteral(":/images/icon_%1.png").arg(QLatin1String(size))).image()));
    QApplication::setWindowIcon(icon);

    quillorn::SeededRandom random;
    quillorn::QtPlatform platform;
    quillorn::Form1 form(platform, random);
    const auto window = platform.showStartUpForm(form);
    return quillorn::GameApplication::exec();
}
