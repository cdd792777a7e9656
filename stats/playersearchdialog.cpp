/*
 * Lets the user search players by a fragment of nickname and pick one result. A search fills the
 * list with "PID=nickname" rows, and the selection then decides whether OK is enabled. Accepting
 * closes the dialog but leaves the rows in place, so the caller reads the choice afterwards, and
 * the row is split into its two parts only then. The stats client is created at the first search
 * and kept for later ones.
 */
#include "stats/playersearchdialog.h"

#include "base/toolicons.h"
#include "stats/statsclient.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {
constexpr QSize kClientSize(307, 201);
}

// Without "=" the whole entry becomes the PID and the nickname stays empty. "123=a=b" gives "123"
// and "a=b".
PlayerSearchChoice SplitSearchEntry(const QString &entry) {
    const qsizetype equals = entry.indexOf(u'=');
    if (equals < 0)
        return {entry, QString()};
    return {entry.left(equals), entry.mid(equals + 1)};
}

TfrmSearchNicknames::TfrmSearchNicknames(const StatsServiceConfig &service, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_service(service) {
    setObjectName(u"frmSearchNicknames"_s);
    setWindowTitle(u"MODAL_search"_s);

    auto *label = new QLabel(u"MODAL_search"_s, this);
    label->setObjectName(u"lblSearch"_s);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"lblEdSearch"_s);

    m_searchButton = new QPushButton(this);
    m_searchButton->setObjectName(u"bbtnSearch"_s);
    m_searchButton->setIcon(ToolIcon(ToolGlyph::Search));
    m_searchButton->setToolTip(u"MODAL_search"_s);
    // Enter in the search field presses this button. The other two buttons give up auto-default so
    // that focus on them does not take that role away.
    m_searchButton->setDefault(true);
    // The field starts empty, and textChanged fires only on a later change, so the initial state
    // is set by hand.
    m_searchButton->setEnabled(false);

    m_results = new QListWidget(this);
    m_results->setObjectName(u"lbResults"_s);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key and focus events reach the list itself, mouse events its viewport, so both are watched.
    m_results->installEventFilter(this);
    m_results->viewport()->installEventFilter(this);

    m_ok = new QPushButton(u"BUTTON_ok"_s, this);
    m_ok->setObjectName(u"bbtnOk"_s);
    m_ok->setAutoDefault(false);
    m_ok->setEnabled(false);
    auto *cancel = new QPushButton(u"BUTTON_cancel"_s, this);
    cancel->setObjectName(u"bbtnCancel"_s);
    cancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_search, 0, 1);
    layout->addWidget(m_searchButton, 0, 2);
    layout->addWidget(m_results, 1, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    // The size is a lower bound: longer captions or larger fonts widen the dialog beyond it.
    resize(kClientSize.expandedTo(minimumSizeHint()));

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_searchButton->setEnabled(!text.isEmpty()); });
    connect(m_searchButton, &QPushButton::clicked, this, &TfrmSearchNicknames::bbtnSearchClick);
    connect(m_results, &QListWidget::itemSelectionChanged, this, &TfrmSearchNicknames::UpdateOkButton);
    connect(m_results, &QListWidget::currentRowChanged, this, &TfrmSearchNicknames::UpdateOkButton);
    connect(m_results, &QListWidget::itemDoubleClicked, this, [this] {
        const QListWidgetItem *current = m_results->currentItem();
        if (current && current->isSelected())
            accept();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSearchNicknames::~TfrmSearchNicknames() = default;

void TfrmSearchNicknames::bbtnSearchClick() {
    // The dialog takes input while the service answers: Enter pressed meanwhile must not search again.
    if (m_searching)
        return;
    m_searching = true;
    m_searchButton->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out. The button state is worked out from the field again, since the text
    // may have changed during the wait.
    const auto restore = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        m_searchButton->setEnabled(!m_search->text().isEmpty());
        m_searching = false;
    });
    // Its own client: the search goes straight to the service, never through the proxy.
    if (!m_client)
        m_client = new TBF2(m_service, this);
    const QStringList found = m_client->SearchPlayers(m_search->text());
    m_results->clear();
    m_results->addItems(found);
    // A service that failed or refused the search ("Invalid Syntax!") says so; an empty list would mean nobody.
    if (found.isEmpty() && m_client->LastFailure().IsFailure()) {
        // Constructing the item with the list as parent also appends it.
        auto *cause = new QListWidgetItem(ServiceFailedMessage(m_client->LastFailure()), m_results);
        // Without flags the row cannot be selected, so the message never enables OK.
        cause->setFlags(Qt::NoItemFlags);
    }
    m_results->setFocus(Qt::OtherFocusReason);
    UpdateOkButton();
}

// A row can be current without being selected, for instance after the list merely gains focus, so
// both are required.
void TfrmSearchNicknames::UpdateOkButton() {
    const QListWidgetItem *current = m_results->currentItem();
    m_ok->setEnabled(m_results->count() > 0 && current && current->isSelected());
}

bool TfrmSearchNicknames::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_results || watched == m_results->viewport()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            UpdateOkButton();
            break;
        default:
            break;
        }
    }
    // The event is passed on, so the list still handles it normally.
    return QDialog::eventFilter(watched, event);
}

// Centres on the primary screen's available area at each show, dropping any earlier position. A
// 307 by 201 dialog has its centre at (153, 100), which is subtracted from the screen's centre to
// get the top left corner.
void TfrmSearchNicknames::showEvent(QShowEvent *event) {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Empty after a cancel, before the dialog has closed, or when no row is current.
std::optional<PlayerSearchChoice> TfrmSearchNicknames::ChosenPlayer() const {
    if (result() != QDialog::Accepted)
        return std::nullopt;
    const QListWidgetItem *current = m_results->currentItem();
    if (!current)
        return std::nullopt;
    return SplitSearchEntry(current->text());
}
