#pragma once

#include "shell/optionspanel.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// gbFTP: publishing each fetch by FTP, the files to publish and the account. The account is asked for only while
// publishing is on and at least one file is chosen.
class FtpOptionsPanel final : public OptionsPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpOptionsPanel)

public:
    explicit FtpOptionsPanel(QWidget *parent = nullptr);

    void Load(const OptionsValues &values) override;
    void Save(OptionsValues &values) const override;

    /// What the TLS choice means for the password, as the note beside it says.
    static QString TlsNote(FtpTls tls);

private:
    void cbFTPActiveClick();
    void ShowTlsNote();
    void ChooseCaFile();

    QCheckBox *m_active = nullptr;
    QCheckBox *m_javaScript = nullptr;
    QCheckBox *m_php = nullptr;
    QCheckBox *m_xml = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_path = nullptr;
    QCheckBox *m_passive = nullptr;
    QComboBox *m_tls = nullptr;
    QLabel *m_tlsNote = nullptr;
    QLineEdit *m_caFile = nullptr;
    // The format boxes with their captions; the account fields with theirs.
    QList<QWidget *> m_formatControls;
    QList<QWidget *> m_accountControls;
};
