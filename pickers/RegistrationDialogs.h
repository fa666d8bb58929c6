// The dialogs on a registration database: the right pickers ID_SELECT_CK /
// ID_SELECT_TK (one registered right into the window of an existing right)
// and the import dialogs ID_SELECT_CKImport / ID_SELECT_TKImport (registered
// rights near the current zoning collected and imported in bulk).
#pragma once

#include "pickers/PickerDialog.h"
#include "pickers/RegistrationImportLogic.h"
#include "platform/db/Database.h"

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QRadioButton;

namespace pickers {

using RegistrationAccessPtr = std::shared_ptr<RegistrationAccess>;

// The two source options 登记项目 / 历史档案项目 in their frame.
class SourceOptions;

class RegisteredPicker : public PickerDialog {
    Q_OBJECT
public:
    // `apply` receives the picked right; it fills the asking window.
    RegisteredPicker(Registration which, RegistrationAccessPtr access,
                     std::function<void(const common::RegisteredRight&)> apply,
                     QWidget* parent = nullptr);

    QRadioButton* Option1(int index) const;
    // Another source: the chooser back to 全部内容, the words kept.
    void Option1_Click(int index);

protected:
    bool take(const common::Pick_Row_Rec& row) override;

private:
    void load(RegSource source, bool chooserToFirst);

    Registration m_which;
    RegistrationAccessPtr m_access;
    std::function<void(const common::RegisteredRight&)> m_apply;
    SourceOptions* m_sources = nullptr;
};

class ID_SELECT_CK : public RegisteredPicker {
    Q_OBJECT
public:
    ID_SELECT_CK(RegistrationAccessPtr access,
                 std::function<void(const common::RegisteredRight&)> apply,
                 QWidget* parent = nullptr)
        : RegisteredPicker(Registration::Mining, std::move(access), std::move(apply), parent) {}
};
class ID_SELECT_TK : public RegisteredPicker {
    Q_OBJECT
public:
    ID_SELECT_TK(RegistrationAccessPtr access,
                 std::function<void(const common::RegisteredRight&)> apply,
                 QWidget* parent = nullptr)
        : RegisteredPicker(Registration::Exploration, std::move(access), std::move(apply), parent) {
    }
};

class RegistrationImport : public PickerDialog {
    Q_OBJECT
public:
    // Lists the candidates near the zoning `faqUid` of `plan`; `reload` is
    // called after an import (the asking window reads its list again).
    RegistrationImport(Registration which, RegistrationAccessPtr access,
                       platform::db::ConnectionPtr plan, QString faqUid,
                       std::function<void()> reload, QWidget* parent = nullptr);

    QTableView* MEDSFLEX() const { return m_collectedView; }
    CollectedModel* collected() const { return m_collected; }
    QLabel* Label3_1() const { return m_collectedCount; }
    QRadioButton* Option1(int index) const;
    const Authority& authority() const { return m_authority; }

    // Another source: the words emptied, the chooser and the collected rows
    // kept.
    void Option1_Click(int index);
    // The popup items 选中 (candidates selected in MEDFLEX) and 删除
    // (collected rows selected in MEDSFLEX).
    void SELXM_Click();
    void DELXM_Click();
    // Double click on a candidate: collected (see CollectedModel).
    void MEDFLEX_DblClick() { listDoubleClicked(); }
    // Double click on a collected row: it goes.
    void MEDSFLEX_DblClick();
    // Right press on a collected row (mining): it moves into the first place.
    void moveToFirst(int row);

protected:
    bool take(const common::Pick_Row_Rec&) override { return false; }
    void okPressed() override;
    void listDoubleClicked() override;
    void enterPressed(QWidget* from) override;
    void refilled() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(RegSource source);
    void popup(bool candidates, const QPoint& at);
    void countCollected();
    // The candidate list's selected rows, first to last.
    std::pair<int, int> selectedSpan(QTableView* view) const;

    Registration m_which;
    RegistrationAccessPtr m_access;
    platform::db::ConnectionPtr m_plan;
    QString m_faqUid;
    std::function<void()> m_reload;
    Authority m_authority;
    RegSource m_source = RegSource::Registered;
    SourceOptions* m_sources = nullptr;
    CollectedModel* m_collected = nullptr;
    QTableView* m_collectedView = nullptr;
    QLabel* m_collectedCount = nullptr;
};

class ID_SELECT_CKImport : public RegistrationImport {
    Q_OBJECT
public:
    ID_SELECT_CKImport(RegistrationAccessPtr access, platform::db::ConnectionPtr plan,
                       QString faqUid, std::function<void()> reload, QWidget* parent = nullptr)
        : RegistrationImport(Registration::Mining, std::move(access), std::move(plan),
                             std::move(faqUid), std::move(reload), parent) {}
};
class ID_SELECT_TKImport : public RegistrationImport {
    Q_OBJECT
public:
    ID_SELECT_TKImport(RegistrationAccessPtr access, platform::db::ConnectionPtr plan,
                       QString faqUid, std::function<void()> reload, QWidget* parent = nullptr)
        : RegistrationImport(Registration::Exploration, std::move(access), std::move(plan),
                             std::move(faqUid), std::move(reload), parent) {}
};

} // namespace pickers
