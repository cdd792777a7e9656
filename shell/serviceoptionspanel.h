#pragma once

#include "shell/optionspanel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// gbStatsService: the stats service the fetches ask, one of the known ones or an address of the user's, and how
// long a request may take.
class ServiceOptionsPanel final : public OptionsPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceOptionsPanel)

public:
    explicit ServiceOptionsPanel(QWidget *parent = nullptr);

    void Load(const OptionsValues &values) override;
    void Save(OptionsValues &values) const override;

    /// False while an address of the user's is chosen that the stats client could not use.
    bool IsValid() const;

signals:
    void ValidityChanged(bool valid);

private:
    bool IsCustom() const;
    void ChoiceChanged();

    QComboBox *m_service = nullptr;
    QLineEdit *m_host = nullptr;
    QLabel *m_hostError = nullptr;
    QSpinBox *m_timeout = nullptr;
    QLabel *m_runServer = nullptr;
};
