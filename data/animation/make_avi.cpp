// Build tool: make_avi OUTPUT writes FILECOPY.AVI, the clip the submission
// import plays while it copies: a sheet flying from one folder to another.
// An uncompressed 8-bit AVI (one video stream, key frames only, with index),
// the plainest form every player of such clips reads.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QVector>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 272; // a multiple of 4: rows need no padding
constexpr int kHeight = 48;
constexpr int kFrames = 16;
constexpr int kFps = 10;

void put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}
void putFourcc(QByteArray& b, const char* f) {
    b.append(f, 4);
}
QByteArray chunk(const char* id, const QByteArray& data) {
    QByteArray c;
    putFourcc(c, id);
    put32(c, quint32(data.size()));
    c.append(data);
    if (data.size() % 2)
        c.append('\0');
    return c;
}
QByteArray list(const char* type, const QByteArray& data) {
    QByteArray inner;
    putFourcc(inner, type);
    inner.append(data);
    return chunk("LIST", inner);
}

const QVector<QRgb>& palette() {
    static const QVector<QRgb> p = {
        qRgb(255, 255, 255), // background
        qRgb(0, 0, 0),       // outlines
        qRgb(240, 200, 80),  // folders
        qRgb(200, 160, 40),  // folder tabs
        qRgb(250, 250, 250), // sheet
        qRgb(90, 120, 200),  // lines on the sheet
    };
    return p;
}

void drawFolder(QPainter& p, int x, int y) {
    p.setPen(QColor(palette()[1]));
    p.setBrush(QColor(palette()[3]));
    p.drawRect(x, y, 14, 5);
    p.setBrush(QColor(palette()[2]));
    p.drawRect(x, y + 5, 40, 28);
}

void drawSheet(QPainter& p, int x, int y) {
    p.setPen(QColor(palette()[1]));
    p.setBrush(QColor(palette()[4]));
    p.drawRect(x, y, 16, 20);
    p.setPen(QColor(palette()[5]));
    for (int i = 0; i < 4; ++i)
        p.drawLine(x + 3, y + 5 + 3 * i, x + 13, y + 5 + 3 * i);
}

// Frame f as palette indexes, bottom row first.
QByteArray frame(int f) {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(palette()[0]);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawFolder(p, 8, 10);
        drawFolder(p, kWidth - 48, 10);
        // The sheet travels on an arc from the left folder to the right one.
        const double t = double(f) / (kFrames - 1);
        const int x = int(std::lround(30 + t * (kWidth - 48 - 30 - 4)));
        const int y = int(std::lround(14 - 12 * std::sin(t * 3.14159265358979)));
        drawSheet(p, x, y);
    }
    QHash<QRgb, char> index;
    for (int i = 0; i < palette().size(); ++i)
        index.insert(palette()[i], char(i));
    QByteArray bits;
    bits.reserve(kWidth * kHeight);
    for (int row = kHeight - 1; row >= 0; --row) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(row));
        for (int col = 0; col < kWidth; ++col)
            bits.append(index.value(line[col] | 0xff000000u, 0));
    }
    return bits;
}

QByteArray avi() {
    const quint32 frameBytes = kWidth * kHeight;

    QByteArray avih;
    put32(avih, 1000000 / kFps);    // microseconds per frame
    put32(avih, frameBytes * kFps); // max bytes per second
    put32(avih, 0);                 // padding granularity
    put32(avih, 0x10);              // has index
    put32(avih, kFrames);           // total frames
    put32(avih, 0);                 // initial frames
    put32(avih, 1);                 // streams
    put32(avih, frameBytes);        // suggested buffer size
    put32(avih, kWidth);
    put32(avih, kHeight);
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    QByteArray strh;
    putFourcc(strh, "vids");
    putFourcc(strh, "DIB ");
    put32(strh, 0);           // flags
    put16(strh, 0);           // priority
    put16(strh, 0);           // language
    put32(strh, 0);           // initial frames
    put32(strh, 1);           // scale
    put32(strh, kFps);        // rate
    put32(strh, 0);           // start
    put32(strh, kFrames);     // length
    put32(strh, frameBytes);  // suggested buffer size
    put32(strh, 0xffffffffu); // quality: default
    put32(strh, 0);           // sample size
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, kWidth);
    put16(strh, kHeight);

    QByteArray strf;
    put32(strf, 40);
    put32(strf, kWidth);
    put32(strf, kHeight); // positive: bottom-up rows
    put16(strf, 1);       // planes
    put16(strf, 8);       // bits per pixel
    put32(strf, 0);       // uncompressed
    put32(strf, frameBytes);
    put32(strf, 0);
    put32(strf, 0);
    put32(strf, quint32(palette().size()));
    put32(strf, 0);
    for (QRgb c : palette()) {
        strf.append(char(qBlue(c)));
        strf.append(char(qGreen(c)));
        strf.append(char(qRed(c)));
        strf.append('\0');
    }

    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

    QByteArray movi;
    QByteArray idx1;
    for (int f = 0; f < kFrames; ++f) {
        // Offsets count from the 'movi' type code.
        const quint32 offset = 4 + quint32(movi.size());
        movi.append(chunk("00db", frame(f)));
        putFourcc(idx1, "00db");
        put32(idx1, 0x10); // key frame
        put32(idx1, offset);
        put32(idx1, frameBytes);
    }

    QByteArray body;
    putFourcc(body, "AVI ");
    body.append(hdrl);
    body.append(list("movi", movi));
    body.append(chunk("idx1", idx1));
    return chunk("RIFF", body);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    QFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    const QByteArray data = avi();
    if (out.write(data) != data.size()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        out.remove();
        return 1;
    }
    return 0;
}
