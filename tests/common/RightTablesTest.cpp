/*
 * Checks the right-table catalogue against the plan template SQL file. Each catalogued table's
 * fields must be the template's columns in the same order, with fitting kinds and non-empty
 * captions. The fields marked for mineral rows must be the four keys followed by the table's
 * mineral columns. The catalogue order, the layer order, and each table's name, layer name, title
 * and licence-or-type column must also match fixed values. templateColumns reads the column list
 * from the template text, and kindFits decides which SQL types a FieldKind accepts.
 */
#include "common/RightTables.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace common;

namespace {

// The first two words of one column line in the template.
struct Column {
    QString name;
    QString type;
};

// The columns of one table as the plan template creates it.
std::vector<Column> templateColumns(const QString& table) {
    QFile f(QStringLiteral(ZEN_SOURCE_DIR) + QStringLiteral("/data/plan/plan_tables.sql"));
    // An unreadable template gives an empty list, which then fails the size assertion for any
    // table that has fields.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString sql = QString::fromUtf8(f.readAll());
    // The table name goes into the pattern unescaped. The capture holds everything between "CREATE
    // TABLE <name> (" and the closing ");", and stops at the first semicolon.
    const QRegularExpression create(QStringLiteral("CREATE TABLE %1 \\(([^;]*)\\);").arg(table));
    const auto m = create.match(sql);
    std::vector<Column> out;
    if (!m.hasMatch())
        return out;
    // Each line is trimmed and loses one trailing comma, so "QT_A DOUBLE," yields {QT_A, DOUBLE}.
    // Lines with fewer than two words are skipped.
    for (QString line : m.captured(1).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.endsWith(QLatin1Char(',')))
            line.chop(1);
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            out.push_back({parts[0], parts[1]});
    }
    return out;
}

// Key and Text accept VARCHAR of any length, LongText only TEXT, Number DOUBLE, INTEGER or
// SMALLINT, and Date only DATETIME. A kind outside the switch fits nothing.
bool kindFits(FieldKind kind, const QString& type) {
    switch (kind) {
    case FieldKind::Key:
    case FieldKind::Text:
        return type.startsWith(QLatin1String("VARCHAR"));
    case FieldKind::LongText:
        return type == QLatin1String("TEXT");
    case FieldKind::Number:
        return type == QLatin1String("DOUBLE") || type == QLatin1String("INTEGER") ||
               type == QLatin1String("SMALLINT");
    case FieldKind::Date:
        return type == QLatin1String("DATETIME");
    }
    return false;
}

} // namespace

// Every column of the template, in its order and of a fitting kind, and
// nothing else: the catalogue is what the tables hold.
TEST(RightTables, FieldsAreTheTemplateColumnsInOrder) {
    for (const RightTableInfo* t : rightTables()) {
        const std::vector<Column> cols = templateColumns(t->table);
        ASSERT_EQ(cols.size(), t->fields.size()) << t->table.toStdString();
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const RightField& f = t->fields[i];
            EXPECT_EQ(f.name, cols[i].name) << t->table.toStdString();
            EXPECT_TRUE(kindFits(f.kind, cols[i].type))
                << t->table.toStdString() << " " << f.name.toStdString();
            EXPECT_FALSE(f.caption.isEmpty()) << f.name.toStdString();
        }
        // Besides matching the template order, every box field, the coordinate field and the four
        // named columns must resolve through field().
        for (const QString& box : boxFields())
            EXPECT_TRUE(t->field(box)) << box.toStdString();
        EXPECT_TRUE(t->field(QString::fromLatin1(kCoordinateField)));
        for (const QString& c : {t->nameField, t->licenceOrType, t->areaField, t->mineralField})
            EXPECT_TRUE(t->field(c)) << t->table.toStdString() << " " << c.toStdString();
    }
}

// The mineral rows carry exactly the fields marked as theirs: the four keys
// and the table's mineral columns.
TEST(RightTables, MineralRowsCarryTheirColumns) {
    // The marked fields must equal these four keys followed by mineralColumns(), in that order.
    // The counts per kind are 6, 6, 5 and 1, and the first mineral column is always mineralField.
    const QStringList keys{QStringLiteral("ITEM_UID"), QStringLiteral("FAQ_UID"),
                           QStringLiteral("QT_SEQUENCE"), QStringLiteral("ID_MINE_NO")};
    const struct {
        RightKind kind;
        int columns; // code, type, four reserve columns
    } cases[] = {{RightKind::SettedMining, 6},
                 {RightKind::PlannedMining, 6},
                 {RightKind::SettedExploration, 5},
                 {RightKind::PlannedExploration, 1}};
    for (const auto& c : cases) {
        const RightTableInfo& t = rightTable(c.kind);
        QStringList marked;
        for (const RightField& f : t.fields)
            if (f.mineralRow)
                marked << f.name;
        EXPECT_EQ(marked, keys + t.mineralColumns()) << t.table.toStdString();
        EXPECT_EQ(t.mineralColumns().size(), c.columns) << t.table.toStdString();
        EXPECT_EQ(t.mineralColumns().front(), t.mineralField);
    }
}

// Kind order and layer order are the two fixed orders the programs use.
TEST(RightTables, KindAndLayerOrders) {
    const struct {
        RightKind kind;
        const char* table;
        const char* layer;
        int layerIndex;
        const char* title;
        const char* licenceOrType;
        bool mining;
    } cases[] = {
        {RightKind::SettedMining, "DB_SETTED_MINING", "已设采矿权区", 3,
         "附表3 已设采矿权基本情况表", "ID_LICENCEID", true},
        {RightKind::SettedExploration, "DB_SETTED_PERAMBULATE", "已设探矿权区", 2,
         "附表2 已设探矿权基本情况表", "ID_LICENCEID", false},
        {RightKind::PlannedMining, "DB_PLAN_MINING", "拟设采矿权区", 5,
         "附表5 拟设采矿权基本情况表", "NA_SETTING_TYPE", true},
        {RightKind::PlannedExploration, "DB_PLAN_PERAMBULATE", "拟设探矿权区", 4,
         "附表4 拟设探矿权基本情况表", "NA_SETTING_TYPE", false},
    };
    // k walks rightTables() in case order, which fixes the catalogue order: SettedMining,
    // SettedExploration, PlannedMining, PlannedExploration.
    int k = 0;
    for (const auto& c : cases) {
        const RightTableInfo& t = rightTable(c.kind);
        EXPECT_EQ(rightTables()[static_cast<std::size_t>(k++)], &t);
        EXPECT_EQ(t.table, QString::fromLatin1(c.table));
        EXPECT_EQ(t.layerName, QString::fromUtf8(c.layer));
        EXPECT_EQ(t.title, QString::fromUtf8(c.title));
        EXPECT_EQ(t.licenceOrType, QString::fromLatin1(c.licenceOrType));
        EXPECT_EQ(t.mining(), c.mining);
        // layerIndex minus 2 indexes rightTablesByLayer(), so the layer order is SettedExploration
        // (2), SettedMining (3), PlannedExploration (4), PlannedMining (5).
        EXPECT_EQ(rightTablesByLayer()[static_cast<std::size_t>(c.layerIndex - 2)], &t);
        EXPECT_EQ(rightKindOfTable(t.table), c.kind);
    }
    // Lookup by table name is case-sensitive, and a table outside the catalogue gives an empty
    // result.
    EXPECT_FALSE(rightKindOfTable(u"db_setted_mining"));
    EXPECT_FALSE(rightKindOfTable(u"DB_FORMULA_AREA_MESS"));
}
