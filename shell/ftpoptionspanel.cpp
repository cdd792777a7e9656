/*
 * Lays out the FTP settings as rows of a grid and copies them from and to OptionsValues. Load
 * fills the widgets and Save reads them back field by field; in between, the widgets alone hold
 * the edits. Enabling works in two levels, kept in two lists: the main switch governs the format
 * boxes, and the account fields also need at least one format ticked. The constructor fills those
 * lists as it makes the rows, then connects the signals and sets the first states itself.
 */
#include "shell/ftpoptionspanel.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <tuple>

using namespace Qt::StringLiterals;

FtpOptionsPanel::FtpOptionsPanel(QWidget *parent)
    : OptionsPanel(parent) {
    setObjectName(u"gbFTP"_s);
    setTitle(u"FTP"_s);
    auto *layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);

    // Adds a check box and its caption as a new bottom row across both columns, so the order of
    // the calls is the order on screen. The name gets the prefix "cb" for the box and "lbl" for
    // the caption: FTPPHP gives cbFTPPHP and lblFTPPHP.
    const auto checkRow = [this, layout](const QString &name, const QString &caption) {
        auto *box = NamedWidget<QCheckBox>(this, u"cb"_s + name);
        QLabel *label = CheckBoxCaption(box, u"lbl"_s + name, caption);
        layout->addLayout(CheckRow(box, label), layout->rowCount(), 0, 1, 2);
        return std::pair{box, label};
    };
    // Captions of our own are not the game's keys: they stay as written rather than capitalized as edit labels.
    const auto fieldRow = [this, layout](const QString &labelName, const QString &caption, QWidget *field,
                                         QWidget *beside = nullptr, bool editLabel = true) {
        auto *label = NamedWidget<QLabel>(this, labelName);
        label->setText(caption);
        if (editLabel)
            label->setBuddy(field);
        // Read once and kept: adding the label makes the grid grow, and a second rowCount() would
        // put the field one row below its label.
        const int row = layout->rowCount();
        layout->addWidget(label, row, 0);
        if (beside) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(field, 1);
            pair->addWidget(beside);
            layout->addLayout(pair, row, 1);
        } else {
            layout->addWidget(field, row, 1);
        }
        return label;
    };

    QLabel *activeLabel = nullptr;
    // The main switch goes into neither list of controls; otherwise unticking it would disable it
    // too, and it could not be ticked again.
    std::tie(m_active, activeLabel) = checkRow(u"FTPActive"_s, u"FTP"_s);
    for (const auto &[name, caption] :
         {std::pair{u"FTPJavaScript"_s, u"JavaScript"_s}, {u"FTPPHP"_s, u"PHP"_s}, {u"FTPXML"_s, u"XML"_s}}) {
        const auto [box, label] = checkRow(name, caption);
        m_formatControls << box << label;
    }
    // The loop above made these boxes under the prefixed names. A name changed in one place only
    // would give a null pointer here, which the connections and cbFTPActiveClick below would then
    // use.
    m_javaScript = findChild<QCheckBox *>(u"cbFTPJavaScript"_s);
    m_php = findChild<QCheckBox *>(u"cbFTPPHP"_s);
    m_xml = findChild<QCheckBox *>(u"cbFTPXML"_s);

    m_server = NamedWidget<QLineEdit>(this, u"edFTPServer"_s);
    m_port = NamedWidget<QLineEdit>(this, u"meFTPPort"_s);
    m_port->setInputMask(QString::fromUtf16(kPortMask));
    m_port->setMaxLength(5);
    m_port->setText(u"21"_s);
    m_username = NamedWidget<QLineEdit>(this, u"edFTPUsername"_s);
    m_password = NamedWidget<QLineEdit>(this, u"edFTPPassword"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_path = NamedWidget<QLineEdit>(this, u"edFTPPath"_s);
    m_path->setText(u"/"_s);
    // Label and field join the list together, so they turn grey together.
    m_accountControls << fieldRow(u"lblFTPServer"_s, u"MULTIPLAY_1_internetservers"_s, m_server) << m_server;
    m_accountControls << fieldRow(u"lblFTPPort"_s, u"FAVORITE_port"_s, m_port) << m_port;
    m_accountControls << fieldRow(u"lblFTPUsername"_s, u"LOGIN_other_usingnick"_s, m_username) << m_username;
    m_accountControls << fieldRow(u"lblFTPPassword"_s, u"LOGIN_password"_s, m_password) << m_password;
    m_accountControls << fieldRow(u"lblFTPPath"_s, u"Path / Chemin"_s, m_path) << m_path;
    const auto [passive, passiveLabel] = checkRow(u"FTPPassive"_s, u"Passive"_s);
    m_passive = passive;
    m_accountControls << passive << passiveLabel;

    // Each entry carries its FtpTls value as data. Load and Save go by that value, so the entries
    // can be reordered without changing what a stored setting means.
    m_tls = NamedWidget<QComboBox>(this, u"cbFTPTLS"_s);
    m_tls->addItem(u"Plain FTP / FTP simple"_s, int(FtpTls::Off));
    m_tls->addItem(u"TLS when the server offers it / TLS si le serveur le propose"_s, int(FtpTls::WhenOffered));
    m_tls->addItem(u"TLS required / TLS obligatoire"_s, int(FtpTls::Required));
    m_accountControls << fieldRow(u"lblFTPTLS"_s, u"TLS"_s, m_tls, nullptr, false) << m_tls;
    m_tlsNote = NamedWidget<QLabel>(this, u"lblFTPTLSNote"_s);
    m_tlsNote->setWordWrap(true);
    layout->addWidget(m_tlsNote, layout->rowCount(), 1);
    m_caFile = NamedWidget<QLineEdit>(this, u"edFTPCAFile"_s);
    m_caFile->setPlaceholderText(u"The system's authorities only"_s);
    auto *browse = NamedWidget<QToolButton>(this, u"bbtnFTPCAFile"_s);
    browse->setText(u"…"_s);
    m_accountControls << fieldRow(u"lblFTPCAFile"_s, u"Certificate authority (PEM)"_s, m_caFile, browse, false)
                      << m_caFile << browse;

    // The enabled states depend on all four boxes together, so they share one handler.
    for (QCheckBox *box : {m_active, m_javaScript, m_php, m_xml})
        connect(box, &QCheckBox::toggled, this, &FtpOptionsPanel::cbFTPActiveClick);
    // Connected only after the entries were added and the note label made: the first addItem
    // already changes the current index, and ShowTlsNote writes to that label.
    connect(m_tls, &QComboBox::currentIndexChanged, this, &FtpOptionsPanel::ShowTlsNote);
    connect(browse, &QToolButton::clicked, this, &FtpOptionsPanel::ChooseCaFile);
    // The connections have reported no change yet, so both handlers run once by hand to match the
    // starting values.
    cbFTPActiveClick();
    ShowTlsNote();
}

