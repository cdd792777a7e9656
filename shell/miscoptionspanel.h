#pragma once

#include "shell/optionspanel.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

// gbMisc: start with the session, fetch at start, hourly refresh, automatic saves and their folder, picture hints
// and sounds.
class MiscOptionsPanel final : public OptionsPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiscOptionsPanel)

public:
    static constexpr int kMaxPathLength = 255;

    explicit MiscOptionsPanel(QWidget *parent = nullptr);

    void Load(const OptionsValues &values) override;
    /// The folder as typed; the dialog's owner replaces one that does not exist.
    void Save(OptionsValues &values) const override;

private:
    QCheckBox *AddCheckBox(QGridLayout *layout, const QString &name, const QString &caption, const QString &hint,
                           const QString &labelHint = QString());
    void ChooseFolder();

    QCheckBox *m_autoStart = nullptr;
    QCheckBox *m_autoLoad = nullptr;
    QCheckBox *m_showHint = nullptr;
    QCheckBox *m_autoRefresh = nullptr;
    QCheckBox *m_autoSave = nullptr;
    QLineEdit *m_autoSavePath = nullptr;
    QCheckBox *m_sound = nullptr;
    QCheckBox *m_rankNotice = nullptr;
};
