// The language list and the texts that are not plain component properties.
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "FormAbout.h"
#include "FormMain.h"
#include "LangMgr.h"
#include "ProgressPage.h"
#include "ZQFlatComboBox.h"
#include "ZQNxPageControl.h"
#include "ZQShadowLabel.h"
#include "ZqpBasicSpeedButton.h"

#include <QFileInfo>
#include <QScopeGuard>

// Raises FUpdatingControls so that cbLangChange ignores the change signals that clear, addItems
// and setCurrentIndex fire while the list is rebuilt. The scope guard lowers the flag on every way
// out of the method, including an exception from LangMgr.
void TFormMain::InitLanguageCombo() {
    FUpdatingControls = true;
    const auto guard = qScopeGuard([this] { FUpdatingControls = false; });
    QStringList names;
    // Without a language manager the list stays empty, and the index below becomes -1.
    if (LangMgr)
        LangMgr->FillLanguageNames(names, QStringLiteral("  -  "));
    cbLang->clear();
    cbLang->addItems(names);
    // Where "Portuguese (Brazil)  -  Português (Brasil)" does not fit, the field shows the
    // language's own name.
    for (int i = 0; LangMgr && i < cbLang->count() && i < LangMgr->LanguageFiles().Count(); ++i)
        cbLang->setItemData(i, LangMgr->LanguageFiles().GetItems(i).LangNameNative,
                            TZQFlatComboBox::ShortTextRole);
    // A language file that is not in the list gives -1, as does a missing manager. An index past
    // the items actually added is turned into -1 as well, so the box then shows no selection
    // instead of a wrong one.
    const int index = LangMgr ? LangMgr->IndexOfLanguageFile(AppParams.LangFile) : -1;
    cbLang->setCurrentIndex(index >= 0 && index < cbLang->count() ? index : -1);
}

// Skipped while InitLanguageCombo refills the list, so that the rebuild does not switch the
// language.
void TFormMain::cbLangChange(int index) {
    if (FUpdatingControls || !LangMgr)
        return;
    LangMgr->SetActiveLanguageByIndex(index);
    SetLang();
    if (FFormAbout)
        FFormAbout->SetLang();
    // Recorded after the switch, so that actReloadLanguageFileExecute and the next
    // InitLanguageCombo find the chosen file.
    AppParams.LangFile = LangMgr->GetLanguageFileName(index);
}

void TFormMain::SetLang() {
    // The visible menu button takes the hidden one's translated caption. The tab row's left
    // padding then leaves room for that button plus 4 pixels, keeping the top and right padding as
    // they are.
    sbtnMenuTest->SetCaption(sbtnMenu->Caption());
    sbtnMenuTest->setToolTip(sbtnMenu->Caption());
    pcMain->SetTabRowPadding(sbtnMenuTest->width() + 4, pcMain->TabRowPaddingTop(),
                             pcMain->TabRowPaddingRight());
    // The current idle text is its own fallback, so a language without the string keeps it. It is
    // trimmed and then padded with one space on each side.
    FIdleExpressionText =
        u' ' + GetLangString(QStringLiteral("PressF9ToRun"), FIdleExpressionText).trimmed() + u' ';
    // During a test the label shows the expression, which must not be overwritten.
    if (!TestRunning())
        ShowExpressionText(FIdleExpressionText, false);
    // Refilled with the value now selected, so the chosen limit survives the new texts.
    FillTimeLimitCombo(cbTimeLimit->currentData().toInt());
    SetAccessibleTexts();
    if (FProgressPage)
        FProgressPage->ApplyTexts();
}

void TFormMain::actReloadLanguageFileExecute() {
    if (LangMgr)
        LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    SetLang();
    if (FFormAbout)
        FFormAbout->SetLang();
}

// Runs once; later calls leave the active language alone.
void TFormMain::LoadStartupLanguage() {
    if (FStartupLanguageLoaded)
        return;
    FStartupLanguageLoaded = true;
    // A language file that cannot be read is reported and the program starts in English.
    Execute([] {
        if (LangMgr && QFileInfo(AppParams.LangFile).isFile())
            LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    });
}

void ApplyStartupLanguage(TFormMain& formMain) {
    // The language is loaded before any text is set. The error report comes last so that it is
    // shown in that language.
    formMain.LoadStartupLanguage();
    formMain.InitLanguageCombo();
    formMain.SetLang();
    if (TFormAbout* about = formMain.AboutFormIfBuilt())
        about->SetLang();
    // Once the texts are in the user's language.
    formMain.ReportUnreadableLanguageFiles();
}

// Collects every language file that failed to read into a single box, one per line. Nothing is
// shown when all files were read or there is no manager.
void TFormMain::ReportUnreadableLanguageFiles() {
    if (!LangMgr)
        return;
    QStringList files;
    for (const EFileError& e : LangMgr->LanguageFiles().ReadErrors())
        files.append(FileErrorText(e));
    if (files.isEmpty())
        return;
    Dialogs().ErrorBox(this,
                       GetLangText(QStringLiteral("LanguageFilesLeftOut"),
                                   QStringLiteral("These language files could not be read and are "
                                                  "left out of the list:\\n%s"),
                                   {files.join(QStringLiteral("\r\n"))}),
                       AppParams.AppFullName);
}
