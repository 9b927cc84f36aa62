#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>

#include "FakePlatform.h"
#include "ModalWatch.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPicture.h"
#include "qt/QtPlatform.h"
#include "qt/TwipsToPixels.h"

namespace quillorn {

using testing::ScriptedRandom;

// Whether the condition comes to hold. The bound only ends a failing wait, so it is
// long enough for a busy machine. (Qt's QTRY macros report to QTest, not to gtest.)
inline bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 60000); }

// Runs the check on the next modal window once it is shown and active. Under a
// ModalWatch the check is queued there; without one it waits for that window alone.
inline void onNextModal(std::function<void(QWidget*)> check) {
    if (ModalWatch* watch = ModalWatch::active()) return watch->expect(std::move(check));
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        QWidget* modal = activeModal();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        check(modal);
    });
    timer->start();
}

// Pixel for pixel, whatever colour space or format each image carries.
inline bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

inline void closeMessageBox(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Ok)->click();
}

class MirrorTest : public ::testing::Test {
protected:
    MirrorTest()
        : random(std::deque<float>{0.0f}), form(platform, random), windowOwner(platform.showStartUpForm(form)),
          window(*windowOwner) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget& widget(const Control& control) const { return *window.widgetOf(control); }
    QRect modelRect(const Control& control) const {
        return pixelRect(control.Left(), control.Top(), control.Width(), control.Height());
    }
    QImage screen() const { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage cellOfPicture(int cell) const {
        return imageOf(form.PictureClip1().GraphicCell(static_cast<std::int16_t>(cell))).convertToFormat(QImage::Format_RGB32);
    }

    ModalWatch modals;  // first: a box may open while the window is made
    ScriptedRandom random;
    QtPlatform platform;
    Form1 form;
    std::unique_ptr<FormMirror> windowOwner;
    FormMirror& window;
};

class DropTest : public MirrorTest {
protected:
    // Drops the file on the widget the way a drag from a file manager ends.
    void drop(QWidget& target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint centre = target.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        QApplication::processEvents();
    }

    QString writePicture(const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(10, 120, 200));
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir dir;
};

}  // namespace quillorn
