// The tree control of the issuing-authority chooser on a right window's
// basic page, wired to the chooser's handlers.
#pragma once

#include "records/rights/RightWindowLogic.h"

#include <functional>

class QTreeWidget;
class QWidget;

namespace records::rights {

// Creates the control on page, hidden, with window as its event filter
// (the window closes the chooser when the control loses the focus).
// refresh redraws the window after a click; codeBox gets the focus after
// the double click that closes the chooser.
QTreeWidget* makeAuthorityTree(QWidget* page, QWidget* window, AuthorityChooser& chooser,
                               const std::function<void()>& refresh, QWidget* codeBox);

} // namespace records::rights
