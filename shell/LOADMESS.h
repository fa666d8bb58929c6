// The splash window shown while the program starts.
#pragma once

#include <QWidget>

class QLabel;

namespace shell {

class LOADMESS : public QWidget {
    Q_OBJECT
public:
    explicit LOADMESS(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
};

// Centres a top-level window on its screen.
void centreOnScreen(QWidget* w, int verticalDivisor = 2);

} // namespace shell
