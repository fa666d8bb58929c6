/*
 * Runs start-up in order: parameters, then the database choice, then the comparison window,
 * returning nothing at the first step that fails.
 */
#include "compare/Mossgard.h"

#include "checktool/spatial/geo/CheckCoord.h"
#include "compare/FileCompSet.h"
#include "platform/ui/MessageBox.h"

namespace compare {

std::unique_ptr<MossgardSession> Main(const QString& programDir) {
    checktool::spatial::Ellipsoid_Flag = true;
    auto session = std::make_unique<MossgardSession>();
    session->setup = std::make_unique<CompareSetup>(programDir);
    if (!session->setup->Load_Comp_Para()) {
        platform::ui::msgBox(QStringLiteral("缺少系统运行所必须的参数文件..."),
                             platform::ui::Icon::Critical, QStringLiteral("错误"));
        return nullptr;
    }
    {
        // The dialog is scoped so it is destroyed before the window is built.
        File_Comp_Set choice(*session->setup);
        choice.exec();
        if (choice.Comp_Accepted != 1)
            return nullptr;
    }
    // The window keeps a reference to the setup; setup is declared first in MossgardSession, so it
    // is destroyed after the window.
    session->window = std::make_unique<File_Comp>(*session->setup);
    if (!session->window->Form_Load())
        return nullptr;
    return session;
}

} // namespace compare
