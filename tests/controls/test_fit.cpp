// Controls that fit their texts to the room they have: the expression label shrinks and then
// breaks between operands, a picture button wraps its sub-caption and, told to, its caption,
// and the combo box field falls back to an item's shorter text.
#include "ZQFlatComboBox.h"
#include "ZQShadowLabel.h"
#include "ZqpPngButton.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {
const QString kSixNegative =
    QStringLiteral("-10 000 000 * (-10 000 000) * (-10 000 000) * (-10 000 000) * (-10 000 000) * "
                   "(-10 000 000)");
const QString kPrompt = QStringLiteral(" Drücken Sie F9, um den Test zu starten ");

QFont PixelFont(int pixels) {
    QFont f;
    f.setPixelSize(pixels);
    return f;
}

int Advance(const QString& text, int pixels) {
    return QFontMetrics(PixelFont(pixels)).horizontalAdvance(text);
}

// The label's room for text at a maximum width: its margins and the shadow's offset go first.
int Room(const TZQShadowLabel& label) {
    return label.MaxWidth() - 8 - qAbs(label.ShadowOffset().x());
}
} // namespace

class TestFit : public QObject {
    Q_OBJECT
private slots:
    void breakPieces_data();
    void breakPieces();
    void balancedLines();
    void labelFitsItsWidth_data();
    void labelFitsItsWidth();
    void labelWithoutLimitKeepsDesignSize();
    void subCaptionWraps_data();
    void subCaptionWraps();
    void captionWraps_data();
    void captionWraps();
    void comboShowsShortTextWhenNeeded();
};

void TestFit::breakPieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("two operands") << "12 - 5" << QStringList{"12", "- 5"};
    QTest::newRow("digit groups stay whole") << "1 000 - 5" << QStringList{"1 000", "- 5"};
    QTest::newRow("negative first operand")
        << "-10 000 000 * (-5)" << QStringList{"-10 000 000", "* (-5)"};
    QTest::newRow("mixed signs") << "3 - (-2) + 1" << QStringList{"3", "- (-2)", "+ 1"};
    QTest::newRow("words when no operator")
        << " Press F9 to run test " << QStringList{"Press", "F9", "to", "run", "test"};
    QTest::newRow("one word") << "Numora" << QStringList{"Numora"};
}

void TestFit::breakPieces() {
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(ZQBreakPieces(text), pieces);
}

void TestFit::balancedLines() {
    const QStringList pieces = ZQBreakPieces(kSixNegative);
    QCOMPARE(pieces.size(), 6);
    const QFontMetrics fm(PixelFont(20));
    // Two lines of three operands each: any other split has a wider line.
    QCOMPARE(ZQBalancedLines(pieces, 2, fm),
             QStringList({"-10 000 000 * (-10 000 000) * (-10 000 000)",
                          "* (-10 000 000) * (-10 000 000) * (-10 000 000)"}));
    QCOMPARE(ZQBalancedLines(pieces, 6, fm), pieces);
    QCOMPARE(ZQBalancedLines(pieces, 9, fm), pieces); // never more lines than pieces
    QCOMPARE(ZQBalancedLines(pieces, 1, fm), QStringList{kSixNegative});
}

void TestFit::labelFitsItsWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");    // for the text, in pixels
    QTest::addColumn<int>("lines");   // expected number of lines
    QTest::addColumn<int>("atLeast"); // expected smallest pixel size
    QTest::addColumn<int>("atMost");  // and largest
    const QString shortText = QStringLiteral("12 + 7");
    QTest::newRow("fits at design size") << shortText << Advance(shortText, 36) << 1 << 36 << 36;
    QTest::newRow("shrinks before breaking")
        << kSixNegative << Advance(kSixNegative, 30) << 1 << 30 << 35;
    QTest::newRow("shrinks to the floor")
        << kSixNegative << Advance(kSixNegative, 24) << 1 << 24 << 24;
    QTest::newRow("breaks below the floor")
        << kSixNegative << Advance(kSixNegative, 18) << 2 << 24 << 36;
    QTest::newRow("three lines when two do not fit")
        << kSixNegative << Advance(QStringLiteral("* (-10 000 000) * (-10 000 000)"), 24) << 3 << 24
        << 36;
    QTest::newRow("a prompt breaks between words")
        << kPrompt << Advance(kPrompt, 16) << 2 << 24 << 36;
    // Even one operand a line does not fit at the floor: smaller still, never cut.
    QTest::newRow("last resort") << kSixNegative << Advance(QStringLiteral("* (-10 000 000)"), 14)
                                 << 6 << 6 << 23;
}

