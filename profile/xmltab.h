#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;

// The "XML" tab: the current stats document's text (mXML) with save, load and copy buttons.
class XmlTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XmlTab)

public:
    /// nickname gives the nickname field's text, from which the save dialog's proposed name is made.
    explicit XmlTab(std::function<QString()> nickname, QWidget *parent = nullptr);

    QString XmlText() const;
    void SetXmlText(const QString &text);

    /// The folder the save and load dialogs open at (AutoSavePath at start-up); a save moves the save dialog's
    /// folder to the saved file's.
    void SetDialogFolder(const QString &folder);
    QString SaveFolder() const { return m_saveFolder; }

    /// Asks where to save, proposing ArchiveFileName, and writes the text there.
    void SaveWithDialog();
    /// Asks which stats file to load and hands it on with LoadFileRequested.
    void LoadWithDialog();
    /// Writes the text to path; a failure is shown with the file system's message. Returns whether it was saved.
    bool SaveTo(const QString &path);
    void CopyToClipboard() const;
    /// Off while a fetch or a load runs: a file chosen then could not be shown.
    void SetLoadEnabled(bool enabled);

    /// Replaces the open dialog of LoadWithDialog (given the folder it opens at; returns the chosen file or
    /// nothing), for callers that choose the file another way.
    void SetLoadFileChooser(std::function<QString(const QString &folder)> chooser) {
        m_loadChooser = std::move(chooser);
    }

signals:
    void LoadFileRequested(const QString &path);

private:
    std::function<QString()> m_nickname;
    QPlainTextEdit *m_xml = nullptr;
    QString m_saveFolder;
    QString m_loadFolder;
    std::function<QString(const QString &folder)> m_loadChooser;
};
