#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace quillorn::assets {

// The font families the lettering is set in.
struct Fonts {
    QString brush;   // angular brush capitals and the title
    QString script;  // the title's credit lines
};

// The title card, 280 by 210: night sky, the name and two credit lines.
QImage renderTitle(const Fonts& fonts);

// A button word in black brush capitals on orange wood, filling `box`;
// `darkness` shifts the wood toward brown.
struct WordPicture {
    QString word;
    int width, height;
    QRectF box;
    float darkness;
    unsigned seed;
};
QImage renderWord(const Fonts& fonts, const WordPicture& picture);

}  // namespace quillorn::assets
