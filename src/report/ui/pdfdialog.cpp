/*
 * Proposes where a PDF is saved and runs the save dialog. The folder is one that exists and the
 * file name is built from the document's title. The dialog's labels are in Portuguese and it
 * returns the chosen path.
 */
#include "report/ui/pdfdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace report {

QString fileNameFromTitle(const QString& title) {
    QString name;
    bool hyphen = false;
    // Decomposition splits an accented letter into its base and a combining mark, so "ê" becomes
    // "e" plus a mark that the next line drops.
    for (const QChar c : title.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isLetterOrNumber()) {
            // A hyphen is written only before a letter or digit that follows a gap, so leading and
            // trailing separators vanish: " -Nota  5- " gives "Nota-5".
            if (hyphen && !name.isEmpty()) name += u'-';
            name += c;
            hyphen = false;
        } else {
            hyphen = true;
        }
    }
    return name.isEmpty() ? QStringLiteral("relatorio") : name;
}

QString pdfFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system reports no documents folder or that folder is
    // not on disk.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString askPdfPath(const QString& title, QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Salvar PDF"));
    dialog.setAccessibleName(QStringLiteral("Salvar PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Qt's own words in the dialog come from its translations; these are the program's, whatever the
    // workstation's language.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Salvar em:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setDirectory(pdfFolder());
    dialog.selectFile(QDir(pdfFolder()).filePath(fileNameFromTitle(title) + QStringLiteral(".pdf")));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace report
