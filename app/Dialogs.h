#pragma once
// Every modal dialog and the beep go through this one interface, so that tests can answer
// them without ever blocking on a window.

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QUrl;
class QWidget;

// What the user chose for a worksheet: how many sheets, and whether their keys go with them.
struct TWorksheetChoice {
    int Copies = 1;
    bool WithKey = true;
};

// The program's message box, in the dark look, with its button texts from the language file;
// ErrorBox and MessageDlg show one of these.
std::unique_ptr<QMessageBox> NewMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& text, const QString& caption);

class TDialogs {
public:
    virtual ~TDialogs() = default;
    // System message box with the error icon and an OK button.
    virtual void ErrorBox(QWidget* owner, const QString& text, const QString& caption);
    // A question with the warning icon and the buttons Yes and No (the default); true for Yes.
    virtual bool Confirm(QWidget* owner, const QString& text, const QString& caption);
    // Plain message dialog without an icon, titled with the application title.
    virtual void MessageDlg(QWidget* owner, const QString& text, const QString& title);
    // Empty when cancelled. filter is in Qt's form: "Numora test (*.nmrtest)".
    virtual QString OpenFileName(QWidget* owner, const QString& filter,
                                 const QString& defaultSuffix);
    virtual QString SaveFileName(QWidget* owner, const QString& filter,
                                 const QString& defaultSuffix);
    // The same with a check box under the file list, shown with optionChecked and left there
    // as the user leaves it.
    virtual QString SaveFileNameWithOption(QWidget* owner, const QString& filter,
                                           const QString& defaultSuffix,
                                           const QString& optionCaption, bool& optionChecked);
    // The copies of a worksheet and its key, shown as choice holds them and left there as the
    // user leaves them; false when cancelled. seeded: every copy is the same sheet.
    virtual bool WorksheetChoice(QWidget* owner, const QString& title, bool seeded,
                                 TWorksheetChoice& choice);
    // Qt's print preview of the pages paint draws, in the program's look; printed from there
    // through Qt's print dialog. layout: the paper it starts with.
    virtual void PrintPreview(QWidget* owner, const QPageLayout& layout,
                              const std::function<void(QPagedPaintDevice&)>& paint);
    // Opens an address with the user's default handler (a file: the browser for HTML).
    virtual bool OpenUrl(const QUrl& url);
    virtual void Beep();
};

TDialogs& Dialogs();
// Installs another implementation (nullptr restores the real one); not owned.
void SetDialogs(TDialogs* dialogs);
