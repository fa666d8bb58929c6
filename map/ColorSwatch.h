// A colour swatch of the map's dialogs: a framed box showing a layer
// colour; a double click asks for a new one. The colour chooser can be
// replaced (tests answer it without a dialog).
#pragma once

#include "map/core/MapLayers.h"

#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>

namespace map {

QColor toQColor(Map_Color c);
Map_Color fromQColor(const QColor& c);

// Asks for a colour starting from `start`; nothing when cancelled.
using ColorChooser = std::function<std::optional<Map_Color>(QWidget* parent, Map_Color start)>;
void setColorChooser(ColorChooser chooser);
std::optional<Map_Color> chooseColor(QWidget* parent, Map_Color start);

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    void setColor(Map_Color c);
    Map_Color color() const { return m_color; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Map_Color m_color = 0xFFFFFF;
};

} // namespace map
