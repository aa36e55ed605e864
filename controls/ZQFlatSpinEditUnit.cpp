/*
 * Keeps a signed 32-bit integer in a frame-less line edit with a child spin button at its right.
 * The text itself holds the value: keys are filtered one by one by IsValidChar and pastes by
 * InsertFiltered. ConfirmText strips separators, parses the text with ParseValue, clamps it with
 * ClampToRange and writes it back through SetValue and FormatValue, falling back to FLastValid.
 * Every step, from keys, wheel or buttons, goes through Step, which confirms the text first. Focus
 * changes and colour setters rewrite the palette in ApplyFieldColors, and UpdateLayout places the
 * button and the text margin on resizes and font changes.
 */
#include "ZQFlatSpinEditUnit.h"

#include "ZQAccessible.h"
#include "ZQBeep.h"

#include <QAccessible>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>
#include <limits>

namespace {
// Kept as 64-bit so sums in Step and the magnitude in ParseValue can be compared past the 32-bit
// ends without overflowing.
constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

// Blends each channel linearly in floating point with percent clamped to 0..100, so Mix(white,
// black, 50) gives a 50% grey. Alpha is not blended, so the result is opaque.
QColor Mix(const QColor& from, const QColor& to, int percent) {
    const double t = qBound(0, percent, 100) / 100.0;
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

// Characters kept from pasted text; hex letters and "$" are dropped, so a paste can only form
// decimal text.
bool IsPasteableChar(QChar c) {
    return c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
           c == TZQFlatIntegerSpinEdit::Separator;
}
} // namespace

TZQFlatIntegerSpinEdit::TZQFlatIntegerSpinEdit(QWidget* parent)
    : QLineEdit(parent), FButton(new TZQSpinButton(this)) {
    ZQInstallAccessibleFactory();
    setFrame(false);
    // Like a spin box: the wheel over the box gives it the focus too.
    setFocusPolicy(Qt::WheelFocus);
    // Dropped text and input-method commits would bypass the character filter.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    FButton->SetFocusControl(this);
    // Each button click steps by one Increment, the same path as the Up and Down keys.
    connect(FButton, &TZQSpinButton::upClick, this, &TZQFlatIntegerSpinEdit::StepUp);
    connect(FButton, &TZQSpinButton::downClick, this, &TZQFlatIntegerSpinEdit::StepDown);
    // Reports ValueShown, which never rewrites the text, so screen readers hear the value the text
    // stands for while it is still being typed; the early return skips the parse when no assistive
    // technology is active.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!QAccessible::isActive())
            return;
        QAccessibleValueChangeEvent event(this, ValueShown());
        QAccessible::updateAccessibility(&event);
    });
    // Matches the initial FLastValid of 0.
    setText(QStringLiteral("0"));
    ApplyFieldColors();
    UpdateLayout();
}

// Not const: reading confirms the text, which may rewrite it and beep.
qint32 TZQFlatIntegerSpinEdit::Value() {
    return ConfirmText();
}

// Clamping before storing keeps FLastValid inside the range in force when it was written.
void TZQFlatIntegerSpinEdit::SetValue(qint32 value) {
    FLastValid = ClampToRange(value);
    setText(FormatValue(FLastValid));
}

// Same parse as ConfirmText without its side effects: with range 0..100, text "2 50" gives 100 but
// stays on screen, and "12x" gives FLastValid.
qint32 TZQFlatIntegerSpinEdit::ValueShown() const {
    QString plain = text();
    plain.remove(Separator);
    const std::optional<qint32> typed = ParseValue(plain);
    return typed ? ClampToRange(*typed) : FLastValid;
}

// With range 0..100: "abc" beeps and shows FLastValid again; "2 50" becomes 250, is clamped and
// rewritten as "100"; "$10" is valid and in range, so it stays as typed while the value is 16.
qint32 TZQFlatIntegerSpinEdit::ConfirmText() {
    QString plain = text();
    plain.remove(Separator);
    const std::optional<qint32> typed = ParseValue(plain);
    if (!typed) {
        ZQBeep();
        SetValue(FLastValid);
        return FLastValid;
    }
    const qint32 clamped = ClampToRange(*typed);
    if (clamped != *typed)
        SetValue(clamped);
    // Needed for the in-range case, where SetValue was not called.
    FLastValid = clamped;
    return clamped;
}

