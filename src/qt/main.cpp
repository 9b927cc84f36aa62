#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPicture.h"
#include "qt/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillorn");
    QApplication::setDesktopFileName("quillorn");
    QIcon icon;
    // Read as stored pictures: QIcon::addFile would load every image format plugin to find the format.
    for (const char* file : {":/images/icon_16.png", ":/images/icon_32.png"})
        icon.addPixmap(QPixmap::fromImage(quillorn::QtPicture(QString::fromLatin1(file)).image()));
    QApplication::setWindowIcon(icon);

    quillorn::SeededRandom random;
    quillorn::QtPlatform platform;
    quillorn::Form1 form(platform, random);
    const auto window = platform.showStartUpForm(form);
    return QApplication::exec();
}
