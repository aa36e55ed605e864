/*
 * Shows the program's message boxes, file dialogs, worksheet dialog and print preview in its dark
 * look, behind the methods of TDialogs. The look comes from the constant style sheets below,
 * combined per dialog; file dialogs, the worksheet dialog and the preview also get DarkPalette for
 * what the sheets do not reach. Button texts come from the language strings, and button icons are
 * removed. Callers reach the dialogs through Dialogs(), which returns whatever SetDialogs
 * installed, otherwise the built-in gRealDialogs. Every dialog here runs modally through exec and
 * returns its answer once closed.
 */
#include "Dialogs.h"

#include "AppStrings.h"
#include "Worksheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The built-in instance; gDialogs is never null, because SetDialogs replaces null with this one.
TDialogs gRealDialogs;
TDialogs* gDialogs = &gRealDialogs;

// The colours of the Test page's navigation bar and its Stop and Next buttons.
const char* const kDarkButtons =
    "QPushButton { background: #1E1E1E; color: #CDCDCD;"
    " border: 1px solid #363636; min-width: 72px; min-height: 24px; padding: 1px 12px; }"
    "QPushButton:hover { background: #3F3F3F; border-color: #5B5B5B; }"
    "QPushButton:pressed { background: #0A0A0A; border-color: #363636; }"
    "QPushButton:focus { background: #333333; border-color: #5B5B5B; }"
    "QPushButton:disabled { color: #7A7A7A; }";

// Qt's own file dialog in the same colours: under a style sheet its lists and boxes take the
// sheet's colours, not the palette's.
const char* const kDarkFileDialog =
    "QFileDialog { background: #454545; }"
    "QLabel, QCheckBox { color: #E4E4E4; }"
    "QAbstractItemView { background: #1E1E1E; color: #E4E4E4;"
    " alternate-background-color: #2A2A2A; selection-background-color: #2F5F9E;"
    " selection-color: #FFFFFF; border: 1px solid #363636; }"
    "QHeaderView::section { background: #333333; color: #CDCDCD; border: none;"
    " border-right: 1px solid #454545; padding: 2px 4px; }"
    "QLineEdit { background: #1E1E1E; color: #E4E4E4; border: 1px solid #363636;"
    " selection-background-color: #2F5F9E; padding: 1px 2px; }"
    "QLineEdit:focus { border-color: #5B5B5B; }"
    "QComboBox { background: #1E1E1E; color: #E4E4E4; border: 1px solid #363636;"
    " padding: 1px 4px; }"
    "QComboBox QAbstractItemView { border: 1px solid #5B5B5B; }"
    "QToolButton { background: #333333; border: 1px solid #363636; padding: 1px; }"
    "QToolButton:hover, QToolButton:checked { background: #3F3F3F; border-color: #5B5B5B; }";

// A box of ours and Qt's print preview in the same colours. The preview's tool buttons keep a
// light face: Qt's pictures on them are dark lines.
const char* const kDarkBoxes =
    "QDialog { background: #454545; }"
    "QLabel, QCheckBox { color: #E4E4E4; }"
    "QSpinBox, QLineEdit { background: #1E1E1E; color: #E4E4E4; border: 1px solid #363636;"
    " selection-background-color: #2F5F9E; padding: 1px 2px; }"
    "QSpinBox:focus, QLineEdit:focus { border-color: #5B5B5B; }"
    "QSpinBox { padding-right: 16px; }"
    "QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: 15px;"
    " background: #C8C8C8; border: 1px solid #363636; }"
    "QSpinBox::up-button { subcontrol-position: top right; }"
    "QSpinBox::down-button { subcontrol-position: bottom right; }"
    "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #E4E4E4; }"
    "QSpinBox::up-arrow { image: url(:/icons/FlatUp.svg); width: 9px; height: 5px; }"
    "QSpinBox::down-arrow { image: url(:/icons/FlatDown.svg); width: 9px; height: 5px; }"
    "QComboBox { background: #1E1E1E; color: #E4E4E4; border: 1px solid #363636;"
    " padding: 1px 4px; }"
    "QComboBox QAbstractItemView { border: 1px solid #5B5B5B; }"
    "QToolBar { background: #333333; border: none; spacing: 2px; padding: 2px; }"
    "QToolBar::separator { background: #5B5B5B; width: 1px; margin: 4px 3px; }"
    "QToolButton { background: #C8C8C8; border: 1px solid #363636; border-radius: 2px;"
    " padding: 1px; }"
    "QToolButton:hover, QToolButton:checked { background: #E4E4E4; border-color: #8A8A8A; }"
    "QToolButton:pressed { background: #A8A8A8; }"
    // Qt's print dialog lays its buttons out tighter than the program's own boxes, and its
    // Properties button no wider than its text.
    "QPrintDialog QPushButton { min-width: 0px; padding: 1px 6px; }"
    "QPrintDialog QPushButton#properties { padding: 0px; border: none; }";

