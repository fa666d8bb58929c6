// Builds coordinate grids in code and reads them back as compact row texts.
#pragma once

#include "gridgraph/GridGraphModel.h"
#include "platform/ui/MessageBox.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace gridtest {

// A row as "pointNo|x|y|mark|kind" (columns 1..5).
inline void setRows(gridgraph::GridGraphModel& m, const QStringList& rows) {
    // Row 0 is the header and one spare row follows the data, so n rows need n + 2; Row_Count
    // below counts only the data.
    m.Area_Flex.resize(static_cast<int>(rows.size()) + 2, gridgraph::col::Count);
    // Every row from 1 is cleared so text from an earlier, longer grid does not survive the
    // resize.
    for (int r = 1; r < m.Area_Flex.rows(); ++r)
        m.Area_Flex.clearRow(r, 0);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = rows[i].split(QLatin1Char('|'));
        // value() gives an empty cell for missing parts, so "J1|116.3|39.5" leaves mark and kind
        // empty.
        for (int c = 0; c < 5; ++c)
            m.Area_Flex.setText(i + 1, c + 1, cells.value(c));
    }
    m.Area_Flex.numberRows();
    m.Row_Count = m.Area_Flex.rows() - 2;
    m.Area_Flex.setCurrent(1, 1);
}

// Data rows as "pointNo|x|y|mark|kind", trailing empty cells dropped.
inline QStringList rowsOf(const gridgraph::GridGraphModel& m) {
    QStringList out;
    // Stops before the spare row, and dropping trailing empty cells makes the output match what
    // setRows was given.
    for (int r = 1; r <= m.Area_Flex.rows() - 2; ++r) {
        QStringList cells;
        for (int c = 1; c < m.Area_Flex.cols(); ++c)
            cells << m.Area_Flex.text(r, c);
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Unlike rowsOf, this includes the spare last row.
inline QStringList rowNumbers(const gridgraph::GridGraphModel& m) {
    QStringList out;
    for (int r = 1; r < m.Area_Flex.rows(); ++r)
        out << m.Area_Flex.text(r, 0);
    return out;
}

// Records the control's events and keeps a private clipboard.
struct Recorder {
    int zbChanged = 0;
    std::vector<bool> enable;
    std::vector<int> types;
    int frameZB = 0;
    QString clipboard;

    // The clipboard ports read and write the clipboard string, so paste tests never touch the
    // system clipboard.
    void attach(gridgraph::GridGraphModel& m) {
        m.events.ZBChanged = [this] { ++zbChanged; };
        m.events.EnableStatus = [this](bool& f) { enable.push_back(f); };
        m.events.SetZBType = [this](int& t) { types.push_back(t); };
        m.events.FrameZB = [this] { ++frameZB; };
        m.ports.clipboardText = [this] { return clipboard; };
        m.ports.setClipboardText = [this](const QString& t) { clipboard = t; };
    }
};

inline QStringList texts(const platform::ui::MessageScript& s) {
    QStringList out;
    for (const auto& m : s.shown())
        out << m.text;
    return out;
}

} // namespace gridtest
