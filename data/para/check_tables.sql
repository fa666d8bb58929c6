-- Parameters of the data-check tool.

-- One row per error code: 错误编码 four digits, the first naming the table
-- (1 zoning, 2 existing exploration, 3 existing mining, 4 planned exploration,
-- 5 planned mining); 错误类型 "错误" or "警告".
CREATE TABLE 数据错误描述 (
    错误编码 VARCHAR(4) NOT NULL,
    字段名称 VARCHAR(50) NOT NULL,
    检查表名 VARCHAR(50) NOT NULL,
    错误类型 VARCHAR(10) NOT NULL,
    错误描述 VARCHAR(255) NOT NULL
);

-- Valid values of the choice fields by category (1 NA_AREA_TYPE,
-- 2 NA_PERAMBULATE_PHASE, 3 NA_MINE_TYPE, 4 NA_PERAMBULATE_GRADE,
-- 5 NA_HAZARD_TYPE, 6 NA_SETTING_TYPE of planned exploration, 7 NA_SETTING_TYPE
-- of planned mining, 8 NA_SELL_TREAMENT, 9 IN_CONTRIBUTION_KIND); 代码 0 heads
-- each category and is never a valid value.
CREATE TABLE 综合词表 (
    类别 SMALLINT,
    代码 INTEGER,
    名称 VARCHAR(50)
);
