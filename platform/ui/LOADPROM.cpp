/*
 * A small waiting dialog that cycles four drawn dot pictures, a scoped guard that shows it, and a
 * clip player with a drawn fallback. The dialog's 100 ms timer asks LoadPromLogic for an index and
 * shows only that label. The constructor pushes a wait cursor, and the destructor pops it.
 * CAnimate32 puts its view, movie or timer under one container widget. Create calls Destroy first,
 * so it can be called again.
 */
#include "platform/ui/LOADPROM.h"

#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace platform::ui {

namespace {

// Frame 0 to 3 of the animation: four dots, the current one dark.
QPixmap progressFrame(int index) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == index ? QColor(40, 110, 200) : QColor(190, 205, 225));
        p.setPen(Qt::NoPen);
        // Dots sit 14 pixels from the centre and start at the top (angle −π/2). Because y grows
        // downward, the order runs top, right, bottom, left.
        const double a = i * M_PI / 2 - M_PI / 2;
        p.drawEllipse(QPointF(24 + 14 * std::cos(a), 24 + 14 * std::sin(a)), 6, 6);
    }
    return pm;
}

} // namespace

LOADPROM::LOADPROM(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setWindowTitle(QStringLiteral("加载..."));
    setFixedSize(240, 100);
    for (int i = 0; i < 4; ++i) {
        Image1[i] = new QLabel(this);
        Image1[i]->setPixmap(progressFrame(i));
        Image1[i]->move(px(250), px(180));
        Image1[i]->resize(48, 48);
        // Frame 0 starts visible, and the first tick also returns 0, so it stays up for two
        // intervals.
        Image1[i]->setVisible(i == 0);
    }
    Label1 = new QLabel(QString::fromUtf8(kDefaultCaption), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true); // callers' captions run longer than the default
    Label1->setGeometry(72, 18, 160, 64);
    centreOnScreen(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This flag lets the destructor pop the cursor exactly once.
    m_cursorSet = true;
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &LOADPROM::Timer1_Timer);
    Timer1->start();
}

LOADPROM::~LOADPROM() {
    Timer1->stop();
    if (m_cursorSet)
        QApplication::restoreOverrideCursor();
}

void LOADPROM::Timer1_Timer() {
    // tick returns the current index before advancing it, so the shown pictures run 0, 1, 2, 3, 0,
    // and so on.
    const int shown = logic.tick();
    for (int i = 0; i < 4; ++i)
        Image1[i]->setVisible(i == shown);
}

bool LOADPROM::timerRunning() const {
    return Timer1->isActive();
}

int LOADPROM::visiblePicture() const {
    // Returns the first label that is not hidden, or -1 when all of them are hidden.
    for (int i = 0; i < 4; ++i)
        if (!Image1[i]->isHidden())
            return i;
    return -1;
}

ProgressGuard::ProgressGuard(QWidget* parent, const QString& caption)
    : m_window(new LOADPROM(parent)) {
    if (!caption.isEmpty())
        m_window->Label1->setText(caption);
    m_window->show();
    // repaint draws the window at once. processEvents lets it appear without handling clicks or
    // keys before the caller's blocking work starts.
    m_window->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressGuard::~ProgressGuard() {
    // Deleting the dialog runs its destructor, which stops the timer and restores the cursor.
    delete m_window;
}

CAnimate32::~CAnimate32() {
    Destroy();
}

void CAnimate32::Create(QWidget* parent, const QString& clipPath, int x, int y, int width,
                        int height) {
    // Destroy runs first, so a second Create replaces the earlier container.
    Destroy();
    m_container = new QWidget(parent);
    m_container->setGeometry(x, y, width, height);
    m_view = new QLabel(m_container);
    m_view->setGeometry(0, 0, width, height);
    m_view->setAlignment(Qt::AlignCenter);
    m_container->show();
    if (!QFileInfo(clipPath).isFile())
        return;
    auto* movie = new QMovie(clipPath, QByteArray(), m_view);
    if (movie->isValid()) {
        m_movie = movie;
        m_view->setMovie(m_movie);
        m_movie->start(); // plays as soon as it is open, and loops
        return;
    }
    // The timer is parented to the view, so the container still owns it through the view.
    delete movie;
    // A clip in a format Qt cannot play: a drawn file-copy animation.
    m_timer = new QTimer(m_view);
    m_timer->setInterval(120);
    QObject::connect(m_timer, &QTimer::timeout, m_view, [this]() {
        const QSize s = m_view->size();
        QPixmap pm(s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = s.width(), h = s.height();
        p.setBrush(QColor(235, 200, 90));
        p.setPen(QColor(150, 120, 40));
        p.drawRect(4, h / 4, h / 2, h / 2);
        p.drawRect(w - 4 - h / 2, h / 4, h / 2, h / 2);
        const int span = w - 8 - h;
        // For example, with w=200 and h=40, the span is 152. Frames 0 to 9 move the box from x=24
        // to x=160, short of the right folder at 176.
        const int px = 4 + h / 2 + (m_frame % 10) * span / 10;
        p.setBrush(Qt::white);
        p.setPen(QColor(90, 90, 90));
        p.drawRect(px, h / 3, h / 3, h / 3);
        ++m_frame;
        m_view->setPixmap(pm);
    });
    m_timer->start();
}

void CAnimate32::AnimatePlay() {
    // After Destroy, or if Create was never called, play and stop do nothing.
    if (!m_container)
        return;
    if (m_movie)
        m_movie->start();
    else if (m_timer)
        m_timer->start();
}

void CAnimate32::AnimateStop() {
    if (!m_container)
        return;
    if (m_movie)
        m_movie->stop();
    if (m_timer)
        m_timer->stop();
}

bool CAnimate32::isPlaying() const {
    if (!m_container)
        return false;
    return (m_movie && m_movie->state() == QMovie::Running) || (m_timer && m_timer->isActive());
}

void CAnimate32::Destroy() {
    // Animation stops before deletion. The QPointer is null when the parent has already destroyed
    // the container, and deleting null does nothing.
    AnimateStop();
    delete m_container; // owns the view, the movie and the timer
    m_container = nullptr;
    m_view = nullptr;
    m_movie = nullptr;
    m_timer = nullptr;
}

} // namespace platform::ui
