// Time per shift, per rebuild and per KNIGHT press, each to be within one 16.7 ms frame.
// "Repainted" runs the real platform with the window on Qt's offscreen screen and lets
// it repaint once after each press, as the event loop would, on a 3840 by 2160 screen
// wide enough for the board of a 1280 by 960 picture; "ModelOnly" runs the windows alone
// on the fake platform. These leave out the window system: bench/user_bench.py has that.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "FakePlatform.h"
#include "platform/SeededRandom.h"
#include "puzzle_window/Form1.h"
#include "qt/FormMirror.h"
#include "qt/QtPicture.h"
#include "qt/QtPlatform.h"

namespace quillorn {
namespace {

struct MirroredGame {
    MirroredGame() : form(platform, random), window(platform.showStartUpForm(form)) {
        form.SoundOn = 0;  // measure the game, not the wave files
        QApplication::processEvents();
    }
    SeededRandom random;
    QtPlatform platform;
    Form1 form;
    std::unique_ptr<FormMirror> window;
};

void ShiftRepainted(benchmark::State& state) {
    MirroredGame game;
    game.form.Command1_Click();
    QApplication::processEvents();
    for (auto _ : state) {
        game.form.EdgeButton_Click(2);
        QApplication::processEvents();
    }
}
BENCHMARK(ShiftRepainted)->Unit(benchmark::kMillisecond);

void ResetRepainted(benchmark::State& state) {
    MirroredGame game;
    if (state.range(0) > 0) {
        QImage dropped(1280, 960, QImage::Format_RGB32);
        dropped.fill(QColor(90, 140, 60));
        game.form.PictureClip1().setPicture(std::make_shared<QtPicture>(dropped));
    }
    for (auto _ : state) {
        game.form.Command1_Click();
        QApplication::processEvents();
    }
}
BENCHMARK(ResetRepainted)->ArgName("dropped1280x960")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void KnightRepainted(benchmark::State& state) {
    MirroredGame game;
    for (auto _ : state) {
        game.form.Command23_Click();
        QApplication::processEvents();
    }
}
BENCHMARK(KnightRepainted)->Unit(benchmark::kMillisecond);

void KnightModelOnly(benchmark::State& state) {
    testing::FakePlatform platform;
    SeededRandom random;
    Form1 form(platform, random);
    form.Form_Load();
    for (auto _ : state) form.Command23_Click();
}
BENCHMARK(KnightModelOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillorn

namespace {

QtMessageHandler passOn = nullptr;

// The offscreen platform warns at each window resize that it cannot pass size hints
// on to a window manager; that line alone is dropped, every other message shows.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) passOn(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    passOn = qInstallMessageHandler(dropSizeHintWarnings);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUILLORN_OFFSCREEN_CONFIG);
    qputenv("ALSA_CONFIG_PATH", QUILLORN_NULL_SOUND_DEVICE);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
