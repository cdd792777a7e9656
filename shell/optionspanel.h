#pragma once

#include "base/settings.h"
#include "shell/statsservicechoice.h"

#include <QGroupBox>
#include <QHash>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;

/// Everything the options dialog edits.
struct OptionsValues {
    OptionSettings options;
    FtpSettings ftp;
    ProxySettings proxy;
    StatsServiceChoice service;
    /// The stats service address this run uses over the choice (--server), which lasts the run; empty for none.
    QString runServer;
    /// A run with a settings file of its own (--settings) leaves the user's log-on start entry alone.
    bool separateProfile = false;
};

/// One group box of the options dialog: shows its part of the values and takes it back.
class OptionsPanel : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    virtual void Load(const OptionsValues &values) = 0;
    virtual void Save(OptionsValues &values) const = 0;

protected:
    /// The caption beside a check box; a click on it clicks the box. Not the box's buddy: a caption is translated
    /// as written, where the label of an edit field is capitalized.
    QLabel *CheckBoxCaption(QCheckBox *box, const QString &name, const QString &caption);
    /// The box with its caption right beside it.
    static QHBoxLayout *CheckRow(QCheckBox *box, QLabel *caption);
    /// A row of `layout`: the edit field with its label (named `name`, the field's buddy) before it.
    void AddFieldRow(QFormLayout *layout, const QString &name, const QString &caption, QWidget *field);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QObject *, QCheckBox *> m_captionBoxes;
};

/// A port typed into a masked field ("2121 " keeps the mask's blanks): the number, or `fallback` when it is none
/// or outside `lowest` to 65535.
int PortFromText(const QString &text, int fallback, int lowest);

/// The mask of the port fields: up to five digits, blank where none is typed.
inline constexpr const char16_t *kPortMask = u"00000; ";
