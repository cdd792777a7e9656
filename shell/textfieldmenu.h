#pragma once

#include <QMenu>
#include <QPointer>

class LocalizationCatalogue;

// The copy and select-all menu of the window's text fields (pmXML), opened on a right click: edit fields, text views
// and the editable combo boxes.
class TextFieldMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFieldMenu)

public:
    /// The fields that carry the menu, by their names.
    static const QStringList &FieldNames();

    TextFieldMenu(const LocalizationCatalogue &catalogue, QWidget *parent = nullptr);

    /// Gives the menu to every field of FieldNames found under `window`.
    void AttachToFields(QWidget *window);
    /// Gives the menu to one field; false for a widget that holds no text.
    bool Attach(QWidget *field);
    /// Opens the menu for `field` at `globalPos`.
    void PopupFor(QWidget *field, const QPoint &globalPos);
    /// The field the menu was last opened on.
    QWidget *Field() const { return m_field; }

private:
    void mCopyClick();
    void mSelectAllClick();
    QString Caption(const QString &key) const;

    const LocalizationCatalogue &m_catalogue;
    QAction *m_copy = nullptr;
    QAction *m_selectAll = nullptr;
    QPointer<QWidget> m_field;
};
