// A window that starts a real drag of one file when pressed, so the end-to-end test
// can drop a picture on the game through the window system, as a file manager would.
// It reports each step of the drag on standard output, one line each, so the test
// can wait for a step instead of guessing how long it takes:
//   "pressed"            the drag has started and follows the pointer
//   "accepted"           a window under the pointer has said it takes the drop
//   "finished ACCEPTED"  the drag is over; 1 when the drop was taken and the target
//                        has said it is done with the data, 0 when nothing took it
// On X11 the drag returns as soon as the drop is sent, before the target has asked
// for the file's name: a source that ended then would leave the target with nothing.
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
        // The window system deletes the drag when the target says it has finished.
        QObject::connect(drag, &QObject::destroyed, this, [this] {
            targetDone_ = true;
            reportFinished();
        });
        report("pressed");
        result_ = drag->exec(Qt::CopyAction);
        dropSent_ = true;
        reportFinished();
    }

private:
    void reportFinished() {
        if (!dropSent_ || reported_) return;
        if (result_ == Qt::IgnoreAction) report("finished 0");
        else if (targetDone_) report("finished 1");
        else return;
        reported_ = true;
    }

    QString file_;
    Qt::DropAction result_ = Qt::IgnoreAction;
    bool dropSent_ = false;
    bool targetDone_ = false;
    bool reported_ = false;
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
