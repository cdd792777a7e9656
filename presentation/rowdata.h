#pragma once

#include <QColor>
#include <QString>

#include <memory>

/// How a row's caption is drawn. An invalid colour stands for the list's default text colour.
struct RowFont {
    QColor colour;
    bool bold = false;
};

/// Presentation data attached to a list row; several rows may share one, so that they turn bold together.
struct TRowData {
    /// What click handlers read: an entity index such as "3", or the caption of a totals row.
    QString Text;
    RowFont Font;
};

using RowDataPtr = std::shared_ptr<TRowData>;

inline RowDataPtr MakeRowData(const QString &text = {}, const QColor &colour = {}) {
    auto data = std::make_shared<TRowData>();
    data->Text = text;
    data->Font.colour = colour;
    return data;
}
