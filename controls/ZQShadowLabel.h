#pragma once

#include <QWidget>

// A large label whose text is filled with a vertical gradient and drawn over a drop shadow.
// The shadow has its own text, normally the same; the label's size follows its texts.
class TZQShadowLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQShadowLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QString ShadowCaption() const { return FShadowCaption; }
    void SetShadowCaption(const QString& caption);
    // The text and its shadow together, as the window always sets them.
    void SetCaptionAndShadow(const QString& caption);

    QColor GradientTop() const { return FGradientTop; }
    QColor GradientBottom() const { return FGradientBottom; }
    void SetGradient(const QColor& top, const QColor& bottom);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor& color);
    QPoint ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(const QPoint& offset);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TextsChanged();

    QString FCaption;
    QString FShadowCaption;
    QColor FGradientTop{0x40, 0x40, 0x40};
    QColor FGradientBottom{Qt::black};
    QColor FShadowColor{0xB0, 0xB0, 0xB0};
    QPoint FShadowOffset{2, 2};
};
