-- Layout of the comparison tool: one row per compared table (序号 1 to 6).
CREATE TABLE 对比参数 (
    序号 SMALLINT,
    表名称 VARCHAR(50),
    表头名称 VARCHAR(255),
    字段名称 VARCHAR(255),
    表头长度 VARCHAR(255),
    显示位置 VARCHAR(100),
    显示列数 SMALLINT
);