// Off leaves the switch and shares the last text with any value outside the enumeration.
QString FtpOptionsPanel::TlsNote(FtpTls tls) {
    switch (tls) {
    case FtpTls::Off:
        break;
    case FtpTls::WhenOffered:
        return u"A server without TLS, or anyone on the way who hides its offer, gets the password in the clear."_s;
    case FtpTls::Required:
        return u"Nothing is sent, not even the password, to a server without TLS."_s;
    }
    return u"Plain FTP sends the password and the files in the clear."_s;
}

// With the main switch on and no format ticked, the three format boxes can be used but the server
// fields stay grey, since there would be nothing to send.
void FtpOptionsPanel::cbFTPActiveClick() {
    const bool active = m_active->isChecked();
    const bool anyFormat = m_javaScript->isChecked() || m_php->isChecked() || m_xml->isChecked();
    for (QWidget *control : std::as_const(m_formatControls))
        control->setEnabled(active);
    for (QWidget *control : std::as_const(m_accountControls))
        control->setEnabled(active && anyFormat);
    m_tlsNote->setEnabled(active && anyFormat);
}

void FtpOptionsPanel::ShowTlsNote() {
    const auto tls = FtpTls(m_tls->currentData().toInt());
    m_tlsNote->setText(TlsNote(tls));
    // The warning stands out while the password would go in the clear.
    m_tlsNote->setProperty("warning", tls != FtpTls::Required);
    // A style sheet rule that tests a property is not applied again when the property changes;
    // removing and renewing the style makes the new value show.
    m_tlsNote->style()->unpolish(m_tlsNote);
    m_tlsNote->style()->polish(m_tlsNote);
}

void FtpOptionsPanel::ChooseCaFile() {
    const QString current = m_caFile->text().trimmed();
    // The dialog starts at the file already named, if there is one. A cancel returns an empty
    // string, and the field then keeps its text.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), current.isEmpty() ? QString() : current,
                                                        u"PEM (*.pem *.crt);;* (*)"_s);
    if (!chosen.isEmpty())
        m_caFile->setText(chosen);
}

void FtpOptionsPanel::Load(const OptionsValues &values) {
    const FtpSettings &ftp = values.ftp;
    // Setting the boxes runs their click handler, so the fields' enabled states follow the values.
    m_active->setChecked(ftp.active);
    m_javaScript->setChecked(ftp.javaScript);
    m_php->setChecked(ftp.php);
    m_xml->setChecked(ftp.xml);
    m_server->setText(ftp.server);
    m_port->setText(QString::number(ftp.port));
    m_username->setText(ftp.username);
    m_password->setText(ftp.password);
    m_path->setText(ftp.path);
    m_passive->setChecked(ftp.passive);
    // findData returns -1 for a value no entry carries, and the first entry is then chosen.
    m_tls->setCurrentIndex(std::max(0, m_tls->findData(int(ftp.tls))));
    m_caFile->setText(ftp.caFile);
    // A box emits toggled only when its state changes, so values equal to the present ones would
    // run no handler; this call sets the enabled states in that case too.
    cbFTPActiveClick();
}

// Spaces around the server name and the certificate path are dropped, while the user name,
// password and remote path are stored exactly as typed. Disabled fields are saved as well, so
// switching FTP off does not lose the account.
void FtpOptionsPanel::Save(OptionsValues &values) const {
    FtpSettings &ftp = values.ftp;
    ftp.active = m_active->isChecked();
    ftp.javaScript = m_javaScript->isChecked();
    ftp.php = m_php->isChecked();
    ftp.xml = m_xml->isChecked();
    ftp.server = m_server->text().trimmed();
    ftp.port = PortFromText(m_port->text(), SettingsKeys::kDefaultFTPPort, 1);
    ftp.username = m_username->text();
    ftp.password = m_password->text();
    ftp.path = m_path->text();
    ftp.passive = m_passive->isChecked();
    ftp.tls = FtpTls(m_tls->currentData().toInt());
    ftp.caFile = m_caFile->text().trimmed();
}