void TestFit::labelFitsItsWidth() {
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(int, lines);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    QWidget page; // a window would be held to the screen's size
    TZQShadowLabel label(&page);
    label.setFont(PixelFont(36));
    label.SetMinFontPixelSize(24);
    label.SetCaptionAndShadow(text);
    label.SetMaxWidth(room + 8 + qAbs(label.ShadowOffset().x()));
    QCOMPARE(Room(label), room);

    QVERIFY(label.width() <= label.MaxWidth());
    QCOMPARE(label.size(), label.sizeHint());
    QCOMPARE(label.Lines().size(), lines);
    QVERIFY2(label.FittedPixelSize() >= atLeast && label.FittedPixelSize() <= atMost,
             qPrintable(QString::number(label.FittedPixelSize())));
    const QFontMetrics fm(PixelFont(label.FittedPixelSize()));
    for (const QString& line : label.Lines())
        QVERIFY2(fm.horizontalAdvance(line) <= room, qPrintable(line));
    // The largest size that fits: one pixel more would not.
    if (label.FittedPixelSize() < 36) {
        const QFontMetrics bigger(PixelFont(label.FittedPixelSize() + 1));
        int widest = 0;
        for (const QString& line : label.Lines())
            widest = qMax(widest, bigger.horizontalAdvance(line));
        QVERIFY(widest > room);
    }
    if (lines == 1) {
        QCOMPARE(label.Lines(), QStringList{text});
    } else {
        QCOMPARE(label.Lines().join(u' '), text.trimmed());
        // The label grows in height by whole lines.
        QCOMPARE(label.height(),
                 fm.height() + (lines - 1) * fm.lineSpacing() + 8 + qAbs(label.ShadowOffset().y()));
    }
    // The text is drawn: the gradient's light pixels reach into the lower lines too.
    label.SetGradient(QColor(0xD8, 0xD8, 0xD8), QColor(0xC1, 0xC1, 0xC1));
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label.render(&image);
    int lightInLastLine = 0;
    for (int y = label.height() - fm.height(); y < label.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lightInLastLine +=
                image.pixelColor(x, y).red() >= 0xC1 && image.pixelColor(x, y).alpha() == 255;
    QVERIFY(lightInLastLine > 10);
}

void TestFit::labelWithoutLimitKeepsDesignSize() {
    QWidget page; // a window would be held to the screen's size
    TZQShadowLabel label(&page);
    label.setFont(PixelFont(36));
    label.SetMinFontPixelSize(24);
    label.SetCaptionAndShadow(kSixNegative);
    label.SetMaxWidth(300);
    QVERIFY(label.Lines().size() > 1);
    label.SetMaxWidth(0);
    QCOMPARE(label.Lines(), QStringList{kSixNegative});
    QCOMPARE(label.FittedPixelSize(), 36);
    QVERIFY(label.width() > Advance(kSixNegative, 36));
    // A new text is fitted again under a limit set before it.
    label.SetMaxWidth(300);
    label.SetCaptionAndShadow(QStringLiteral("2 + 3"));
    QCOMPARE(label.Lines(), QStringList{"2 + 3"});
    QCOMPARE(label.FittedPixelSize(), 36);
}

void TestFit::subCaptionWraps_data() {
    QTest::addColumn<QString>("subCaption");
    QTest::addColumn<int>("lines");
    QTest::newRow("short") << "Load test settings from file" << 1;
    QTest::newRow("French") << "Charger les paramètres du test depuis un fichier" << 2;
    QTest::newRow("Spanish") << "Cargar la configuración de la prueba desde un archivo" << 2;
}

void TestFit::subCaptionWraps() {
    QFETCH(QString, subCaption);
    QFETCH(int, lines);
    QWidget page;
    auto* b = new TZqpPngButton(&page);
    b->SetCaption(QStringLiteral("Load test..."));
    b->SetMargin(14);
    b->SetSpacing(14);
    b->setFixedWidth(262);
    b->setMinimumHeight(44);
    b->SetSubCaption(subCaption);
    QFont f = b->font();
    f.setPixelSize(13);
    b->setFont(f);
    QCOMPARE(b->SubCaptionLines().size(), lines);
    QCOMPARE(b->SubCaptionLines().join(u' '), subCaption);
    QFont sub = f;
    sub.setPixelSize(int(13 * 0.85));
    for (const QString& line : b->SubCaptionLines())
        QVERIFY2(QFontMetrics(sub).horizontalAdvance(line) <= b->TextRoom(), qPrintable(line));
    // The height it asks for holds every line.
    const QFontMetrics cm(f), sm(sub);
    QVERIFY(b->sizeHint().height() >= cm.height() + sm.height() + (lines - 1) * sm.lineSpacing());
    if (lines == 1)
        QVERIFY(b->sizeHint().height() <= 44);
    // A button that may grow wide keeps the sub-caption on one line.
    TZqpPngButton loose;
    loose.SetCaption(QStringLiteral("Load test..."));
    loose.SetSubCaption(subCaption);
    loose.setFont(f);
    QVERIFY(loose.sizeHint().height() < cm.height() + 2 * sm.height() + 12);
}

void TestFit::captionWraps_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("one word") << "Exporter";
    QTest::newRow("two words") << "Exportovat mapu...";
    QTest::newRow("four words") << "Travailler les faits fragiles";
}