// Equal bounds, as with the defaults 0 and 0, turn clamping off.
qint32 TZQFlatIntegerSpinEdit::ClampToRange(qint32 value) const {
    if (FMinValue == FMaxValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

void TZQFlatIntegerSpinEdit::StepUp() {
    Step(FIncrement);
}

void TZQFlatIntegerSpinEdit::StepDown() {
    // Negated in 64 bits, since negating an Increment of the 32-bit minimum would overflow qint32.
    Step(-qint64(FIncrement));
}

// Value() confirms the text first, so a half-typed or invalid entry is clamped or reset before the
// step. The sum is taken in 64 bits and saturated to qint32 before SetValue clamps it to the
// range: 2 147 483 000 plus 1 000 gives 2 147 483 647.
void TZQFlatIntegerSpinEdit::Step(qint64 delta) {
    if (FReadOnly) {
        ZQBeep();
        return;
    }
    // Saturate rather than wrap at the ends of the 32-bit range.
    SetValue(qint32(qBound(Int32Min, qint64(Value()) + delta, Int32Max)));
}

// The magnitude is taken in 64 bits because qAbs of the 32-bit minimum overflows qint32.
QString TZQFlatIntegerSpinEdit::FormatValue(qint32 value) {
    const QString digits = QString::number(qAbs(qint64(value)));
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0)
        grouped += u'-';
    // A separator goes before digit i when the digits left from i are a multiple of three:
    // "1234567" (size 7) gets one before i = 1 and i = 4, giving "1 234 567".
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += Separator;
        grouped += digits.at(i);
    }
    return grouped;
}

// At least one digit is needed after the sign and prefix, so an empty text, "-", "$" or "0x" alone
// gives nullopt; whitespace and separators are refused too.
std::optional<qint32> TZQFlatIntegerSpinEdit::ParseValue(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // "0x" needs both characters, so a lone "0" parses as decimal zero.
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Stops past 2^31, the largest magnitude any qint32 needs, so long digit strings never
        // overflow qint64 and "-2147483648" still parses.
        if (magnitude > -Int32Min)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // Rejects a positive 2^31: "$80000000" gives nullopt while "-$80000000" is the 32-bit minimum.
    if (value < Int32Min || value > Int32Max)
        return std::nullopt;
    return qint32(value);
}

// EditorEnabled and ReadOnly both drive QLineEdit's own read-only flag through CanEdit; only
// FReadOnly blocks stepping.
void TZQFlatIntegerSpinEdit::SetEditorEnabled(bool enabled) {
    FEditorEnabled = enabled;
    setReadOnly(!CanEdit());
}

void TZQFlatIntegerSpinEdit::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    setReadOnly(!CanEdit());
}

// Control characters below 0x20 pass except carriage return, so Enter is refused here; backspace
// passes only while editing is enabled. Printable characters pass only while editing is enabled,
// and only as a sign, a digit or the separator. Read-only is left to QLineEdit, which refuses the
// change itself.
bool TZQFlatIntegerSpinEdit::IsValidChar(QChar c) const {
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u != u'\r' && (FEditorEnabled || u != 0x08);
    if (!FEditorEnabled)
        return false;
    return u == u'+' || u == u'-' || (u >= u'0' && u <= u'9') || c == Separator;
}

