-- Dictionary database: code lists shared by all four programs (read-only).

-- Administrative divisions (GB/T 2260). Codes are text: the programs compare
-- them with LEFT/RIGHT and with quoted literals.
CREATE TABLE 行政区代码 (
    代码 VARCHAR(6),
    名称 VARCHAR(50)
);
CREATE INDEX IX_行政区代码 ON 行政区代码 (代码);

CREATE TABLE 矿类词表 (
    代码 INTEGER NOT NULL,
    矿类名称 VARCHAR(50) NOT NULL
);

-- 设计规模 / 设计规模2: units of the design scale offered for the mineral.
CREATE TABLE 矿产代码词表 (
    矿类 INTEGER NOT NULL,
    矿产代码 INTEGER NOT NULL,
    矿产名称 VARCHAR(50),
    设计规模 VARCHAR(50),
    设计规模2 VARCHAR(50)
);
CREATE INDEX IX_矿产代码词表 ON 矿产代码词表 (矿产代码);

-- One row per mineral that carries reserves; each unit column holds one unit.
CREATE TABLE 储量单位词表 (
    矿类 INTEGER,
    矿产代码 INTEGER,
    矿产名称 VARCHAR(50),
    金属量单位 VARCHAR(50),
    矿石量单位 VARCHAR(50)
);
CREATE INDEX IX_储量单位词表 ON 储量单位词表 (矿产代码);

-- Groups: a header row (代码 0, 名称 = registration field name), then its entries.
CREATE TABLE 综合词表 (
    类别 SMALLINT,
    代码 INTEGER,
    名称 VARCHAR(50)
);

-- Reference areas. 序号 is numeric so that it sorts as a number and still
-- matches the quoted text a zoning keeps in DQ_UID.
CREATE TABLE 国家规划区域 (
    序号 INTEGER,
    区域名称 VARCHAR(255),
    区域面积 DOUBLE,
    设立时间 DATETIME,
    主要矿种 VARCHAR(255),
    批准文号 VARCHAR(255),
    区域坐标 TEXT
);

CREATE TABLE 整装勘查区 (
    序号 INTEGER,
    区域名称 VARCHAR(255),
    区域面积 DOUBLE,
    设立时间 DATETIME,
    主要矿种 VARCHAR(255),
    批准文号 VARCHAR(255),
    区域坐标 TEXT
);
