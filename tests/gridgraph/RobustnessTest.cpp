// Odd texts and grids never crash the reader, writer, checks, area or drawing.
#include "gridgraph/RingDrawing.h"

#include "GridFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

using namespace gridgraph;

namespace {

TEST(Robustness, RandomTextsAndGrids) {
    const QStringList tokens = {"",     "1",   "2",    "3",       "*",        "J1",       "116.3",
                                "39.5", "abc", "3,5",  "-1",      "40000",    "\r\n",     "，",
                                " 0 ",  "1e9", "&H10", "3500000", "39500000", "10500000", "标高"};
    // The seed is fixed, so every run goes through the same 400 rounds and any text that fails can
    // be produced again.
    std::mt19937 rng(20241217);
    // Each yes/no question is answered Yes and every other message Ok, so no message box waits for
    // input during a round.
    platform::ui::MessageScript script([](const platform::ui::Message& m) {
        return m.buttons == platform::ui::Buttons::YesNo ? platform::ui::Answer::Yes
                                                         : platform::ui::Answer::Ok;
    });
    QImage img(253, 253, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < 400; ++round) {
        QString text;
        // A round uses 0 to 39 tokens; when rng() % 5 is 0 no comma follows the token, so
        // neighbouring tokens also run together into one value.
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += tokens[static_cast<int>(rng() % tokens.size())] + (rng() % 5 ? "," : "");
        GridGraphModel m;
        gridtest::Recorder rec;
        rec.attach(m);
        m.setZB_String(text);
        m.init_grid_graph();
        // Random edits on top.
        for (int k = 0; k < 5; ++k) {
            // The row is drawn from 1 up to the grid's row count, and the column from 1 to 5.
            const int r = 1 + static_cast<int>(rng() % static_cast<unsigned>(m.Area_Flex.rows()));
            const int c = 1 + static_cast<int>(rng() % 5);
            m.Area_Flex.setText(r, c, tokens[static_cast<int>(rng() % tokens.size())]);
        }
        rec.clipboard = text;
        m.setSelection(1, 1, static_cast<int>(rng() % 4), 1 + static_cast<int>(rng() % 5));
        m.Area_Flex_KeyDown(keys::V, keys::CtrlBit);
        const QString written = m.ZB_String();
        // Whatever the grid holds, the text written reads back.
        if (m.Area_Flex.rows() > 2) {
            GridGraphModel back;
            back.setZB_String(written);
            back.init_grid_graph();
            // If the row before the entry row is not a ring end, the writer closes the last ring
            // with an empty trailer, and that trailer reads back as one extra row.
            const int open = isRingEndRow(m.Area_Flex, m.Area_Flex.rows() - 2) ? 0 : 1;
            EXPECT_EQ(back.Row_Count, m.Row_Count + open) << written.toStdString();
            for (int r = 1; r <= m.Row_Count; ++r)
                EXPECT_EQ(back.Area_Flex.text(r, col::PointNo).isEmpty(),
                          m.Area_Flex.text(r, col::PointNo).trimmed().isEmpty())
                    << written.toStdString();
        }
        for (int mode : {0, 1, 2}) {
            int md = mode;
            // Check_ZB takes its mode by reference, so each mode is copied into md first.
            m.Check_ZB(md);
        }
        m.Area_Calc();
        m.Build_Rings();
        m.Fill_Legend();
        for (bool horizontal : {true, false}) {
            m.options.horizontal = horizontal;
            m.options.transparent = rng() % 2;
            QPainter p(&img);
            Draw_Rings(p, img.size(), m);
        }
    }
}

} // namespace
