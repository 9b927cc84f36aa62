// The floor for start-up: a plain Qt window of the game's start size, centred, holding as
// many child widgets of the same kinds as the game's window (34 picture boxes and labels,
// of which 5 hidden, and 26 buttons), each with a small picture or a word on it.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    constexpr int kWidth = 469;
    constexpr int kHeight = 268;
    constexpr int kBoxes = 34;
    constexpr int kHiddenBoxes = 5;
    constexpr int kButtons = 26;
    QImage tile(24, 18, QImage::Format_RGB32);
    tile.fill(QColor(70, 120, 160));
    const QPixmap picture = QPixmap::fromImage(tile);
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = new QLabel(&window);
        box->setGeometry((i % 8) * 26 + 8, (i / 8) * 20 + 8, 24, 18);
        box->setPixmap(picture);
        box->setVisible(i >= kHiddenBoxes);
    }
    for (int i = 0; i < kButtons; ++i) {
        auto* button = new QPushButton(QString::number(i), &window);
        button->setGeometry((i % 6) * 40 + 220, (i / 6) * 30 + 8, 38, 28);
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.setGeometry((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2, kWidth, kHeight);
    window.show();
    return QApplication::exec();
}