// Step keys are handled first, whatever modifiers are held. Paste is caught before the shortcut
// test, so Ctrl+V and the other paste keys never reach QLineEdit's unfiltered paste.
void TZQFlatIntegerSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        StepUp();
        event->accept();
        return;
    case Qt::Key_Down:
        StepDown();
        event->accept();
        return;
    case Qt::Key_PageUp:
        Step(10 * qint64(FIncrement));
        event->accept();
        return;
    case Qt::Key_PageDown:
        Step(-10 * qint64(FIncrement));
        event->accept();
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (CanEdit())
            PasteFiltered();
        event->accept();
        return;
    }
    // Shortcuts (copy, select all, undo, ...) and keys that type nothing go to the edit, which
    // refuses to change the text while it is not editable.
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = event->text();
    if (shortcut || typed.isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // One refused character refuses the whole key event, so multi-character text is never inserted
    // in part.
    for (QChar c : typed) {
        if (!IsValidChar(c)) {
            ZQBeep();
            // Enter is refused here but still reaches the window (its default action).
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                event->ignore();
            else
                event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TZQFlatIntegerSpinEdit::PasteFiltered() {
    InsertFiltered(QApplication::clipboard()->text(QClipboard::Clipboard));
}

// Drops every character IsPasteableChar refuses and beeps when anything was dropped: "1,234"
// inserts "1234" with a beep. insert replaces any selection. An empty clipboard inserts nothing
// and does not beep.
void TZQFlatIntegerSpinEdit::InsertFiltered(const QString& text) {
    QString kept;
    for (QChar c : text)
        if (IsPasteableChar(c))
            kept += c;
    if (kept.size() != text.size())
        ZQBeep();
    if (!kept.isEmpty())
        insert(kept);
}

// Enabled states are taken once, when the menu opens. WA_DeleteOnClose frees the menu after it
// closes, since popup returns at once.
void TZQFlatIntegerSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Our own menu, because the standard Paste would insert the clipboard unfiltered.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = CanEdit();
    const bool selected = hasSelectedText();
    auto add = [&](const QString& text, const char* name, bool enabled, auto slot,
                   QKeySequence::StandardKey key) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        // Shows the key beside the entry; Delete has none.
        action->setShortcut(key);
        // The box is the context object, so the connections end with it; Paste goes to
        // PasteFiltered.
        connect(action, &QAction::triggered, this, slot);
    };
    // The words of the standard menu, in the language of Qt's translation in force.
    auto qtText = [](const char* text) { return QCoreApplication::translate("QLineEdit", text); };
    add(qtText("&Undo"), "edit-undo", editable && isUndoAvailable(), &QLineEdit::undo,
        QKeySequence::Undo);
    add(qtText("&Redo"), "edit-redo", editable && isRedoAvailable(), &QLineEdit::redo,
        QKeySequence::Redo);
    menu->addSeparator();
    add(qtText("Cu&t"), "edit-cut", editable && selected, &QLineEdit::cut, QKeySequence::Cut);
    add(qtText("&Copy"), "edit-copy", selected, &QLineEdit::copy, QKeySequence::Copy);
    add(qtText("&Paste"), "edit-paste", editable && !QApplication::clipboard()->text().isEmpty(),
        &TZQFlatIntegerSpinEdit::PasteFiltered, QKeySequence::Paste);
    add(qtText("Delete"), "edit-delete", editable && selected, &QLineEdit::del,
        QKeySequence::UnknownKey);
    menu->addSeparator();
    add(qtText("Select All"), "select-all", !text().isEmpty(), &QLineEdit::selectAll,
        QKeySequence::SelectAll);
    menu->popup(event->globalPos());
}

void TZQFlatIntegerSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Middle-click pastes the selection clipboard on platforms that have one. The event is
    // accepted even when the box is not editable, so QLineEdit never does its own unfiltered
    // paste.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        if (CanEdit()) {
            // Without deselecting, insert would replace the selected text.
            deselect();
            InsertFiltered(QApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Trackpad deltas of 40 add up to 40, 80, 120, giving one notch and remainder 0; -200 gives -1
// notch, as integer division truncates, leaving -80. The event is accepted even when no step is
// made, so the wheel never passes to the parent.
void TZQFlatIntegerSpinEdit::wheelEvent(QWheelEvent* event) {
    // One Increment per notch of 120; finer wheels add up until they make a notch.
    FWheelRemainder += event->angleDelta().y();
    const int notches = FWheelRemainder / 120;
    FWheelRemainder -= notches * 120;
    if (notches != 0)
        Step(qint64(notches) * FIncrement);
    event->accept();
}

void TZQFlatIntegerSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A click that gives the focus keeps the caret where it put it while the left button is still
    // down.
    const bool leftHeld =
        event->reason() == Qt::MouseFocusReason && (QApplication::mouseButtons() & Qt::LeftButton);
    if (FAutoSelect && !leftHeld)
        selectAll();
    else if (!FAutoSelect)
        deselect(); // the line edit itself selects everything when tabbed into

    // Switches the field to the focused colour and shows the selection highlight again.
    ApplyFieldColors();
    FButton->SetFocusedLook(true);
}

void TZQFlatIntegerSpinEdit::focusOutEvent(QFocusEvent* event) {
    // The selection stays, unseen, when the focus leaves: the line edit would drop it as the
    // focus goes, and a screen reader would say "unselected" over the next control. Coming
    // back selects anew anyway.
    QFocusEvent keepSelection(QEvent::FocusOut, Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(&keepSelection);
    ApplyFieldColors();
    FButton->SetFocusedLook(false);
    // A context menu takes the focus only for a moment; the user has not left the box.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Only a real focus loss confirms, which may beep and rewrite the text.
    ConfirmText();
}

void TZQFlatIntegerSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    UpdateLayout();
}

// Font changes alter the minimum height; EnabledChange re-applies the palette and repaints.
void TZQFlatIntegerSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateLayout();
    else if (event->type() == QEvent::EnabledChange)
        ApplyFieldColors();
}

