# Writes the settings file with the demo database as working database, unless
# a settings file is already there. Lines end in CR LF.
if(NOT EXISTS "${INI}")
  file(WRITE "${INI}" "[Zenvora]\r\nDSN=${DSN}\r\n")
endif()
