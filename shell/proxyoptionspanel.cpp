/*
 * Shows the proxy settings as one check box and four edit fields. The constructor creates the
 * widgets and lays them out, Load fills them from the proxy part of the values, and Save writes
 * them back. Nothing is checked while the user types: Save cleans up the server and the port as it
 * reads them.
 */
#include "shell/proxyoptionspanel.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

ProxyOptionsPanel::ProxyOptionsPanel(QWidget *parent)
    : OptionsPanel(parent) {
    setObjectName(u"gbProxy"_s);
    setTitle(u"PROXY"_s);
    m_basicAuthentication = NamedWidget<QCheckBox>(this, u"cbBasicAuthentication"_s);
    m_server = NamedWidget<QLineEdit>(this, u"edServer"_s);
    m_port = NamedWidget<QLineEdit>(this, u"medPort"_s);
    // The mask admits digits only but not a range, so 99999 can still be typed; Save deals with
    // that.
    m_port->setInputMask(QString::fromUtf16(kPortMask));
    m_port->setMaxLength(5);
    m_username = NamedWidget<QLineEdit>(this, u"edUsername"_s);
    m_password = NamedWidget<QLineEdit>(this, u"edPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);

    auto *layout = new QFormLayout(this);
    layout->addRow(CheckRow(m_basicAuthentication, CheckBoxCaption(m_basicAuthentication, u"lblBasicAuthentication"_s,
                                                                   u"Basic Authentication"_s)));
    AddFieldRow(layout, u"lblServer"_s, u"MULTIPLAY_1_internetservers"_s, m_server);
    AddFieldRow(layout, u"lblPort"_s, u"FAVORITE_port"_s, m_port);
    AddFieldRow(layout, u"lblUsername"_s, u"LOGIN_other_usingnick"_s, m_username);
    AddFieldRow(layout, u"lblPassword"_s, u"LOGIN_password"_s, m_password);
}

void ProxyOptionsPanel::Load(const OptionsValues &values) {
    m_basicAuthentication->setChecked(values.proxy.basicAuthentication);
    m_server->setText(values.proxy.server);
    m_port->setText(QString::number(values.proxy.port));
    m_username->setText(values.proxy.username);
    m_password->setText(values.proxy.password);
}

void ProxyOptionsPanel::Save(OptionsValues &values) const {
    values.proxy.basicAuthentication = m_basicAuthentication->isChecked();
    // Blanks around the server are dropped, but the user name and password are kept exactly as
    // typed, since a blank may belong to them.
    values.proxy.server = m_server->text().trimmed();
    // With 0 as the lowest port, a typed 0 is kept; an empty field or 70000 becomes
    // kDefaultProxyPort.
    values.proxy.port = PortFromText(m_port->text(), SettingsKeys::kDefaultProxyPort, 0);
    values.proxy.username = m_username->text();
    values.proxy.password = m_password->text();
}
