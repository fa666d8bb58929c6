// The print preview of the map: an A4 page at half size with title,
// subtitle, the map in a double frame and the legend; 打 印 prints the same
// page at full size on the program's printer (a PDF when none is installed).
#pragma once

#include "map/core/MapLayers.h"
#include "map/core/MapPrint.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;

namespace map {

class FrmMapPrinT : public QDialog {
    Q_OBJECT
public:
    // `imageFile`: the map picture as shown; `drawMap` draws the same map in
    // the picture's coordinates at any resolution (for paper).
    FrmMapPrinT(const QString& imageFile, QSize mapSize, const Map_Layer_Table& layers,
                std::function<void(QPainter&)> drawMap, QWidget* parent = nullptr);

    // Composes the preview page anew.
    void Compose_Print_Preview();
    // Prints on that printer (the program's printer for the button).
    bool printOn(QPrinter& printer);
    const QImage& previewImage() const { return m_page; }
    Print_Page page() const;
    QLineEdit* titleBox() const { return m_title; }
    QLineEdit* subtitleBox() const { return m_subtitle; }
    QCheckBox* legendBox() const { return m_legend; }

private:
    QImage m_map;
    QSize m_mapSize;
    const Map_Layer_Table& m_layers;
    std::function<void(QPainter&)> m_drawMap;
    QImage m_page;
    QLabel* m_pic;
    QLineEdit* m_title;
    QLineEdit* m_subtitle;
    QCheckBox* m_legend;
};

} // namespace map
