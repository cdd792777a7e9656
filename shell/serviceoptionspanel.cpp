/*
 * Lets the user pick a known stats service or type an address, and set the time limit of a
 * request. Known services carry their name as item data and the last entry carries none, which is
 * how IsCustom tells them apart. A change of the entry or the address runs ChoiceChanged, which
 * enables the address field, shows or hides the error and emits ValidityChanged. In the stored
 * choice a non-empty host stands for a typed address, and both Load and Save depend on that.
 */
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
    // The range goes first, since a spin box limits a value to its current range, 0 to 99 by
    // default.
    m_timeout->setRange(kMinServerTimeoutSeconds, kMaxServerTimeoutSeconds);
    m_timeout->setSuffix(u" s"_s);
    m_timeout->setValue(kDefaultServerTimeoutSeconds);

    // Why OK is off, right under the address that holds it back.
    m_hostError = NamedWidget<QLabel>(this, u"lblStatsServiceHostError"_s);
    m_hostError->setText(u"Not an address a stats service can have: http:// or https://, a host, and a path that "
                         u"ends in /, such as http://127.0.0.1:8080/"_s);
    m_hostError->setWordWrap(true);
    m_hostError->hide();
    m_runServer = NamedWidget<QLabel>(this, u"lblStatsServiceRun"_s);
    m_runServer->setWordWrap(true);
    // Load puts the run's address into this label; as plain text, nothing in it can be taken for
    // markup.
    m_runServer->setTextFormat(Qt::PlainText);
    m_runServer->hide();

    auto *layout = new QFormLayout(this);
    layout->addRow(m_runServer);
    AddFieldRow(layout, u"lblStatsService"_s, u"MULTIPLAY_1_internetservers"_s, m_service);
    AddFieldRow(layout, u"lblStatsServiceHost"_s, u"Address"_s, m_host);
    layout->addRow(QString(), m_hostError);
    AddFieldRow(layout, u"lblStatsServiceTimeout"_s, u"Time limit"_s, m_timeout);

    // Connected only after the widgets exist and the list is filled, because ChoiceChanged uses
    // m_host and m_hostError. The direct call below sets the first state.
    connect(m_service, &QComboBox::currentIndexChanged, this, &ServiceOptionsPanel::ChoiceChanged);
    connect(m_host, &QLineEdit::textChanged, this, &ServiceOptionsPanel::ChoiceChanged);
    ChoiceChanged();
}

bool ServiceOptionsPanel::IsCustom() const {
    return !m_service->currentData().isValid();
}

// A known service is valid whatever text is left in the disabled address field.
bool ServiceOptionsPanel::IsValid() const {
    return !IsCustom() || !NormalizedServiceUrl(m_host->text()).isEmpty();
}

void ServiceOptionsPanel::ChoiceChanged() {
    m_host->setEnabled(IsCustom());
    m_hostError->setVisible(!IsValid());
    // Emitted at each call, even if the validity is the same as before, so receivers must cope
    // with repeats.
    emit ValidityChanged(IsValid());
}

void ServiceOptionsPanel::Load(const OptionsValues &values) {
    const StatsServiceChoice &choice = values.service;
    m_host->setText(choice.host);
    const int known = m_service->findData(choice.service);
    // An address selects the last entry even if a known service is also stored. With no address, a
    // known name selects its own entry and an unknown one (findData gives -1) falls to the last.
    m_service->setCurrentIndex(choice.host.isEmpty() && known >= 0 ? known : m_service->count() - 1);
    m_timeout->setValue(choice.timeoutSeconds);
    // The widgets signal only real changes, so loading the values already shown would otherwise
    // leave the state and the listeners without an update.
    ChoiceChanged();
    // The command line's address lasts the run; what is chosen here is stored for the runs without it.
    m_runServer->setText(
        u"This run asks %1 (--server); the choice below is kept for later runs."_s.arg(values.runServer));
    m_runServer->setVisible(!values.runServer.isEmpty());
}

// Meant for a valid panel: an address that normalizes to nothing is stored as an empty host, which
// Load reads as the known service. For a typed address choice.service keeps its earlier name.
void ServiceOptionsPanel::Save(OptionsValues &values) const {
    StatsServiceChoice &choice = values.service;
    if (IsCustom()) {
        choice.host = NormalizedServiceUrl(m_host->text());
    } else {
        choice.service = m_service->currentData().toString();
        // Load prefers a host to a service name, so an old address left here would win over the
        // new choice.
        choice.host.clear();
    }
    choice.timeoutSeconds = m_timeout->value();
}
