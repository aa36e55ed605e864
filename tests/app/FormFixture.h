#pragma once
// A main window in a folder of its own, with recorded dialogs and a stopwatch the test drives,
// and the way tests reach its controls: by object name, the name the language files use.

#include "AppParams.h"
#include "Dialogs.h"
#include "FakeClock.h"
#include "FormMain.h"
#include "HistorySession.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "TimeLogger.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQValidEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

// The control, action or other component of a window with this object name. One that is missing
// or of another type ends the test program: no later step of the test could run without it.
template <class T = QWidget> T* Control(const QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// The pages of a window, as their controls are reached: by object name.
inline TSettingsPage* SettingsOf(const QObject* window) {
    return Control<TSettingsPage>(window, QStringLiteral("pgSettings"));
}
inline TTestPage* TestPageOf(const QObject* window) {
    return Control<TTestPage>(window, QStringLiteral("pgTest"));
}

// The operand boxes and switches by 0-based row: row 0 is "spedNumber1Min" and "spedNumber1Max";
// rows 2 to 5 have a switch, "chNumber3" to "chNumber6".
inline TZQFlatIntegerSpinEdit* RowMin(const QObject* window, int row) {
    return Control<TZQFlatIntegerSpinEdit>(window, QStringLiteral("spedNumber%1Min").arg(row + 1));
}
inline TZQFlatIntegerSpinEdit* RowMax(const QObject* window, int row) {
    return Control<TZQFlatIntegerSpinEdit>(window, QStringLiteral("spedNumber%1Max").arg(row + 1));
}
inline TZQFlatCheckBox* RowSwitch(const QObject* window, int row) {
    return Control<TZQFlatCheckBox>(window, QStringLiteral("chNumber%1").arg(row + 1));
}

// Sets both bounds of an operand row.
inline void SetRange(const QObject* window, int row, int min, int max) {
    RowMin(window, row)->SetValue(min);
    RowMax(window, row)->SetValue(max);
}

// Types an answer into the answer box, replacing what it holds, and confirms it with Enter.
inline void Answer(const QObject* window, const QString& text) {
    auto* edResult = Control<TZQValidEdit>(window, QStringLiteral("edResult"));
    edResult->clear();
    QTest::keyClicks(edResult, text);
    QTest::keyClick(edResult, Qt::Key_Return);
}

// Triggers the named action as its key or menu entry would. A disabled action would silently do
// nothing, so that fails here instead, with the reason: use QVERIFY(Trigger(...)).
[[nodiscard]] inline bool Trigger(const QObject* window, const QString& name) {
    auto* action = Control<TZQAction>(window, name);
    if (!action->isEnabled()) {
        qWarning("%s is disabled", qPrintable(name));
        return false;
    }
    action->trigger();
    return true;
}

struct TRecordedDialog {
    QString Kind; // "error", "question" or "message"
    QString Text;
    QString Caption;
};

class TFakeDialogs : public TDialogs {
public:
    void ErrorBox(QWidget*, const QString& text, const QString& caption) override {
        Shown.append({QStringLiteral("error"), text, caption});
    }
    bool Confirm(QWidget*, const QString& text, const QString& caption) override {
        Shown.append({QStringLiteral("question"), text, caption});
        return ConfirmAnswer;
    }
    void MessageDlg(QWidget*, const QString& text, const QString& title) override {
        Shown.append({QStringLiteral("message"), text, title});
    }
    QString OpenFileName(QWidget*, const QString& filter, const QString& suffix) override {
        LastFilter = filter;
        LastSuffix = suffix;
        return NextFileName;
    }
    QString SaveFileName(QWidget*, const QString& filter, const QString& suffix) override {
        LastFilter = filter;
        LastSuffix = suffix;
        return NextFileName;
    }
    // Records the check box as the dialog shows it; the user leaves it so, or sets NextOption.
    QString SaveFileNameWithOption(QWidget* owner, const QString& filter, const QString& suffix,
                                   const QString& optionCaption, bool& optionChecked) override {
        LastOptionCaption = optionCaption;
        LastOptionShown = optionChecked;
        if (NextOption)
            optionChecked = *NextOption;
        return SaveFileName(owner, filter, suffix);
    }
    // Records the box as it is shown; answered with NextWorksheetChoice, or cancelled.
    bool WorksheetChoice(QWidget*, const QString& title, bool seeded,
                         TWorksheetChoice& choice) override {
        Shown.append(
            {QStringLiteral("worksheet"), seeded ? QStringLiteral("seeded") : QString(), title});
        LastWorksheetChoice = choice;
        if (!NextWorksheetChoice)
            return false;
        choice = *NextWorksheetChoice;
        return true;
    }
    // The pages the preview would show, painted into a PDF document on the paper it starts with.
    void PrintPreview(QWidget*, const QPageLayout& layout,
                      const std::function<void(QPagedPaintDevice&)>& paint) override {
        PreviewLayout = layout;
        PreviewPdf.clear();
        QBuffer buffer(&PreviewPdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(layout);
        paint(writer);
        ++Previews;
    }
    bool OpenUrl(const QUrl& url) override {
        OpenedUrls.append(url);
        return true;
    }
    void Beep() override { ++Beeps; }

    QList<TRecordedDialog> Shown;
    QList<QUrl> OpenedUrls;
    QString NextFileName;
    bool ConfirmAnswer = false;
    QString LastFilter;
    QString LastSuffix;
    QString LastOptionCaption;
    std::optional<bool> LastOptionShown;
    std::optional<bool> NextOption;
    std::optional<TWorksheetChoice> LastWorksheetChoice;
    std::optional<TWorksheetChoice> NextWorksheetChoice;
    QPageLayout PreviewLayout;
    QByteArray PreviewPdf;
    int Previews = 0;
    int Beeps = 0;
};

inline std::int64_t& gFixtureNow = gFakeNow;

class TFormFixture {
public:
    TFormFixture() {
        FOldCwd = QDir::currentPath();
        QDir::setCurrent(Dir.path());
        InitAppParams(Dir.filePath(QStringLiteral("numora")));
        QDir(Dir.path()).mkdir(QStringLiteral("lang"));
        SetDialogs(&Fake);
        SetPreciseTickSource(FakeClock);
    }
    ~TFormFixture() {
        Form.reset();
        SetDialogs(nullptr);
        SetPreciseTickSource(nullptr);
        QDir::setCurrent(FOldCwd);
    }
    TFormMain* Create(const QStringList& args = {}) {
        Form = std::make_unique<TFormMain>(args);
        Form->show();
        // Shortcuts reach only the active window.
        QApplication::setActiveWindow(Form.get());
        if (!QTest::qWaitForWindowActive(Form.get()))
            qWarning("main window did not become active");
        return Form.get();
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
    TFakeDialogs Fake;
    std::unique_ptr<TFormMain> Form;

private:
    QString FOldCwd;
};
