-- System parameters of the main program: one row.
-- 参数1 holds the key of the current zoning at the last exit; the two groups
-- of five columns hold the links to the registration databases (passwords
-- are stored protected, hence the room in the password columns).
CREATE TABLE 系统参数表 (
    参数1 VARCHAR(32),
    允许采矿权连接 SMALLINT,
    采矿权连接方式 SMALLINT,
    采矿权数据源名 VARCHAR(255),
    采矿权用户名 VARCHAR(50),
    采矿权密码 TEXT,
    允许探矿权连接 SMALLINT,
    探矿权连接方式 SMALLINT,
    探矿权数据源名 VARCHAR(255),
    探矿权用户名 VARCHAR(50),
    探矿权密码 TEXT
);
