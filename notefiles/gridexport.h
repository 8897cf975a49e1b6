#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ks {

class DataGrid;

// "Excel'e Aktar" of any grid: asks for a file, then writes the grid to it as an Excel 97–2003
// workbook: the visible columns in screen order under their captions, then the rows the grid
// shows, in its order and under its filter, each value in its own type.

// Asks for the file to save to; an empty text means the user cancelled.
using SaveFileChooser = std::function<QString(QWidget *parent)>;

// The save dialog of the export ("Microsoft Excel Belgesi (*.xls)", extension xls, replaces a
// file without asking). Tests put their own chooser in place; an empty one restores the dialog.
void setXlsFileChooser(SaveFileChooser chooser);

// The chosen name with its extension replaced by ".xls" ("liste.txt" → "liste.xls").
QString xlsFileName(const QString &chosen);

// Writes the grid to a file; false with the reason in *error when it cannot be written.
bool writeGridToXls(const DataGrid &grid, const QString &path, QString *error = nullptr);

// The whole command: choose, write, and on a write failure the error message. Returns whether
// a file was written.
bool exportGridToXls(QWidget *parent, const DataGrid &grid);

} // namespace ks
