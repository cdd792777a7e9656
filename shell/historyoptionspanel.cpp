/*
 * Lays out two check boxes with separate captions and copies their states from and to an
 * OptionsValues. A click changes nothing but the box itself: the choice leaves the panel only when
 * Save is called.
 */
#include "shell/historyoptionspanel.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HistoryOptionsPanel::HistoryOptionsPanel(QWidget *parent)
    : OptionsPanel(parent) {
    setObjectName(u"gbHistory"_s);
    setTitle(u"History"_s);
    auto *layout = new QVBoxLayout(this);
    m_record = NamedWidget<QCheckBox>(this, u"cbHistoryRecord"_s);
    m_record->setToolTip(u"Keep every fetch in the history / Garde chaque chargement dans l'historique"_s);
    QLabel *record = CheckBoxCaption(m_record, u"lblHistoryRecord"_s, u"Record"_s);
    // The caption is a widget of its own, so it needs the box's tip too, or hovering over the word
    // would show nothing.
    record->setToolTip(m_record->toolTip());
    layout->addLayout(CheckRow(m_record, record));
    m_notify = NamedWidget<QCheckBox>(this, u"cbHistoryNotify"_s);
    m_notify->setToolTip(u"Tell when the hourly refresh finds a promotion or a new award / Signale une promotion ou "
                         u"une nouvelle décoration trouvée par le rechargement horaire"_s);
    QLabel *notify = CheckBoxCaption(m_notify, u"lblHistoryNotify"_s, u"Notify"_s);
    notify->setToolTip(m_notify->toolTip());
    layout->addLayout(CheckRow(m_notify, notify));
}

void HistoryOptionsPanel::Load(const OptionsValues &values) {
    m_record->setChecked(values.options.historyRecord);
    m_notify->setChecked(values.options.historyNotify);
}

// Writes just these two fields and leaves the rest of `values` as it came, so whatever was filled
// in before is kept.
void HistoryOptionsPanel::Save(OptionsValues &values) const {
    values.options.historyRecord = m_record->isChecked();
    values.options.historyNotify = m_notify->isChecked();
}
