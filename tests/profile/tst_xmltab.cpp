/*
 * Drives the XML tab as a user would, by finding its buttons by object name and clicking them, and
 * checks the files, signal and clipboard text that result. A save opens a modal dialog that holds
 * up the click until it is closed, so a ModalAnswer is set up beforehand to fill in or dismiss it.
 * Loading goes through a chooser function instead, and the tab passes the chosen path on in a
 * signal.
 */
#include "profile/statsarchive.h"
#include "profile/xmltab.h"
#include "tests/support/modalanswer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Has LF line ends and declares no encoding, so a save followed by ReadArchiveFile() gives back
// exactly this text.
const QString kDocument =
    u"<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <nick>a/b:c</nick>\n  </infos>\n</stats>"_s;

} // namespace

class TestXmlTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void controls() {
        XmlTab tab([] { return QString(); });
        auto *text = tab.findChild<QPlainTextEdit *>(u"mXML"_s);
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        // QFontInfo describes the font really in use, which may differ from the one requested.
        QVERIFY(QFontInfo(text->font()).fixedPitch());
        for (const QString &name : {u"bbtnXMLSave"_s, u"bbtnXMLLoad"_s, u"bbtnCopyXML"_s}) {
            auto *button = tab.findChild<QToolButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QVERIFY(!button->icon().isNull());
            QVERIFY(!button->toolTip().isEmpty());
        }
    }

    void saveProposesArchiveNameAndRemembersFolder() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"later"_s));
        XmlTab tab([] { return u"a/b:c"_s; });
        tab.SetXmlText(kDocument);
        tab.SetDialogFolder(dir.path());

        QString proposed;
        QString folder;
        QString suffix;
        QStringList filters;
        const QString target = dir.filePath(u"later/snapshot.xml"_s);
        const ModalAnswer answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // The proposals are read first, because selectFile() below replaces the proposed name.
            proposed = dialog->selectedFiles().value(0);
            folder = dialog->directory().absolutePath();
            suffix = dialog->defaultSuffix();
            filters = dialog->nameFilters();
            dialog->selectFile(target);
            // QFileDialog makes done() protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        });
        tab.findChild<QToolButton *>(u"bbtnXMLSave"_s)->click();

        // Only the start and the suffix are checked, since the stamp between them depends on when
        // the test runs.
        QVERIFY2(QFileInfo(proposed).fileName().startsWith(u"a_b_c_"_s), qPrintable(proposed));
        QVERIFY(proposed.endsWith(u".xml"_s));
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        QCOMPARE(suffix, u"xml"_s);
        QCOMPARE(filters, QStringList({u"*.xml"_s, u"*.*"_s}));
        const ArchiveResult saved = ReadArchiveFile(target);
        QVERIFY(saved.ok);
        QCOMPARE(saved.text, kDocument);
        // The folder of the saved file replaces the one set above: it moves from the temporary
        // folder to later inside it.
        QCOMPARE(tab.SaveFolder(), QFileInfo(target).absolutePath());
    }

    void cancelledSaveWritesNothing() {
        QTemporaryDir dir;
        XmlTab tab([] { return u"Zoe"_s; });
        tab.SetXmlText(kDocument);
        tab.SetDialogFolder(dir.path());
        const ModalAnswer answer([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        tab.SaveWithDialog();
        QVERIFY(QDir(dir.path()).isEmpty());
        // Cancelling must not change the remembered folder either.
        QCOMPARE(tab.SaveFolder(), dir.path());
    }

    void failedSaveIsShownAndLeavesNoFile() {
        QTemporaryDir dir;
        XmlTab tab([] { return u"Zoe"_s; });
        tab.SetXmlText(kDocument);
        QString message;
        const ModalAnswer answer([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            message = box->text();
            box->accept();
        });
        // The folder gone does not exist, so writing fails. The message box is answered inside
        // this call, which then returns false, and the folder must not have been created.
        QVERIFY(!tab.SaveTo(dir.filePath(u"gone/s.xml"_s)));
        QVERIFY(message.contains(u"s.xml"_s));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void loadHandsTheChosenFileOn() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"old.xml"_s);
        QVERIFY(WriteArchiveFile(path, kDocument).ok);
        XmlTab tab([] { return QString(); });
        tab.SetDialogFolder(dir.path());
        QSignalSpy requested(&tab, &XmlTab::LoadFileRequested);
        QString folder;
        // The file dialog lists folders in the background, which makes driving it racy; choose directly.
        tab.SetLoadFileChooser([&](const QString &start) {
            folder = start;
            return path;
        });
        tab.findChild<QToolButton *>(u"bbtnXMLLoad"_s)->click();
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        // One click gives one request, carrying the path and not the text.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), path);
    }

    void copyPutsTheWholeTextOnTheClipboard() {
        XmlTab tab([] { return QString(); });
        tab.SetXmlText(kDocument);
        tab.findChild<QToolButton *>(u"bbtnCopyXML"_s)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), kDocument);
    }
};

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestXmlTab)
#include "tst_xmltab.moc"
