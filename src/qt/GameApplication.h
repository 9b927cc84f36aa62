#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace quillorn {

// The application object. An exception that escapes any event handler stops at
// the event dispatch and is reported once control is back in the event loop: Qt
// itself never sees it, so the program never ends on one.
class GameApplication : public QApplication {
public:
    using ErrorReport = std::function<void(const std::string& message)>;

    GameApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    void setErrorReport(ErrorReport report) { report_ = std::move(report); }

private:
    void reportLater(const std::string& message);

    ErrorReport report_;
};

}  // namespace quillorn
