#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
TDialogs gRealDialogs;
TDialogs* gDialogs = &gRealDialogs;

QString RunFileDialog(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dlg(owner);
    dlg.setAcceptMode(mode);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(defaultSuffix);
    if (mode == QFileDialog::AcceptSave) {
        // Qt asks before overwriting by default; the read-only box does not exist here.
        dlg.setFileMode(QFileDialog::AnyFile);
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}
} // namespace

void TDialogs::ErrorBox(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TDialogs::Confirm(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TDialogs::MessageDlg(QWidget* owner, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString TDialogs::OpenFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptOpen);
}

QString TDialogs::SaveFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptSave);
}

void TDialogs::Beep() {
    QApplication::beep();
}

TDialogs& Dialogs() {
    return *gDialogs;
}

void SetDialogs(TDialogs* dialogs) {
    gDialogs = dialogs ? dialogs : &gRealDialogs;
}
