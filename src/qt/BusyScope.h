#pragma once

#include <QObject>

namespace quillorn {

// While it lives, the program shows the busy cursor and eats every input event: no
// click, key or drop may run in between, and none is kept to run afterwards. The
// windows go on painting.
class BusyScope : public QObject {
public:
    BusyScope();
    ~BusyScope() override;
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool gui_;
};

}  // namespace quillorn
