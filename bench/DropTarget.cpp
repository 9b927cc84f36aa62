// The floor for a dropped picture on screen: a plain Qt window that takes a dropped file,
// decodes it with QImageReader, grows to the game's window size for that picture, centred,
// and paints the picture in its middle. Usage: drop_target WIDTHxHEIGHT
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class DropTarget : public QWidget {
public:
    explicit DropTarget(QSize grown) : grown_(grown) {
        setWindowTitle("drop target");
        setAcceptDrops(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        placeCentred(QSize(469, 268));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        event->acceptProposedAction();
        image_ = QImageReader(event->mimeData()->urls().value(0).toLocalFile()).read();
        placeCentred(grown_);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.drawImage((width() - image_.width()) / 2, (height() - image_.height()) / 2, image_);
    }

private:
    void placeCentred(QSize size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        setGeometry((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
                    size.height());
    }

    QSize grown_;
    QImage image_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList size = QString::fromLatin1(argc > 1 ? argv[1] : "").split('x');
    if (size.size() != 2) return 2;
    DropTarget target(QSize(size[0].toInt(), size[1].toInt()));
    target.show();
    return QApplication::exec();
}
