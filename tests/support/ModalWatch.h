#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <sstream>

namespace quillorn {

// The modal window that is shown and active, once the window system has made it so.
inline QWidget* activeModal() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && QApplication::activeWindow() == modal ? modal : nullptr;
}

// While one lives, each modal window goes to the check a test queued for it; a modal
// window that no check awaits is closed at once and fails the running test, naming
// its text. Unanswered, it would wait for a user until the test's timeout.
class ModalWatch {
public:
    ModalWatch() {
        current() = this;
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(5);
    }
    ~ModalWatch() { current() = nullptr; }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    static ModalWatch* active() { return current(); }
    void expect(std::function<void(QWidget*)> check) { expected_.push_back(std::move(check)); }

    // What a failure says about the window: a box's title and text.
    static std::string describe(const QWidget& modal) {
        std::ostringstream text;
        text << modal.metaObject()->className() << " \"" << modal.windowTitle().toStdString() << '"';
        if (const auto* box = qobject_cast<const QMessageBox*>(&modal)) text << ": " << box->text().toStdString();
        return text.str();
    }

private:
    static ModalWatch*& current() {
        static ModalWatch* watch = nullptr;
        return watch;
    }

    void answer() {
        QWidget* modal = answering_ ? nullptr : activeModal();
        if (!modal) return;
        if (expected_.empty()) {
            ADD_FAILURE() << "a modal window opened that the test did not expect: " << describe(*modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        const std::function<void(QWidget*)> check = std::move(expected_.front());
        expected_.pop_front();
        // A check that sends input may let this timer fire again before its window closes.
        answering_ = true;
        check(modal);
        answering_ = false;
    }

    QTimer poll_;
    bool answering_ = false;
    std::deque<std::function<void(QWidget*)>> expected_;
};

}  // namespace quillorn
