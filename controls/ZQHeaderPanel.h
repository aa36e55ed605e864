#pragma once

#include <QWidget>

// A panel with a flat caption row across its top. Children lay out in the body below it (the
// contents margins leave room for the header and the border); they inherit TextColor as
// their palette's window text.
class TZQHeaderPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQHeaderPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int height);
    QColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(const QColor& color);
    QColor HeaderTextColor() const { return FHeaderTextColor; }
    void SetHeaderTextColor(const QColor& color);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMargins();

    QString FCaption;
    int FHeaderHeight = 22;
    QColor FHeaderColor{0xD8, 0xD8, 0xD8};
    QColor FHeaderTextColor{Qt::black};
    QColor FColor{0xF0, 0xF0, 0xF0};
    QColor FTextColor{Qt::black};
    QColor FBorderColor{0xA0, 0xA0, 0xA0};
};
