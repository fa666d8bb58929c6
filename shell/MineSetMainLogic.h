// The main window's logic: its command table, the zoning requirement, the
// Edit-menu forwarding, the check tool's start and the closing steps.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

enum class CommandKind {
    RecordWindow, // modeless child window; toolbar and status bar hidden meanwhile
    Modeless,     // modeless child window; the toolbar stays
    Modal,
    Import, // loaded first; shown modally when its Load accepted a file
    CheckTool,
    Exit,
};

struct CommandInfo {
    const char* key;
    const char* caption;
    bool needsZoning;
    CommandKind kind;
    int dicKind; // DIC_Kind set before the window opens (0: none)
    bool separatorAfter;
};

struct MenuInfo {
    const char* key;
    const char* caption;
    const char* toolTip;
    int firstCommand; // index into commandTable()
    int commandCount; // 0 for a plain button
};

class MineSetMainLogic {
public:
    static const CommandInfo* commandTable(int* count);
    static const CommandInfo* command(const QString& key);
    static const MenuInfo* menuTable(int* count);

    // "Zenvora软件 - V3.1.0"
    static QString caption(const QString& version);
    // "V" & major & "." & minor & "." & revision.
    static QString versionWord(const QString& version);
    // Picture1 index 0 to 4 by the screen size in pixels.
    static int backgroundIndex(int width, int height);

    // The edit command of an E_MENU index (0 for the separator).
    static int editCommandFor(int index);

    // Shows "请先在区划管理中选择区划！" when the command needs a zoning and
    // none is current; true when the command may go on.
    static bool checkZoning(const QString& key);

    // The TEST command: needs a zoning and the check tool in the program
    // folder; starts it with the access word, the version and the zoning.
    static bool startCheckTool(const QString& version);
    static QStringList checkToolArguments(const QString& version);

    // Status bar panel texts 1 to 4 from the application state.
    static QStringList statusTexts();
    static QString zoningPanelText();

    // Closing steps after the child windows: the current zoning into
    // para.sys, links released, scratch files removed, connections closed.
    static void unloadSteps();
    static void storeCurrentZoning();
};

} // namespace shell
