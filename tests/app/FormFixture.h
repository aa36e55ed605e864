#pragma once
// A main window in a folder of its own, with recorded dialogs and a stopwatch the test drives.

#include "AppParams.h"
#include "Dialogs.h"
#include "FormMain.h"
#include "TimeLogger.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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
    void Beep() override { ++Beeps; }

    QList<TRecordedDialog> Shown;
    QString NextFileName;
    bool ConfirmAnswer = false;
    QString LastFilter;
    QString LastSuffix;
    int Beeps = 0;
};

inline std::int64_t gFixtureNow = 1000;
inline std::int64_t FixtureClock() {
    return gFixtureNow;
}

class TFormFixture {
public:
    TFormFixture() {
        FOldCwd = QDir::currentPath();
        QDir::setCurrent(Dir.path());
        InitAppParams(Dir.filePath(QStringLiteral("numora")));
        QDir(Dir.path()).mkdir(QStringLiteral("lang"));
        SetDialogs(&Fake);
        SetPreciseTickSource(FixtureClock);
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
