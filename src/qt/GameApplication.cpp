#include "qt/GameApplication.h"

#include <QTimer>
#include <exception>

#include "forms/Form.h"

namespace quillorn {

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportLater(std::string(kInternalError) + " (" + error.what() + ")");
    } catch (...) {
        reportLater(kInternalError);
    }
    return false;
}

// Not from inside the failed handler: the report opens a modal box of its own.
void GameApplication::reportLater(const std::string& message) {
    if (!report_) return;
    QTimer::singleShot(0, this, [this, message] {
        if (report_) report_(message);
    });
}

}  // namespace quillorn
