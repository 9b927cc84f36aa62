// The floor for a dropped picture: QImageReader's decode of the file alone, in
// milliseconds, after the process has started. Usage: decode_time FILE
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const auto start = std::chrono::steady_clock::now();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage image = reader.read();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (image.isNull()) return 1;
    std::printf("%.1f\n", took.count());
    return 0;
}
