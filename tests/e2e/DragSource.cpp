// A window that starts a real drag of one file when pressed, so the end-to-end test
// can drop a picture on the game through the window system, as a file manager would.
// It reports each step of the drag on standard output, one line each, so the test
// can wait for a step instead of guessing how long it takes:
//   "pressed"            the drag has started and follows the pointer
//   "accepted"           a window under the pointer has said it takes the drop
//   "finished ACCEPTED"  the drag is over; 1 when the drop was taken
// Usage: drag_source FILE
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

void report(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    explicit DragSource(QString file) : file_(std::move(file)) { setWindowTitle("drag source"); }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) report("accepted");
        });
        report("pressed");
        const Qt::DropAction result = drag->exec(Qt::CopyAction);
        report(result == Qt::IgnoreAction ? "finished 0" : "finished 1");
    }

private:
    QString file_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.setGeometry(0, 0, 120, 120);
    source.show();
    return QApplication::exec();
}
