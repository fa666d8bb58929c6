// The map view without a window: which part of the map is seen at which
// magnification, the conversions between map and picture coordinates, the
// zoom and pan steps of the tools, hit tests and the zoom onto a feature.
// Picture units are the map picture's pixels.
#pragma once

#include "map/core/MapLayers.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace map {

// The selection handed between the map and the windows that open it.
struct Map_Selection {
    QString Cur_Select_UID;   // key of the selected feature, "" for none
    int Cur_Select_Layer = 0; // layer number (index + 1) of the last hit; -1 while a seek finds nothing
    bool Map_Data_OK = false; // zoom onto Cur_Select_UID at the next activation
};
Map_Selection& Map_Select();

// The drawing positions: layers are drawn in ascending SNo from 1 to 10.
inline constexpr int Max_Draw_Order = 10;

// Highest magnification, in tenths.
inline constexpr std::int32_t Max_Zoom_Level = 500000;

// Whether the layer's attribute filter hides the feature.
bool Is_Feature_Filtered(const Map_Layer_Rec& layer, const Map_Feature_Rec& feature);

// Boxes of every feature with points, per layer, for the features that
// meet a window or hold a point, without looking at the others.
class Map_Index {
public:
    Map_Index();
    ~Map_Index();
    Map_Index(Map_Index&&) noexcept;
    Map_Index& operator=(Map_Index&&) noexcept;

    void build(const Map_Layer_Table& table);
    // Feature indices of the layer whose box meets the rectangle (touching
    // counts), ascending.
    void query(int layer, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
               std::vector<int>& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct Map_Fit {
    double left = 0, top = 0, scale = 1; // scale: map units per picture unit
};
// Fits the extent into the inner 90 % of a picture of that size.
Map_Fit Full_Extent_Fit(double width, double height, const Map_Extent& extent);

// A found feature: layer index and feature index.
struct Feature_Ref {
    int layer = -1, feature = -1;
    bool valid() const { return layer >= 0; }
};

class Map_View {
public:
    // View state, as the window keeps it.
    std::int32_t Fit_Left = 0, Fit_Top = 0;
    double Fit_Scale = 1000; // map units per picture unit × 1000
    std::int32_t Pan_X = 0, Pan_Y = 0;
    std::int32_t Canvas_Width = 0, Canvas_Height = 0;
    std::int32_t Last_Pic_Width = 0, Last_Pic_Height = 0;
    std::int32_t View_Left = 0, View_Right = 0, View_Top = 0, View_Bottom = 0;
    std::int32_t Zoom_Level = 10;

    Map_View(const Map_Layer_Table& table, const Map_Index& index) : m_table(&table), m_index(&index) {}

    const Map_Layer_Table& table() const { return *m_table; }
    const Map_Index& index() const { return *m_index; }

    // The picture's size; every step below reads it.
    void setPictureSize(int width, int height) { m_width = width, m_height = height; }
    int pictureWidth() const { return m_width; }
    int pictureHeight() const { return m_height; }

    // The state part of a redraw: the fit, and with `reset` the full extent.
    void Prepare_Draw(bool reset);
    void Calc_View_Window();

    // Map point to picture point, and back (rounded to whole units).
    QPointF toPicture(double x, double y) const {
        const double z = Zoom_Level * 0.1;
        return {((x - m_min_x) / m_scale + Fit_Left) * z - Pan_X,
                ((m_max_y - y) / m_scale + Fit_Top) * z - Pan_Y};
    }
    void Screen_To_World(double x, double y, std::int32_t& mx, std::int32_t& my) const;

    // The layout of a new picture size, keeping magnification and centre;
    // true when it went back to the full extent.
    bool Resize(int width, int height);
    // Zoom-in click at (x, y): 1.5 times, the point stays under the pointer.
    void Zoom_In_At(double x, double y);
    // Zoom-in band; a band under 20 twips either way is a click at (x, y).
    void Zoom_In_Band(const QRectF& band, double x, double y);
    // Zoom-out click: 1/1.5, back to the full extent below 10.
    void Zoom_Out_At(double x, double y);
    // How far the picture may be dragged: the canvas edges.
    QPointF Clamp_Drag(QPointF offset) const;
    // The end of a pan drag that moved the picture by `offset`.
    void Pan_By(QPointF offset);
    // Arrow keys (Qt::Key_Left … Key_Down); false when the step is not allowed.
    bool Arrow_Key(int key);
    // The overview frame released with its top-left at (left, top) in an
    // overview `eyeScale` times the picture.
    void Pan_To_Overview(double left, double top, double eyeScale);

    // The topmost shown, unfiltered feature under the map point.
    Feature_Ref Hit_Test_Feature(std::int32_t mx, std::int32_t my) const;
    // The first feature, in layer and feature order, with this key.
    Feature_Ref Find_Feature(const QString& uid) const;
    // Zooms onto the feature: its larger side fills the view's inner 90 %.
    void Zoom_To_Feature(const Map_Feature_Rec& f);

private:
    const Map_Layer_Table* m_table;
    const Map_Index* m_index;
    int m_width = 0, m_height = 0;
    double m_scale = 1, m_min_x = 0, m_max_y = 0;
    void setCanvas();
};

} // namespace map
