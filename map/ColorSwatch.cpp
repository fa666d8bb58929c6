/*
 * Converts between Map_Color and QColor, picks a colour through a replaceable chooser, and shows
 * one colour as a framed swatch that emits doubleClicked when double-clicked.
 */
#include "map/ColorSwatch.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace map {

namespace {

// A function-local static, so a chooser set once holds until it is replaced. An empty chooser
// falls back to the colour dialog.
ColorChooser& chooserSlot() {
    static ColorChooser chooser;
    return chooser;
}

} // namespace

QColor toQColor(Map_Color c) {
    // The low byte is red, then green, then blue: 0x0000FF gives red 255, and fromQColor maps it
    // back with red + 256·green + 65536·blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Map_Color fromQColor(const QColor& c) {
    return Map_Color(c.red() + 256 * c.green() + 65536 * c.blue());
}

void setColorChooser(ColorChooser chooser) {
    chooserSlot() = std::move(chooser);
}

std::optional<Map_Color> chooseColor(QWidget* parent, Map_Color start) {
    if (chooserSlot())
        return chooserSlot()(parent, start);
    const QColor c = QColorDialog::getColor(toQColor(start), parent);
    // A cancelled dialog returns an invalid colour, which becomes no value.
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c);
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    // Without automatic fill the Window colour set by setColor would not be painted.
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("双击选择颜色"));
    // Applies the default colour, 0xFFFFFF (white), to the palette.
    setColor(m_color);
}

void ColorSwatch::setColor(Map_Color c) {
    m_color = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
}

void ColorSwatch::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    emit doubleClicked();
}

} // namespace map