// The program's dark colours for a window of Qt's own: its lists, boxes and texts.
QPalette DarkPalette() {
    // Active and Inactive get the same colours, so a window keeps its look when it loses focus;
    // for Disabled, only the roles after the loop are set here.
    QPalette pal;
    const QColor window(0x45, 0x45, 0x45), text(0xE4, 0xE4, 0xE4), base(0x1E, 0x1E, 0x1E);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, window);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Base, base);
        pal.setColor(group, QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::Button, QColor(0x33, 0x33, 0x33));
        pal.setColor(group, QPalette::ButtonText, QColor(0xCD, 0xCD, 0xCD));
        pal.setColor(group, QPalette::Highlight, QColor(0x2F, 0x5F, 0x9E));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
        pal.setColor(group, QPalette::ToolTipBase, base);
        pal.setColor(group, QPalette::ToolTipText, text);
        pal.setColor(group, QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
        pal.setColor(group, QPalette::Light, QColor(0x5B, 0x5B, 0x5B));
        pal.setColor(group, QPalette::Midlight, QColor(0x50, 0x50, 0x50));
        pal.setColor(group, QPalette::Mid, QColor(0x36, 0x36, 0x36));
        pal.setColor(group, QPalette::Dark, QColor(0x2A, 0x2A, 0x2A));
        pal.setColor(group, QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
        pal.setColor(group, QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    }
    pal.setColor(QPalette::Disabled, QPalette::Window, window);
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    pal.setColor(QPalette::Disabled, QPalette::Button, QColor(0x33, 0x33, 0x33));
    // Disabled texts are greyed in windows, fields and buttons alike.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x8A, 0x8A, 0x8A));
    return pal;
}

// The program's look on a message box of its own.
void StyleMessageBox(QMessageBox& box) {
    // Plain text, so a message containing '<' is not interpreted as rich text.
    box.setTextFormat(Qt::PlainText);
    // The shared button sheet is limited to this box's own buttons by rewriting its selectors.
    box.setStyleSheet(
        QStringLiteral("QMessageBox { background: #454545; }"
                       "QMessageBox QLabel { color: #E4E4E4; }") +
        QLatin1StringView(kDarkButtons)
            .toString()
            .replace(QStringLiteral("QPushButton"), QStringLiteral("QMessageBox QPushButton")));
    for (QAbstractButton* b : box.buttons())
        b->setIcon(QIcon()); // the platform's picture would not match the look
}

// Runs a modal Qt file dialog and returns the chosen path, or an empty string on cancel; when
// optionChecked is given, a check box starts from its value and writes back only when the dialog
// is accepted.
QString RunFileDialog(QWidget* owner, const QString& filter, const QString& defaultSuffix,
                      QFileDialog::AcceptMode mode, const QString& optionCaption = {},
                      bool* optionChecked = nullptr) {
    QFileDialog dlg(owner);
    // Qt's own dialog, not the platform's: it takes the program's look and, through Qt's
    // translations, its language; and it has room for a check box of ours in its grid.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setPalette(DarkPalette());
    dlg.setStyleSheet(QLatin1StringView(kDarkButtons) + QLatin1StringView(kDarkFileDialog));
    // Room for the columns of its list, which Qt's own size cuts to a few letters.
    dlg.resize(dlg.sizeHint().expandedTo(QSize(720, 440)));
    // The places beside the list whole: "Computer" is longer in most languages.
    if (auto* splitter = dlg.findChild<QSplitter*>(QStringLiteral("splitter")))
        splitter->setSizes({150, dlg.width() - 150});
    if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Name, size, type, date: room for a German "Verzeichnis" and a whole date.
        const int widths[] = {230, 80, 110, 160};
        // The widths go to sections 0 to 3 of the details view's header, in the order the comment
        // above lists them.
        for (int i = 0; i < int(std::size(widths)); ++i)
            details->header()->resizeSection(i, widths[i]);
    }
    QCheckBox* option = nullptr;
    if (optionChecked) {
        option = new QCheckBox(optionCaption, &dlg);
        option->setObjectName(QStringLiteral("chDialogOption"));
        option->setChecked(*optionChecked);
        // The check box is added as a new last row spanning every column, but only when the
        // dialog's layout is a QGridLayout.
        if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
            grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
    }
    dlg.setAcceptMode(mode);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(defaultSuffix);
    if (mode == QFileDialog::AcceptSave) {
        // Qt asks before overwriting by default; the read-only box does not exist here.
        dlg.setFileMode(QFileDialog::AnyFile);
    } else {
        dlg.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancel, or an accepted dialog with no selection, gives an empty string and leaves
    // *optionChecked untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    if (option)
        *optionChecked = option->isChecked();
    return dlg.selectedFiles().constFirst();
}
} // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& text, const QString& caption) {
    // The OK text falls back to "OK" when the language has no string; the unique_ptr hands
    // ownership of the box to the caller.
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, owner);
    box->button(QMessageBox::Ok)
        ->setText(GetLangString(QStringLiteral("ButtonOK"), QStringLiteral("OK")));
    StyleMessageBox(*box);
    return box;
}

