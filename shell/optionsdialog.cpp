/*
 * Assembles five option panels into a three-page modal dialog and passes one OptionsValues through
 * them. Load hands the values to every panel and keeps a copy; Values lays the panels' edits over
 * that copy. The owner calls Load before showing the dialog and reads Values afterwards, since
 * accepting only closes it.
 */
#include "shell/optionsdialog.h"

#include "gamedata/localizationcatalogue.h"
#include "shell/ftpoptionspanel.h"
#include "shell/historyoptionspanel.h"
#include "shell/miscoptionspanel.h"
#include "shell/proxyoptionspanel.h"
#include "shell/serviceoptionspanel.h"
#include "widgets/namedwidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// CustomizeWindowHint switches off the default title bar controls, so only the title and the close
// button named here are requested.
OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(u"frmParams"_s);
    setWindowTitle(u"OPTIONS_3_videooptions"_s);
    setModal(true);

    auto *service = new ServiceOptionsPanel(this);
    auto *proxy = new ProxyOptionsPanel(this);
    auto *misc = new MiscOptionsPanel(this);
    auto *ftp = new FtpOptionsPanel(this);
    auto *history = new HistoryOptionsPanel(this);
    // Load and Values reach panels only through this list; one that is merely placed on a page
    // would neither show nor return its options.
    m_panels = {service, proxy, misc, ftp, history};

    auto *pages = NamedWidget<QTabWidget>(this, u"pcParams"_s);
    // Adding a box to the page's layout also makes the page its parent in place of the dialog. The
    // final stretch keeps the boxes at the top.
    const auto page = [pages](const QString &name, const QString &caption, const QList<QWidget *> &boxes) {
        auto *widget = NamedWidget<QWidget>(pages, name);
        auto *layout = new QVBoxLayout(widget);
        for (QWidget *box : boxes)
            layout->addWidget(box);
        layout->addStretch(1);
        pages->addTab(widget, caption);
    };
    page(u"tsParamsNetwork"_s, u"MULTIPLAY_1_internetservers"_s, {service, proxy});
    page(u"tsParamsMisc"_s, u"OPTIONS_3_videooptions"_s, {misc, history});
    page(u"tsParamsFTP"_s, u"FTP"_s, {ftp});

    m_ok = NamedWidget<QPushButton>(this, u"bbtnOk"_s);
    m_ok->setText(u"BUTTON_ok"_s);
    m_ok->setDefault(true);
    m_cancel = NamedWidget<QPushButton>(this, u"BitBtn1"_s);
    m_cancel->setText(u"BUTTON_cancel"_s);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // An address the stats client could not use is never confirmed.
    connect(service, &ServiceOptionsPanel::ValidityChanged, m_ok, &QPushButton::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
}

void OptionsDialog::Load(const OptionsValues &values) {
    m_loaded = values;
    for (OptionsPanel *panel : std::as_const(m_panels))
        panel->Load(values);
}

OptionsValues OptionsDialog::Values() const {
    // Starting from the loaded copy preserves fields that no panel edits. m_loaded itself stays
    // unchanged, so repeated calls begin from the same base.
    OptionsValues values = m_loaded;
    for (const OptionsPanel *panel : m_panels)
        panel->Save(values);
    return values;
}

void OptionsDialog::showEvent(QShowEvent *event) {
    // FormShow: the caption and the buttons read as a title, whatever case the catalogue writes them in.
    setWindowTitle(CapitalizedText(windowTitle()));
    // Works on the current texts at each show, not on the constructor's literals, so captions
    // replaced in between are covered too.
    for (QPushButton *button : {m_ok, m_cancel})
        button->setText(CapitalizedText(button->text()));
    QDialog::showEvent(event);
}
