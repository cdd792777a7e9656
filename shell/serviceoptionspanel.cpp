#include "shell/serviceoptionspanel.h"

#include "stats/statsservices.h"
#include "widgets/namedwidget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

ServiceOptionsPanel::ServiceOptionsPanel(QWidget *parent)
    : OptionsPanel(parent) {
    setObjectName(u"gbStatsService"_s);
    setTitle(u"Stats service"_s);
    m_service = NamedWidget<QComboBox>(this, u"cbStatsService"_s);
    for (const KnownStatsService &service : KnownStatsServices())
        m_service->addItem(service.name, service.name);
    // No data: the address typed below.
    m_service->addItem(u"Other address / Autre adresse"_s);
    m_host = NamedWidget<QLineEdit>(this, u"edStatsServiceHost"_s);
    m_host->setToolTip(u"A stats service's address, such as http://127.0.0.1:8080/"_s);
    m_timeout = NamedWidget<QSpinBox>(this, u"seStatsServiceTimeout"_s);
    m_timeout->setRange(kMinServerTimeoutSeconds, kMaxServerTimeoutSeconds);
    m_timeout->setSuffix(u" s"_s);
    m_timeout->setValue(kDefaultServerTimeoutSeconds);

    auto *layout = new QFormLayout(this);
    AddFieldRow(layout, u"lblStatsService"_s, u"MULTIPLAY_1_internetservers"_s, m_service);
    AddFieldRow(layout, u"lblStatsServiceHost"_s, u"Address"_s, m_host);
    AddFieldRow(layout, u"lblStatsServiceTimeout"_s, u"Time limit"_s, m_timeout);

    connect(m_service, &QComboBox::currentIndexChanged, this, &ServiceOptionsPanel::ChoiceChanged);
    connect(m_host, &QLineEdit::textChanged, this, &ServiceOptionsPanel::ChoiceChanged);
    ChoiceChanged();
}

bool ServiceOptionsPanel::IsCustom() const {
    return !m_service->currentData().isValid();
}

bool ServiceOptionsPanel::IsValid() const {
    return !IsCustom() || !NormalizedServiceUrl(m_host->text()).isEmpty();
}

void ServiceOptionsPanel::ChoiceChanged() {
    m_host->setEnabled(IsCustom());
    emit ValidityChanged(IsValid());
}

void ServiceOptionsPanel::Load(const OptionsValues &values) {
    const StatsServiceChoice &choice = values.service;
    m_host->setText(choice.host);
    const int known = m_service->findData(choice.service);
    m_service->setCurrentIndex(choice.host.isEmpty() && known >= 0 ? known : m_service->count() - 1);
    m_timeout->setValue(choice.timeoutSeconds);
    ChoiceChanged();
}

void ServiceOptionsPanel::Save(OptionsValues &values) const {
    StatsServiceChoice &choice = values.service;
    if (IsCustom()) {
        choice.host = NormalizedServiceUrl(m_host->text());
    } else {
        choice.service = m_service->currentData().toString();
        choice.host.clear();
    }
    choice.timeoutSeconds = m_timeout->value();
}
