#pragma once

#include <QIcon>

// Small icons of the main window's grids and tabs, painted at run time so that no image
// files have to travel with the program.
namespace ks::icons {

QIcon paid();       // a note that has been paid
QIcon unpaid();     // a note still open
QIcon noteFile();   // a row of the note file lists
QIcon debtor();     // a row of the debtor list
QIcon collection(); // a row of the collections grid

} // namespace ks::icons