// The minimum height is the font height plus 7, as in both size hints. The button's right edge
// lands at width - 2, and its height leaves FrameInset at top and bottom. The right text margin
// works out to DefaultWidth + 6 whatever the width, so the text stops 4 pixels left of the button.
void TZQFlatIntegerSpinEdit::UpdateLayout() {
    const int minHeight = fontMetrics().height() + 7;
    if (minimumHeight() != minHeight)
        setMinimumHeight(minHeight);
    // Positions inside the client area, which starts FrameInset pixels in from the edge.
    const int clientWidth = width() - 2 * FrameInset;
    const int bw = TZQSpinButton::DefaultWidth;
    FButton->setGeometry(FrameInset + width() - bw - 5, FrameInset, bw, height() - 6);
    // The text area ends at clientWidth - bw - 3, left of the buttons.
    const int textRight = FrameInset + clientWidth - bw - 3;
    setTextMargins(2, 0, width() - textRight, 0);
}

QSize TZQFlatIntegerSpinEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    return {base.width(), qMax(base.height(), fontMetrics().height() + 7)};
}

// The minimum width leaves 16 pixels beside the button for text.
QSize TZQFlatIntegerSpinEdit::minimumSizeHint() const {
    const QSize base = QLineEdit::minimumSizeHint();
    return {qMax(base.width(), TZQSpinButton::DefaultWidth + 16),
            qMax(base.height(), fontMetrics().height() + 7)};
}

// The border is drawn over the frame-less edit after its own painting; the -1 keeps the 1-pixel
// pen inside the widget.
void TZQFlatIntegerSpinEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    p.setPen(EffectiveColorBorder());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// With advanced colours the focused field is ColorFlat moved AdvColorFocused percent toward white,
// and the border is ColorFlat moved AdvColorBorder percent (50 by default) toward black. A white
// field gets a mid-grey border and stays white when focused.
QColor TZQFlatIntegerSpinEdit::EffectiveColorFocused() const {
    return FUseAdvColors ? Mix(FColorFlat, Qt::white, FAdvColorFocused) : FColorFocused;
}

QColor TZQFlatIntegerSpinEdit::EffectiveColorBorder() const {
    return FUseAdvColors ? Mix(FColorFlat, Qt::black, FAdvColorBorder) : FColorBorder;
}

