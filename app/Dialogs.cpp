#include "Dialogs.h"

#include "AppStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
TDialogs gRealDialogs;
TDialogs* gDialogs = &gRealDialogs;

QString RunFileDialog(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                      QFileDialog::AcceptMode mode, const QString& optionCaption = {},
                      bool* optionChecked = nullptr) {
    QFileDialog dlg(owner);
    QCheckBox* option = nullptr;
    if (optionChecked) {
        // A native dialog takes no widget of ours: Qt's own one has the check box in its grid.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        option = new QCheckBox(optionCaption, &dlg);
        option->setObjectName(QStringLiteral("chDialogOption"));
        option->setChecked(*optionChecked);
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
            grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
    }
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
    if (option)
        *optionChecked = option->isChecked();
    return dlg.selectedFiles().constFirst();
}
} // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& text, const QString& caption) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ok->setText(GetLangString(QStringLiteral("ButtonOK"), QStringLiteral("OK")));
    ok->setIcon(QIcon()); // the platform's picture would not match the look
    // The colours of the Test page's navigation bar and its Stop and Next buttons.
    box->setStyleSheet(QStringLiteral(
        "QMessageBox { background: #454545; }"
        "QMessageBox QLabel { color: #E4E4E4; }"
        "QMessageBox QPushButton { background: #1E1E1E; color: #CDCDCD;"
        " border: 1px solid #363636; min-width: 72px; min-height: 24px; padding: 1px 12px; }"
        "QMessageBox QPushButton:hover { background: #3F3F3F; border-color: #5B5B5B; }"
        "QMessageBox QPushButton:pressed { background: #0A0A0A; border-color: #363636; }"
        "QMessageBox QPushButton:focus { background: #333333; border-color: #5B5B5B; }"));
    return box;
}

void TDialogs::ErrorBox(QWidget* owner, const QString& text, const QString& caption) {
    NewMessageBox(owner, QMessageBox::Critical, text, caption)->exec();
}

bool TDialogs::Confirm(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TDialogs::MessageDlg(QWidget* owner, const QString& text, const QString& title) {
    NewMessageBox(owner, QMessageBox::NoIcon, text, title)->exec();
}

QString TDialogs::OpenFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptOpen);
}

QString TDialogs::SaveFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptSave);
}

QString TDialogs::SaveFileNameWithOption(QWidget* owner, const QString& filter,
                                         const QString& defaultSuffix, const QString& optionCaption,
                                         bool& optionChecked) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptSave, optionCaption,
                         &optionChecked);
}

bool TDialogs::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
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
