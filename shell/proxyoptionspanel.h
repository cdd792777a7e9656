/*
 * Declares the options group that edits the proxy part of OptionsValues, filled by Load and read
 * back by Save.
 */
#pragma once

#include "shell/optionspanel.h"

class QCheckBox;
class QLineEdit;

// gbProxy: the proxy of every HTTP request.
class ProxyOptionsPanel final : public OptionsPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxyOptionsPanel)

public:
    explicit ProxyOptionsPanel(QWidget *parent = nullptr);

    void Load(const OptionsValues &values) override;
    void Save(OptionsValues &values) const override;

private:
    // The constructor sets these pointers, so Load and Save use them without a null check.
    QCheckBox *m_basicAuthentication = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
};
