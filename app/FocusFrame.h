#pragma once
// A thick frame around whichever control of its window has the focus, drawn over everything
// else, for a look in which the focus must be seen at a glance. It never takes a click.

#include <QPointer>
#include <QWidget>

class TFocusFrame : public QWidget {
    Q_OBJECT
public:
    TFocusFrame(QWidget* window, const QColor& color, int width);

    // The control framed now; null while none of the window's controls has the focus.
    QWidget* Target() const { return FTarget; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QPointer<QWidget> FTarget;
    QList<QPointer<QWidget>> FWatched;
    QColor FColor;
    int FWidth;
};