// Highlight colours come from the application palette, not the widget's, so they come back after
// an unfocused call has set them to the field colours.
void TZQFlatIntegerSpinEdit::ApplyFieldColors() {
    QPalette pal = palette();
    const QColor field = hasFocus() ? EffectiveColorFocused() : FColorFlat;
    const QPalette style = QApplication::palette(this);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, field);
        pal.setColor(group, QPalette::Text, FFontColor);
        // A selection kept while the focus is elsewhere is not shown.
        pal.setColor(group, QPalette::Highlight,
                     hasFocus() ? style.color(group, QPalette::Highlight) : field);
        pal.setColor(group, QPalette::HighlightedText,
                     hasFocus() ? style.color(group, QPalette::HighlightedText) : FFontColor);
    }
    // Disabled text is the font colour moved 55% toward the field.
    pal.setColor(QPalette::Disabled, QPalette::Text, Mix(FFontColor, FColorFlat, 55));
    setPalette(pal);
    update();
}

void TZQFlatIntegerSpinEdit::SetColorFlat(const QColor& color) {
    FColorFlat = color;
    ApplyFieldColors();
}

void TZQFlatIntegerSpinEdit::SetColorFocused(const QColor& color) {
    FColorFocused = color;
    ApplyFieldColors();
}

// The border is only read in paintEvent, so a repaint is enough; the same holds for
// AdvColorBorder.
void TZQFlatIntegerSpinEdit::SetColorBorder(const QColor& color) {
    FColorBorder = color;
    update();
}

void TZQFlatIntegerSpinEdit::SetFontColor(const QColor& color) {
    FFontColor = color;
    ApplyFieldColors();
}

void TZQFlatIntegerSpinEdit::SetUseAdvColors(bool use) {
    FUseAdvColors = use;
    ApplyFieldColors();
}

void TZQFlatIntegerSpinEdit::SetAdvColorFocused(int percent) {
    FAdvColorFocused = qBound(0, percent, 100);
    ApplyFieldColors();
}

void TZQFlatIntegerSpinEdit::SetAdvColorBorder(int percent) {
    FAdvColorBorder = qBound(0, percent, 100);
    update();
}

void TZQFlatIntegerSpinEdit::SetButtonUpColors(const TZQSpinButtonColors& colors) {
    FButton->UpButton()->SetColors(colors);
}

void TZQFlatIntegerSpinEdit::SetButtonDownColors(const TZQSpinButtonColors& colors) {
    FButton->DownButton()->SetColors(colors);
}

// Reads the whole up-button colour set, changes the one member named by field and writes the set
// back, so the other five colours are kept.
void TZQFlatIntegerSpinEdit::SetUp(QColor TZQSpinButtonColors::*field, const QColor& color) {
    TZQSpinButtonColors colors = ButtonUpColors();
    colors.*field = color;
    SetButtonUpColors(colors);
}

void TZQFlatIntegerSpinEdit::SetDown(QColor TZQSpinButtonColors::*field, const QColor& color) {
    TZQSpinButtonColors colors = ButtonDownColors();
    colors.*field = color;
    SetButtonDownColors(colors);
}

// Fields are assigned directly, skipping the setters' separate repaints; one FullRedraw follows.
void TZQFlatIntegerSpinEdit::CopyColorsFrom(const TZQFlatIntegerSpinEdit& other) {
    FUseAdvColors = other.FUseAdvColors;
    FAdvColorBorder = other.FAdvColorBorder;
    FAdvColorFocused = other.FAdvColorFocused;
    FColorBorder = other.FColorBorder;
    FColorFlat = other.FColorFlat;
    FColorFocused = other.FColorFocused;
    FFontColor = other.FFontColor;
    SetButtonUpColors(other.ButtonUpColors());
    SetButtonDownColors(other.ButtonDownColors());
    FullRedraw();
}

void TZQFlatIntegerSpinEdit::FullRedraw() {
    ApplyFieldColors();
    FButton->UpButton()->update();
    FButton->DownButton()->update();
    FButton->update();
}