void TDialogs::ErrorBox(QWidget* owner, const QString& text, const QString& caption) {
    // The returned box lives until the end of this statement, after exec has returned.
    NewMessageBox(owner, QMessageBox::Critical, text, caption)->exec();
}

bool TDialogs::Confirm(QWidget* owner, const QString& text, const QString& caption) {
    // No is the default button, so pressing Enter without choosing refuses.
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)
        ->setText(GetLangString(QStringLiteral("ButtonYes"), QStringLiteral("&Yes")));
    box.button(QMessageBox::No)
        ->setText(GetLangString(QStringLiteral("ButtonNo"), QStringLiteral("&No")));
    StyleMessageBox(box);
    box.setDefaultButton(QMessageBox::No);
    // Only Yes gives true; closing the box any other way counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

void TDialogs::MessageDlg(QWidget* owner, const QString& text, const QString& title) {
    NewMessageBox(owner, QMessageBox::NoIcon, text, title)->exec();
}

QString TDialogs::OpenFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptOpen);
}

QString TDialogs::SaveFileName(QWidget* owner, const QString& filter,
                               const QString& defaultSuffix) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptSave);
}

QString TDialogs::SaveFileNameWithOption(QWidget* owner, const QString& filter,
                                         const QString& defaultSuffix, const QString& optionCaption,
                                         bool& optionChecked) {
    return RunFileDialog(owner, filter, defaultSuffix, QFileDialog::AcceptSave, optionCaption,
                         &optionChecked);
}

