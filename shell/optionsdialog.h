#pragma once

#include "shell/optionspanel.h"

#include <QDialog>
#include <QList>

class QPushButton;

// The options dialog (frmParams): one group box per kind of option on three pages: the network (stats service and
// proxy), the program's behaviour, and FTP publishing. It only shows and takes back values; its owner applies them.
class OptionsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsDialog)

public:
    explicit OptionsDialog(QWidget *parent = nullptr);

    void Load(const OptionsValues &values);
    /// The loaded values with every page's edits.
    OptionsValues Values() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<OptionsPanel *> m_panels;
    OptionsValues m_loaded;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
