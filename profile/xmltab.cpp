/*
 * Shows the document text in a read-only view and moves it out to a file or the clipboard. Saving
 * takes whatever the view holds at that moment and writes it through WriteArchiveFile. Loading
 * opens no file here: the chosen path only goes out with LoadFileRequested, and new text arrives
 * when a caller uses SetXmlText. The two dialogs keep separate folders, both set by
 * SetDialogFolder; after that only a save through the dialog moves the save folder.
 */
#include "profile/xmltab.h"

#include "base/toolicons.h"
#include "profile/statsarchive.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The second pattern lets a stats file with another extension be picked.
const QStringList kStatsFileFilters = {u"*.xml"_s, u"*.*"_s};

QToolButton *MakeToolButton(QWidget *parent, const QString &name, const QString &hint, ToolGlyph glyph) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(ToolIcon(glyph));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    return button;
}

} // namespace

XmlTab::XmlTab(std::function<QString()> nickname, QWidget *parent)
    : QWidget(parent)
    , m_nickname(std::move(nickname)) {
    m_xml = new QPlainTextEdit(this);
    m_xml->setObjectName(u"mXML"_s);
    m_xml->setReadOnly(true);
    m_xml->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_xml->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Selectable and copyable, but not editable.
    m_xml->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    QToolButton *save = MakeToolButton(this, u"bbtnXMLSave"_s, u"Save these stats to a file"_s, ToolGlyph::Save);
    // SetLoadEnabled finds this button by its object name, so the two strings must change
    // together.
    QToolButton *load = MakeToolButton(this, u"bbtnXMLLoad"_s, u"Load stats from a file"_s, ToolGlyph::Open);
    QToolButton *copy = MakeToolButton(this, u"bbtnCopyXML"_s, u"Copy the stats to the clipboard"_s, ToolGlyph::Copy);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(save);
    buttons->addWidget(load);
    buttons->addWidget(copy);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(m_xml, 1);

    connect(save, &QToolButton::clicked, this, &XmlTab::SaveWithDialog);
    connect(load, &QToolButton::clicked, this, &XmlTab::LoadWithDialog);
    connect(copy, &QToolButton::clicked, this, &XmlTab::CopyToClipboard);
}

QString XmlTab::XmlText() const {
    return m_xml->toPlainText();
}

void XmlTab::SetXmlText(const QString &text) {
    m_xml->setPlainText(text);
}

void XmlTab::SetDialogFolder(const QString &folder) {
    m_saveFolder = folder;
    m_loadFolder = folder;
}

void XmlTab::SaveWithDialog() {
    QFileDialog dialog(window(), QString(), m_saveFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kStatsFileFilters);
    dialog.setDefaultSuffix(u"xml"_s);
    // An existing snapshot of the same name is replaced without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Calling an empty std::function would throw, hence the test; the name then starts with the
    // underscore, as in "_2024-05-01_14-03-00.xml". A nickname "a/b" is proposed as "a_b_..." and
    // so cannot be taken for a folder.
    dialog.selectFile(ArchiveFileName(m_nickname ? m_nickname() : QString(), QDateTime::currentDateTime()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered before the write, so the next save dialog opens there even when
    // this write fails.
    m_saveFolder = QFileInfo(path).absolutePath();
    SaveTo(path);
}

void XmlTab::LoadWithDialog() {
    QString path;
    // A chooser set by SetLoadFileChooser takes the place of the dialog entirely, and an empty
    // string from it counts as a cancel.
    if (m_loadChooser) {
        path = m_loadChooser(m_loadFolder);
    } else {
        QFileDialog dialog(window(), QString(), m_loadFolder);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(kStatsFileFilters);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (!path.isEmpty())
        emit LoadFileRequested(path);
}

// On failure the call returns only once the message box has been closed, so a caller gets false
// after the user has seen the reason.
bool XmlTab::SaveTo(const QString &path) {
    const ArchiveResult result = WriteArchiveFile(path, XmlText());
    if (!result.ok)
        QMessageBox::critical(window(), QString(), QDir::toNativeSeparators(path) + u"\n\n"_s + result.error);
    return result.ok;
}

void XmlTab::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(XmlText());
}

void XmlTab::SetLoadEnabled(bool enabled) {
    // Without a button of that name the call does nothing.
    if (auto *load = findChild<QToolButton *>(u"bbtnXMLLoad"_s))
        load->setEnabled(enabled);
}
