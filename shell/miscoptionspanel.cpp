/*
 * Builds a group box of check boxes plus a folder field, and copies them from and to an
 * OptionsValues. The constructor lays out one grid row per option, nearly all through AddCheckBox.
 * Load and Save then mirror each other field by field, so an option added to one needs its line in
 * the other. Edits stay in the widgets until Save is called; nothing here applies an option or
 * writes it to disk.
 */
#include "shell/miscoptionspanel.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

MiscOptionsPanel::MiscOptionsPanel(QWidget *parent)
    : OptionsPanel(parent) {
    setObjectName(u"gbMisc"_s);
    setTitle(u"OPTIONS_3_videooptions"_s);
    auto *layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);
    m_autoStart = AddCheckBox(layout, u"AutoStart"_s, u"Auto-start"_s,
                              u"Sentrel automatically starts with Windows / Sentrel démarre avec Windows"_s);
    m_autoLoad = AddCheckBox(
        layout, u"AutoLoad"_s, u"Auto-load"_s,
        u"Load player stats when applicatio is launched / Charge les stats du joueur au lancement de Sentrel"_s);
    // This hint text is for the option's own row; the box does not switch the tooltips of this
    // panel.
    m_showHint =
        AddCheckBox(layout, u"ShowHint"_s, u"Hint"_s, u"Show bitmap hints / Affiche les dessins en info-bulle"_s);
    // The only row whose caption has a tooltip of its own: the box says "Load", the label
    // "Reload".
    m_autoRefresh = AddCheckBox(
        layout, u"AutoRefresh"_s, u"Auto-refresh"_s,
        u"Load stats for current profile each hour / Charge les stats du profil courant toutes les heures"_s,
        u"Reload stats for current profile each hour / Recharge les stats du profil courant toutes les heures"_s);
    m_autoSave = AddCheckBox(layout, u"AutoSave"_s, u"Auto-save"_s,
                             u"Save XML File after each load / Sauvegarde un fichier XML après chaque chargement"_s);

    const QString pathHint = u"Path where XML File will be saved / Chemin où seront sauvegardés les fichiers XML"_s;
    auto *pathLabel = NamedWidget<QLabel>(this, u"lblAutoSavePath"_s);
    pathLabel->setText(u"Auto-save"_s);
    pathLabel->setToolTip(pathHint);
    m_autoSavePath = NamedWidget<QLineEdit>(this, u"sdeAutoSavePath"_s);
    // The limit of 255 characters holds for text set by Load or ChooseFolder as well as for
    // typing.
    m_autoSavePath->setMaxLength(kMaxPathLength);
    m_autoSavePath->setToolTip(pathHint);
    auto *browse = NamedWidget<QToolButton>(this, u"bbtnAutoSavePath"_s);
    browse->setText(u"…"_s);
    connect(browse, &QToolButton::clicked, this, &MiscOptionsPanel::ChooseFolder);
    auto *path = new QHBoxLayout;
    path->addWidget(m_autoSavePath, 1);
    path->addWidget(browse);
    // Read once before either cell is filled: adding the label makes rowCount() grow, so a second
    // call would put the field one row below its label.
    const int pathRow = layout->rowCount();
    layout->addWidget(pathLabel, pathRow, 0);
    layout->addLayout(path, pathRow, 1);

    // With an empty hint and no label hint, neither the box nor its caption shows a tooltip.
    m_sound = AddCheckBox(layout, u"Sound"_s, u"CREDITS_DICE_sounddesign"_s, QString());
    m_rankNotice =
        AddCheckBox(layout, u"RankNotice"_s, u"Read my promotion notice (the game may then no longer show it)"_s,
                    u"Reading the notice clears it on some stats services / Lire l'avis de promotion "
                    u"l'efface sur certains services"_s);
}

// Appends one row and returns its box for Load and Save to use. The name gets a prefix for each
// widget: "AutoStart" gives "cbAutoStart" and "lblAutoStart". An empty labelHint falls back to
// hint.
QCheckBox *MiscOptionsPanel::AddCheckBox(QGridLayout *layout, const QString &name, const QString &caption,
                                         const QString &hint, const QString &labelHint) {
    auto *box = NamedWidget<QCheckBox>(this, u"cb"_s + name);
    box->setToolTip(hint);
    QLabel *label = CheckBoxCaption(box, u"lbl"_s + name, caption);
    label->setToolTip(labelHint.isEmpty() ? hint : labelHint);
    // rowCount() is one past the last row, so rows follow the order of the calls; the row spans
    // both columns to leave the narrow first one to the folder label.
    layout->addLayout(CheckRow(box, label), layout->rowCount(), 0, 1, 2);
    return box;
}

void MiscOptionsPanel::ChooseFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_autoSavePath->text());
    // A cancelled dialog returns an empty string and leaves the field alone. Otherwise the path
    // ends in exactly one added slash at most: "C:/Stats" becomes "C:/Stats/", while "C:/" stays.
    if (!chosen.isEmpty())
        m_autoSavePath->setText(chosen.endsWith(u'/') ? chosen : chosen + u'/');
}

void MiscOptionsPanel::Load(const OptionsValues &values) {
    m_autoStart->setChecked(values.options.autoStart);
    // The session would start the program without the run's settings file.
    m_autoStart->setEnabled(!values.separateProfile);
    if (values.separateProfile)
        m_autoStart->setToolTip(u"Not for a run with a settings file of its own (--settings) / Pas avec un fichier "
                                u"de réglages à part (--settings)"_s);
    m_autoLoad->setChecked(values.options.autoLoad);
    m_showHint->setChecked(values.options.showHint);
    m_autoRefresh->setChecked(values.options.autoRefresh);
    m_autoSave->setChecked(values.options.autoSave);
    m_autoSavePath->setText(values.options.autoSavePath);
    m_sound->setChecked(values.options.sound);
    m_rankNotice->setChecked(values.options.rankNotice);
}

// Writes only this panel's eight options and leaves the rest of values untouched, so several
// panels can fill the same object in turn. A disabled auto-start box still reports its check mark,
// so the loaded setting survives.
void MiscOptionsPanel::Save(OptionsValues &values) const {
    values.options.autoStart = m_autoStart->isChecked();
    values.options.autoLoad = m_autoLoad->isChecked();
    values.options.showHint = m_showHint->isChecked();
    values.options.autoRefresh = m_autoRefresh->isChecked();
    values.options.autoSave = m_autoSave->isChecked();
    // Spaces around a typed path are dropped; unlike in ChooseFolder, no slash is added.
    values.options.autoSavePath = m_autoSavePath->text().trimmed();
    values.options.sound = m_sound->isChecked();
    values.options.rankNotice = m_rankNotice->isChecked();
}
