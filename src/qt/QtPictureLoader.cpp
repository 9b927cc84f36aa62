#include "qt/QtPictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <memory>

#include "forms/RunTimeError.h"
#include "qt/QtPicture.h"

namespace quillorn {
namespace {

// Well above any picture whose board fits a screen, and it stops decompression
// bombs before they are decoded.
constexpr int kAllocationLimitMegabytes = 256;

[[noreturn]] void fail(const std::string& why) { throw RunTimeError(ErrorKind::PictureLoad, why); }

}  // namespace

PicturePtr loadPictureFile(const std::string& fileName) {
    if (fileName.empty()) fail("No file name was given.");
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is
    // checked on the open descriptor, so the path cannot change in between.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) fail("The file cannot be opened.");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail("This is not a regular file.");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail("The file cannot be read.");
    }
    QImageReader reader(&file);
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) fail("The file is not a picture that can be read: " + reader.errorString().toStdString());
    return std::make_shared<QtPicture>(std::move(image));
}

}  // namespace quillorn