void TestFit::captionWraps() {
    QFETCH(QString, caption);
    TZqpPngButton b;
    QFont f = b.font();
    f.setPixelSize(13);
    b.setFont(f);
    b.SetCaption(caption);
    b.SetWrapCaption(true);
    const QFontMetrics fm(f);
    const auto whole = [&] {
        for (const QString& line : b.CaptionLines())
            if (line.contains(QChar(0x2026)) || fm.horizontalAdvance(line) > b.TextRoom())
                return false;
        return b.CaptionLines().join(u' ') == caption;
    };
    // As wide as it asks to be: one line.
    b.resize(b.sizeHint().width(), b.sizeHint().height());
    QCOMPARE(b.CaptionLines(), QStringList{caption});
    QCOMPARE(b.heightForWidth(b.width()), b.sizeHint().height());
    // At its least width: two lines where it has a space to break at, each whole, and a height
    // that holds them.
    const int least = b.minimumSizeHint().width();
    const int lines = caption.contains(u' ') ? 2 : 1;
    QCOMPARE(least < b.sizeHint().width(), lines == 2);
    b.resize(least, b.heightForWidth(least));
    QCOMPARE(b.CaptionLines().size(), lines);
    QVERIFY2(whole(), qPrintable(b.CaptionLines().join(u'|')));
    QVERIFY(b.height() >= fm.height() + (lines - 1) * fm.lineSpacing() + 12);
    QCOMPARE(b.minimumSizeHint().height(), b.height());
    // Narrower than that, something is cut short.
    b.resize(least - 3, b.height());
    QVERIFY(!whole());
    // A button not told to wrap keeps one line, cut short.
    b.SetWrapCaption(false);
    b.resize(least, 30);
    QCOMPARE(b.CaptionLines().size(), 1);
    QCOMPARE(b.CaptionLines().first().contains(QChar(0x2026)), lines == 2);
}

void TestFit::comboShowsShortTextWhenNeeded() {
    TZQFlatComboBox combo;
    combo.addItems({QStringLiteral("Portuguese (Brazil)  -  Português (Brasil)"),
                    QStringLiteral("Polish  -  Polski"), QStringLiteral("Elsewhere  -  Anywhere")});
    combo.setItemData(0, QStringLiteral("Português (Brasil)"), TZQFlatComboBox::ShortTextRole);
    combo.setItemData(1, QStringLiteral("Polski"), TZQFlatComboBox::ShortTextRole);
    const QFontMetrics fm = combo.fontMetrics();
    const int wide = fm.horizontalAdvance(combo.itemText(0));
    // Room for the short text, not for the whole one.
    combo.resize(fm.horizontalAdvance(QStringLiteral("Português (Brasil)")) + 40, 22);
    QVERIFY(combo.TextRoom() < wide);
    combo.setCurrentIndex(0);
    QCOMPARE(combo.ShownText(), QStringLiteral("Português (Brasil)"));
    combo.setCurrentIndex(1);
    QCOMPARE(combo.ShownText(), QStringLiteral("Polish  -  Polski")); // whole when it fits
    combo.setCurrentIndex(2);
    QVERIFY(combo.ShownText().endsWith(QChar(0x2026))); // no shorter text: cut short
    // The whole text is the tool tip of a field that shows less of it.
    combo.setCurrentIndex(0);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), combo.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&combo, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), combo.itemText(0));
    QToolTip::hideText();
    // With the room for the whole text, the whole text shows.
    combo.resize(wide + 40, 22);
    QCOMPARE(combo.ShownText(), combo.itemText(0));
}

QTEST_MAIN(TestFit)
#include "test_fit.moc"
