#pragma once

#include <QString>

class QWidget;

namespace report {

// A file name made of a title's letters and digits: accents dropped, every run of anything else one
// hyphen ("Pedido 1005 Padaria Ipê" gives "Pedido-1005-Padaria-Ipe"); "relatorio" when nothing is left.
QString fileNameFromTitle(const QString& title);

// The folder a saved copy is proposed in: the user's documents, or the home folder without one.
QString pdfFolder();

// Asks where to save a PDF of the document `title`, proposing pdfFolder() and fileNameFromTitle(title)
// with ".pdf". Every text of the dialog is in Portuguese. Empty when the operator cancels.
QString askPdfPath(const QString& title, QWidget* parent);

}  // namespace report
