#pragma once
// The About window: program name, version, date, licence, author, links and the open-source
// projects the program is built with, filled from one markup template.

#include <QDialog>

class QLabel;
class TZQAction;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    void FixHtmlText();
    void SetLang();
    // Places the window centred over another and shows it modally.
    void ShowCenteredOver(QWidget* owner);

    QString HtmlTemplate() const { return FHtmlTemplate; }
    // The template with its placeholders filled, as last given to the label.
    QString FilledText() const { return FFilledText; }
    QLabel* htt = nullptr;
    TZQAction* actEsc = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the filled text to the label, the link under the pointer drawn hot.
    void Render();

    QString FHtmlTemplate;
    QString FFilledText;
    QString FHotLink;
};

// The template of the About text in the window's own markup.
QString AboutTemplate();
