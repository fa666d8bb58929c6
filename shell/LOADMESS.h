// The splash window shown while the program starts.
#pragma once

#include "platform/ui/Windows.h"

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

using platform::ui::centreOnScreen;

} // namespace shell