bool TDialogs::WorksheetChoice(QWidget* owner, const QString& title, bool seeded,
                               TWorksheetChoice& choice) {
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("dlgWorksheet"));
    dlg.setWindowTitle(title);
    dlg.setPalette(DarkPalette());
    dlg.setStyleSheet(QLatin1StringView(kDarkButtons) + QLatin1StringView(kDarkBoxes));
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* copies = new QSpinBox(&dlg);
    copies->setObjectName(QStringLiteral("spedWorksheetCopies"));
    copies->setRange(1, kWorksheetCopiesMax);
    // Clamped so that a stored count outside the range still opens with a valid value.
    copies->setValue(std::clamp(choice.Copies, 1, kWorksheetCopiesMax));
    copies->setFixedWidth(90);
    auto* copiesLabel = new QLabel(RegisteredText(QLatin1StringView("WorksheetCopies")), &dlg);
    copiesLabel->setBuddy(copies);
    form->addRow(copiesLabel, copies);
    layout->addLayout(form);
    // The note says whether the copies come out the same or differ, following seeded.
    const char* noteKey = seeded ? "WorksheetCopiesSame" : "WorksheetCopiesDiffer";
    auto* note = new QLabel(RegisteredText(QLatin1StringView(noteKey)), &dlg);
    note->setObjectName(QStringLiteral("lblWorksheetCopies"));
    note->setWordWrap(true);
    note->setMinimumWidth(340);
    layout->addWidget(note);
    auto* key = new QCheckBox(RegisteredText(QLatin1StringView("WorksheetWithKey")), &dlg);
    key->setObjectName(QStringLiteral("chWorksheetKey"));
    key->setChecked(choice.WithKey);
    layout->addWidget(key);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)
        ->setText(GetLangString(QStringLiteral("ButtonOK"), QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(RegisteredText(QLatin1StringView("ButtonCancel")));
    for (QAbstractButton* b : buttons->buttons())
        b->setIcon(QIcon()); // the platform's picture would not match the look
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus and selection on the count, so typing replaces it at once.
    copies->setFocus();
    copies->selectAll();
    // On cancel, choice is untouched; both fields are written only on OK.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice.Copies = copies->value();
    choice.WithKey = key->isChecked();
    return true;
}

void TDialogs::PrintPreview(QWidget* owner, const QPageLayout& layout,
                            const std::function<void(QPagedPaintDevice&)>& paint) {
    // A high-resolution printer with the caller's page layout; paint draws the pages whenever the
    // preview asks for them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    QPrintPreviewDialog dlg(&printer, owner);
    dlg.setObjectName(QStringLiteral("dlgPrintPreview"));
    dlg.setPalette(DarkPalette());
    dlg.setStyleSheet(QLatin1StringView(kDarkButtons) + QLatin1StringView(kDarkBoxes));
    // paint is captured by reference; this is sound only because exec below blocks until the
    // dialog closes, within this call.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&paint](QPrinter* p) { paint(*p); });
    // The pages on the program's dark ground instead of Qt's light grey.
    if (auto* view = dlg.findChild<QGraphicsView*>(); view && view->scene())
        view->scene()->setBackgroundBrush(QColor(0x2A, 0x2A, 0x2A));
    // Room for a whole page: Qt's own size shows a strip of it.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Example: an available 1920×1040 gives 1728×936, so 820×900 fits unchanged; 1366×728 gives
    // 1229×655, and the dialog becomes 820×655. Without any screen, the limit is 900×800.
    const QSize room = screen ? screen->availableSize() * 0.9 : QSize(900, 800);
    dlg.resize(QSize(820, 900).boundedTo(room));
    dlg.exec();
}

bool TDialogs::OpenUrl(const QUrl& url) {
    // Returns whether the desktop services managed to open the URL.
    return QDesktopServices::openUrl(url);
}

void TDialogs::Beep() {
    QApplication::beep();
}

TDialogs& Dialogs() {
    // The instance SetDialogs installed last, or the built-in one.
    return *gDialogs;
}

void SetDialogs(TDialogs* dialogs) {
    // Passing null restores the built-in instance.
    gDialogs = dialogs ? dialogs : &gRealDialogs;
}
