#pragma once

#include "shell/optionspanel.h"

class QCheckBox;

// gbHistory: whether every fetch is kept in the history database, and whether the hourly refresh tells of a
// promotion or a new award on the desktop.
class HistoryOptionsPanel final : public OptionsPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryOptionsPanel)

public:
    explicit HistoryOptionsPanel(QWidget *parent = nullptr);

    void Load(const OptionsValues &values) override;
    void Save(OptionsValues &values) const override;

private:
    QCheckBox *m_record = nullptr;
    QCheckBox *m_notify = nullptr;
};
