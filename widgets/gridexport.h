#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ks {

class DataGrid;

// "Excel'e Aktar" of any grid: asks for a file, then writes the grid to it as an Excel 97–2003
// workbook: the visible columns in screen order under their captions, then the rows the grid
// shows, in its order and under its filter, each value in its own type.

// The chosen name with its extension replaced by ".xls" ("liste.txt" → "liste.xls").
QString xlsFileName(const QString &chosen);

// Asks for the file to save to, as the export does; empty when the user cancelled.
QString askXlsFile(QWidget *parent);

// Writes the grid to a file; false with the reason in *error when it cannot be written.
bool writeGridToXls(const DataGrid &grid, const QString &path, QString *error = nullptr);

// The whole command: choose (the save dialog of the window's services: "Microsoft Excel Belgesi
// (*.xls)", extension xls, replacing a file without asking), write, and on a write failure the
// error message. Returns whether a file was written.
bool exportGridToXls(QWidget *parent, const DataGrid &grid);

} // namespace ks
