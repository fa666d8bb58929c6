// The small waiting window with its four-picture animation, shown while a
// record window or a report loads; and the animation wrapper and the
// wheel entry points that other windows call.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QMovie;
class QTimer;

namespace platform::ui {

// The picture index of the animation (0 to 3), advanced by each tick.
struct LoadPromLogic {
    int index = 0;
    // Returns the picture to show now and advances the index.
    int tick() {
        const int shown = index;
        index = (index + 1) % 4;
        return shown;
    }
};

class LOADPROM : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kDefaultCaption = "正在加载进程,请等候...";

    explicit LOADPROM(QWidget* parent = nullptr);
    ~LOADPROM() override;

    void Timer1_Timer();
    bool timerRunning() const;
    int visiblePicture() const;

    QLabel* Image1[4] = {};
    QLabel* Label1 = nullptr; // the wait text; callers may set their own
    QTimer* Timer1 = nullptr;
    LoadPromLogic logic;

private:
    bool m_cursorSet = false;
};

// Shows LOADPROM modelessly for the lifetime of the guard, with the
// caller's wait text (the default one when empty).
class ProgressGuard {
public:
    explicit ProgressGuard(QWidget* parent = nullptr, const QString& caption = QString());
    LOADPROM* window() const { return m_window; }
    ~ProgressGuard();
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    LOADPROM* m_window;
};

// Plays a clip in a child window of a parent widget (the import's file-copy
// animation). A clip that cannot be read leaves the windows empty.
class CAnimate32 {
public:
    CAnimate32() = default;
    ~CAnimate32();
    CAnimate32(const CAnimate32&) = delete;
    CAnimate32& operator=(const CAnimate32&) = delete;

    void Create(QWidget* parent, const QString& clipPath, int x, int y, int width, int height);
    void AnimatePlay();
    void AnimateStop();
    void Destroy();

    bool isCreated() const { return !m_container.isNull(); }
    bool isPlaying() const;

private:
    QPointer<QWidget> m_container;
    QLabel* m_view = nullptr;
    QMovie* m_movie = nullptr;
    QTimer* m_timer = nullptr; // the built-in animation when the clip is no movie
    int m_frame = 0;
};

// Mouse-wheel scrolling of the windows' lists is left to Qt: both entry
// points do nothing.
inline void Hook_Wheel(QWidget*, QWidget* = nullptr, QWidget* = nullptr, int = 0) {}
inline void UnHook_Wheel(QWidget*) {}

} // namespace platform::ui
