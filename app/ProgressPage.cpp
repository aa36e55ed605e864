/*
 * Builds and runs the progress page: a setup box with the practice days, a trend chart, the best
 * results, a stack that shows either the past tests list or one test's answers, and a mastery map
 * column on the right. Every history read goes through FReader->Read with two lambdas: one works
 * on THistory, the other takes its result on the page. Each kind of read bumps its own counter
 * (FPageRead, FSetupRead, FTestRead, FMasteryRead), and a result whose counter has moved on is
 * dropped. BeginRead and EndRead count the reads under way, so the busy bar shows only while any
 * is running. The tests list is a model filled a page at a time through fetchMore, and its column
 * widths are measured row by row and fitted to the list's viewport, on two lines when one does not
 * fit.
 */
#include "ProgressPage.h"
#include "KindTexts.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "History.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "LangMgr.h"
#include "LangMgrHelper.h"
#include "Looks.h"
#include "MasteryChart.h"
#include "NxGrid.h"
#include "TestKind.h"
#include "TextScale.h"
#include "TimeLogger.h"
#include "TrendChart.h"
#include "UiLocale.h"
#include "ZQFlatComboBox.h"
#include "ZqpPngButton.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Where each column of the two lists is, by object name; the language files name them so.
enum TTestColumn { tcDate, tcKind, tcRanges, tcRight, tcMedian, tcTotal };
// Indexes into kAnswerColumns and into the answers grid alike, so their order must match that
// array's.
enum TAnswerColumn { acNo, acExpression, acValid, acUser, acTime, acThinking, acTyping };

// Name is the object name, Key the language key and Text the default caption. Width is the fixed
// pixel width of an answers grid column; it is left at zero for the tests list, whose widths are
// fitted instead.
struct TColumnText {
    const char* Name;
    const char* Key;
    const char* Text;
    int Width = 0;
};

// The past tests' columns are as wide as their texts (FitTestColumns).
const TColumnText kTestColumns[] = {
    {"colProgressDate", "colProgressDate", "Date"},
    {"colProgressKind", "colProgressKind", "Test"},
    {"colProgressRanges", "colProgressRanges", "Ranges"},
    {"colProgressRight", "colProgressRight", "Right"},
    {"colProgressMedian", "colProgressMedian", "Median [s]"},
    {"colProgressTotal", "colProgressTotal", "Total time"},
};
// The columns that give way, cut short with their whole text as a tool tip, where the list is
// too narrow for every column's whole text.
bool GivesWay(int column) {
    // Every other column always gets at least its texts' width in FitTestColumnsOnce; only these
    // two can end up narrower than their texts.
    return column == tcKind || column == tcRanges;
}
// Row height at 100 % text scale; FitTestColumnsOnce scales it and adds one line spacing when rows
// take two lines.
constexpr int kTestRowHeight = 22;

// A text's width as the list lays it out: unrounded, and rounded up here.
int TextWidth(const QFontMetricsF& fm, const QString& text) {
    // Rounded up so that, for example, a 40.2 px text gets 41 px and never loses its last pixel.
    return qCeil(fm.horizontalAdvance(text));
}

// The narrowest a text gets on two lines broken at one of its spaces, and that space (-1: it
// has none).
struct TTwoLines {
    int Width;
    qsizetype At;
};
TTwoLines TwoLinesOf(const QFontMetricsF& fm, const QString& text) {
    // Starts from the whole text on one line with no break, so a text without a space, or one
    // where no break makes it narrower, stays on one line.
    TTwoLines best{TextWidth(fm, text), -1};
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
        // The space itself belongs to neither line. For "Median [s]", the break at 6 gives
        // max(width("Median"), width("[s]")).
        const int width = std::max(TextWidth(fm, text.left(at)), TextWidth(fm, text.mid(at + 1)));
        // Strictly narrower only, so of two breaks with equal widths the first one is kept.
        if (width < best.Width)
            best = {width, at};
    }
    return best;
}

// Two columns use keys that start with "colResult"; ColumnCaption takes those headers from the
// results grid's component texts.
const TColumnText kAnswerColumns[] = {
    {"colAnswerNo", "colResultNo", "No", 40},
    {"colAnswerExpression", "colResultExpression", "Expression", 190},
    {"colAnswerValid", "colResultValidValue", "Valid result", 90},
    {"colAnswerUser", "colResultUserValue", "User result", 90},
    {"colAnswerTime", "colResultTime", "Time [s]", 70},
    {"colAnswerThinking", "colAnswerThinking", "Thinking [s]", 80},
    {"colAnswerTyping", "colAnswerTyping", "Typing [s]", 80},
};

QString TotalText(qint64 ms) {
    return DurationText(ms);
}

// The date follows the UI locale's short format, but the time is always 24-hour "HH:mm", whatever
// the locale's own time format is.
QString DateTimeText(const QDateTime& t) {
    const QLocale locale = UiLocale();
    const QDateTime local = t.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(local.time(), QStringLiteral("HH:mm"));
}

void Colour(QWidget* w, const QColor& text) {
    // Only WindowText is replaced; every other role of the widget's palette is kept.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

// The headers shared with the results grid are that grid's component texts.
QString ColumnCaption(const TColumnText& c) {
    // Other keys, and any key while LangSectionMain is null, go through LangText with the default
    // text.
    if (QLatin1StringView(c.Key).startsWith(QLatin1StringView("colResult")) && LangSectionMain)
        return LangSectionMain->GetComponentProperty(
            QLatin1StringView(c.Key), QStringLiteral("Header.Caption"), QString::fromUtf8(c.Text));
    return LangText(c.Key, c.Text);
}

// As wide as its caption, or as its caption's wider line where the room is short; as tall as
// its lines, and as its neighbours in a row.
TZqpPngButton* Button(QWidget* parent, const char* name) {
    auto* b = new TZqpPngButton(parent);
    b->setObjectName(QLatin1StringView(name));
    b->SetWrapCaption(true);
    // Together with wrapping, the button can grow taller than 30 px when its caption takes two
    // lines.
    b->setMinimumHeight(30);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return b;
}

// A number keeps to the word after it, its unit or "of": a wrapped line never ends in "0.65"
// with its "s" on the next.
QString NumbersKeptWithWords(QString text) {
    // Starts at 1 and stops before the last character, so i-1 and i+1 always exist and a space at
    // either end is never touched. In "3 min 5 s", the spaces after "3" and after "5" become
    // U+00A0, so the line can break only after "min".
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == u' ' && text[i - 1].isDigit() && !text[i + 1].isSpace())
            text[i] = QChar(0x00A0);
    return text;
}

// A row that asks for no more width than its controls need at least, so that the column it
// stands in is as wide as its other content where that is enough.
class TNarrowRow : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        // The width is the least the layout can take; the height is the normal hint.
        return {minimumSizeHint().width(), QWidget::sizeHint().height()};
    }
};

// The mastery map's column: as wide as the map's cells at their largest where the page has the
// room, narrower down to its least where the past tests need it.
class TMapColumn : public QWidget {
public:
    // width and least are lengths at 100 % text scale; they are scaled afresh with TextScale(this)
    // each time a hint is asked for.
    TMapColumn(int width, int least, QWidget* parent)
        : QWidget(parent), FWidth(width), FLeast(least) {
        // Maximum: the column never grows past its hint but may shrink down to minimumSizeHint
        // when the page is narrow.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override {
        // Never below the layout's own least width, so the map's children always fit.
        return {std::max(ScaledLength(FWidth, TextScale(this)), minimumSizeHint().width()),
                QWidget::sizeHint().height()};
    }
    QSize minimumSizeHint() const override {
        const QSize least = QWidget::minimumSizeHint();
        // The least width is scaled the same way; the height is the layout's own.
        return {std::max(ScaledLength(FLeast, TextScale(this)), least.width()), least.height()};
    }

protected:
    void changeEvent(QEvent* event) override {
        // The text scale is told by a new font.
        if (event->type() == QEvent::FontChange)
            updateGeometry();
        QWidget::changeEvent(event);
    }

private:
    int FWidth;
    int FLeast;
};

// The room left of a box for its bound label, which places itself there: as wide as the label's
// text in the language and size in force.
class TLabelRoom : public QWidget {
public:
    TLabelRoom(TZQFlatComboBox* box, QWidget* parent) : QWidget(parent), FBox(box) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The filter catches the label's font changes; captionChanged catches new texts, for
        // example from ApplyTexts.
        box->BoundLabel()->installEventFilter(this);
        connect(box->BoundLabel(), &TZQBoundLabel::captionChanged, this, &QWidget::updateGeometry);
    }
    QSize sizeHint() const override {
        const QLabel* label = FBox->BoundLabel();
        // An empty caption takes no room at all. The height is 0, so the room never makes the top
        // row taller.
        return {label->text().isEmpty() ? 0 : label->sizeHint().width() + FBox->LabelSpacing(), 0};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            updateGeometry();
        // The base filter lets the event through, so the label still gets its font change.
        return QWidget::eventFilter(watched, event);
    }

private:
    TZQFlatComboBox* FBox;
};

} // namespace

// The past tests as the list shows them; each text is made when its row is drawn, so a long
// history costs nothing until it is scrolled.
class TProgressTestsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Holds only a pointer to the page's list, never a copy. Reload detaches it with
    // SetTests(nullptr) before the list is replaced, so the view never reads a list that is half
    // changed. The reset makes the page measure every row again.
    void SetTests(const QList<THistoryEntry>* tests) {
        beginResetModel();
        FTests = tests;
        endResetModel();
    }
    // The rows must already be in the list; this only tells the view about them, which sets off
    // measuring of just those rows.
    void Appended(int first, int last) {
        beginInsertRows({}, first, last);
        endInsertRows();
    }
    // Set by the page to CanFetchMore and FetchMore; if they are unset, the list never asks for
    // more.
    std::function<bool()> OnCanFetchMore;
    std::function<void()> OnFetchMore;
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && OnCanFetchMore && OnCanFetchMore();
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!parent.isValid() && OnFetchMore)
            OnFetchMore();
    }
    const QStringList& Headers() const { return FHeaders; }
    void SetHeaders(const QStringList& headers) {
        FHeaders = headers;
        // Tells the view that every column's header changed, so FitTestColumnsOnce can read new
        // section size hints right away.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // No list gives zero rows, as does any parent index.
        return parent.isValid() || !FTests ? 0 : int(FTests->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(std::size(kTestColumns));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return FHeaders.value(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Guards against an index past the list, which can happen while a reset is under way.
        if (!FTests || !index.isValid() || index.row() >= FTests->size())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(index.column() == tcKind ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignCenter);
        // A column that gives way may show its text cut short.
        if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && GivesWay(index.column())))
            return {};
        const THistoryEntry& e = FTests->at(index.row());
        const THistoryTest& t = e.Test;
        switch (index.column()) {
        case tcDate:
            return DateTimeText(t.StartedAt);
        case tcKind:
            return TProgressPage::KindTitle(t.Kind);
        case tcRanges:
            return t.Ranges;
        case tcRight:
            return QString(QString::number(t.Correct) + QStringLiteral(" / ") +
                           QString::number(t.Answered));
        case tcMedian:
            // A test without a median shows an en dash.
            return e.MedianMs ? SecondsText(*e.MedianMs, 2) : QStringLiteral("–");
        case tcTotal:
            // Wrapped onto two lines, between minutes and seconds only.
            return NumbersKeptWithWords(TotalText(t.TotalMs));
        default:
            return {};
        }
    }

private:
    // Not owned; it points at TProgressPage::FTests or is null.
    const QList<THistoryEntry>* FTests = nullptr;
    QStringList FHeaders;
};

QString SecondsText(double ms, int decimals) {
    // Milliseconds to seconds with fixed decimals in the UI locale: 650 ms with 2 decimals gives
    // "0.65" where the decimal sign is a point.
    return UiLocale().toString(ms / 1000.0, 'f', decimals);
}

QString TProgressPage::KindTitle(const QString& kind) {
    // A kind word that KindFromFileWord does not know is shown as it stands.
    if (const std::optional<TTestType> k = KindFromFileWord(kind))
        return ::KindTitle(*k);
    return kind;
}

TProgressPage::TProgressPage(QWidget* parent) : QWidget(parent) {
    // The controls must exist before ApplyLooks and ApplyTexts, since both reach every one of
    // them.
    BuildControls();
    ApplyLooks(kDefaultLook.Progress);
    ApplyTexts();
}

// What one read of the page brings back.
struct TProgressRead {
    // Chosen indexes Setups, -1 when there is none. Count is the whole number of tests, while
    // Tests holds only the first page. Open is filled only when a test was open at the start of
    // the read.
    QList<THistorySetup> Setups;
    int Chosen = -1;
    QList<THistoryEntry> Trend;
    QList<THistoryEntry> Tests;
    int Count = 0;
    THistoryPractice Practice;
    std::optional<THistoryTest> Open;
};

// A read's results reach the page only while it is there; the reader drops them otherwise.
TProgressPage::~TProgressPage() = default;

void TProgressPage::BeginRead() {
    // Only the first of overlapping reads starts the timer; the others are only counted.
    if (FReadsUnderWay++ == 0)
        FBusyTimer->start();
}

void TProgressPage::EndRead() {
    // While any read is still under way, nothing changes. The last one to finish stops the timer,
    // so a read that ends within its interval never shows the bar at all.
    if (--FReadsUnderWay > 0)
        return;
    FBusyTimer->stop();
    pbProgressBusy->hide();
    unsetCursor();
    emit loaded();
}

void TProgressPage::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    cbProgressSetup = new TZQFlatComboBox(this);
    cbProgressSetup->setObjectName(QStringLiteral("cbProgressSetup"));
    cbProgressSetup->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Left);
    cbProgressSetup->setMinimumWidth(260);
    // The bound label keeps to the left of the box on its own; room is left for it.
    top->addWidget(new TLabelRoom(cbProgressSetup, this));
    // Stretch 1: the box takes the width that the label room, busy bar and days label leave over.
    top->addWidget(cbProgressSetup, 1);
    // Shown only when a read takes longer than a frame: the page keeps what it showed till then.
    pbProgressBusy = new QProgressBar(this);
    pbProgressBusy->setObjectName(QStringLiteral("pbProgressBusy"));
    // A range of 0 to 0 makes the bar an indicator of work under way, with no percentage.
    pbProgressBusy->setRange(0, 0);
    pbProgressBusy->setTextVisible(false);
    pbProgressBusy->setFixedSize(80, 10);
    pbProgressBusy->hide();
    top->addWidget(pbProgressBusy);
    FBusyTimer = new QTimer(this);
    FBusyTimer->setSingleShot(true);
    // Single shot: the bar and busy cursor appear once per run of reads, and EndRead takes them
    // away again.
    FBusyTimer->setInterval(16);
    connect(FBusyTimer, &QTimer::timeout, this, [this] {
        pbProgressBusy->show();
        setCursor(Qt::BusyCursor);
    });
    lblProgressDays = new QLabel(this);
    lblProgressDays->setObjectName(QStringLiteral("lblProgressDays"));
    lblProgressDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(lblProgressDays);
    layout->addLayout(top);

    // The trend, bests and past tests on the left; the mastery map of the setup on the
    // Settings page takes the whole height on the right, where its cells have room.
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    layout->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    body->addLayout(left, 1);
    chartProgress = new TTrendChart(this);
    chartProgress->setObjectName(QStringLiteral("chartProgress"));
    left->addWidget(chartProgress, 3);

    lblProgressBests = new QLabel(this);
    lblProgressBests->setObjectName(QStringLiteral("lblProgressBests"));
    lblProgressBests->setWordWrap(true);
    left->addWidget(lblProgressBests);

    stProgress = new QStackedWidget(this);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    left->addWidget(stProgress, 4);
    // Lengths at 100 % text scale, which TMapColumn scales itself.
    constexpr int kMapWidth = 250;
    constexpr int kMapLeast = 200;
    auto* mapColumn = new TMapColumn(kMapWidth, kMapLeast, this);
    body->addWidget(mapColumn);
    auto* mastery = new QVBoxLayout(mapColumn);
    mastery->setContentsMargins(0, 0, 0, 0);
    mastery->setSpacing(4);
    lblMastery = new QLabel(mapColumn);
    lblMastery->setObjectName(QStringLiteral("lblMastery"));
    lblMastery->setWordWrap(true);
    mastery->addWidget(lblMastery);
    chartMastery = new TMasteryChart(mapColumn);
    chartMastery->setObjectName(QStringLiteral("chartMastery"));
    mastery->addWidget(chartMastery, 1);
    // Shown only while tests wait for the class server.
    lblProgressSending = new QLabel(mapColumn);
    lblProgressSending->setObjectName(QStringLiteral("lblProgressSending"));
    lblProgressSending->setWordWrap(true);
    lblProgressSending->hide();
    mastery->addWidget(lblProgressSending);
    // The buttons share the map's width, on two lines where their captions need it.
    auto* buttonRow = new TNarrowRow(mapColumn);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnPractiseWeakFacts = Button(buttonRow, "btnPractiseWeakFacts");
    btnExportMastery = Button(buttonRow, "btnExportMastery");
    // The two buttons share the row's width 3 to 2.
    buttons->addWidget(btnPractiseWeakFacts, 3);
    buttons->addWidget(btnExportMastery, 2);
    mastery->addWidget(buttonRow);

    tvProgressTests = new QTableView(stProgress);
    tvProgressTests->setObjectName(QStringLiteral("tvProgressTests"));
    FTestsModel = new TProgressTestsModel(this);
    FTestsModel->OnCanFetchMore = [this] { return CanFetchMore(); };
    FTestsModel->OnFetchMore = [this] { FetchMore(); };
    tvProgressTests->setModel(FTestsModel);
    tvProgressTests->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvProgressTests->setSelectionMode(QAbstractItemView::SingleSelection);
    tvProgressTests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvProgressTests->setShowGrid(false);
    tvProgressTests->setCornerButtonEnabled(false);
    tvProgressTests->verticalHeader()->hide();
    // Rows all have the same height, which FitTestColumnsOnce sets through defaultSectionSize when
    // headers and rows change between one and two lines.
    tvProgressTests->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvProgressTests->verticalHeader()->setDefaultSectionSize(kTestRowHeight);
    tvProgressTests->horizontalHeader()->setHighlightSections(false);
    // The columns fill the list's width exactly (FitTestColumns), which follows its texts.
    tvProgressTests->horizontalHeader()->setStretchLastSection(false);
    connect(FTestsModel, &QAbstractItemModel::modelReset, this, [this] {
        // A new list may be narrower, so widths start again from zero; appended rows, by contrast,
        // can only widen them and are measured alone.
        FTestTextWidths = {};
        FTestTextWidths2 = {};
        MeasureTestRows(0, FTestsModel->rowCount() - 1);
        FitTestColumns();
    });
    connect(FTestsModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                MeasureTestRows(first, last);
                FitTestColumns();
            });
    // The viewport is watched for resizes; the list and its header for font and style changes.
    for (QObject* o : {static_cast<QObject*>(tvProgressTests),
                       static_cast<QObject*>(tvProgressTests->viewport()),
                       static_cast<QObject*>(tvProgressTests->horizontalHeader())})
        o->installEventFilter(this);
    stProgress->addWidget(tvProgressTests);
    // activated comes from a double click or Enter, depending on the platform; the row becomes the
    // test to open.
    connect(tvProgressTests, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { OpenTest(index.row()); });

    pnProgressTest = new QWidget(stProgress);
    pnProgressTest->setObjectName(QStringLiteral("pnProgressTest"));
    auto* detail = new QVBoxLayout(pnProgressTest);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(4);
    auto* bar = new QHBoxLayout;
    btnProgressBack = Button(pnProgressTest, "btnProgressBack");
    connect(btnProgressBack, &QAbstractButton::clicked, this, &TProgressPage::CloseTest);
    lblProgressTest = new QLabel(pnProgressTest);
    lblProgressTest->setObjectName(QStringLiteral("lblProgressTest"));
    // Date, kind and ranges go on a second line where the buttons leave too little room.
    lblProgressTest->setWordWrap(true);
    btnProgressDelete = Button(pnProgressTest, "btnProgressDelete");
    connect(btnProgressDelete, &QAbstractButton::clicked, this, [this] { DeleteOpenTest(); });
    bar->addWidget(btnProgressBack);
    bar->addWidget(lblProgressTest, 1);
    bar->addWidget(btnProgressDelete);
    detail->addLayout(bar);
    ngProgressAnswers = new TNxGrid(pnProgressTest);
    ngProgressAnswers->setObjectName(QStringLiteral("ngProgressAnswers"));
    for (const TColumnText& c : kAnswerColumns)
        ngProgressAnswers
            ->AddColumn(QLatin1StringView(c.Name), TNxColumn::ckText, QString::fromUtf8(c.Text))
            ->SetWidth(c.Width);
    ngProgressAnswers->Columns(acExpression)->Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ngProgressAnswers->Columns(acExpression)->Padding = 4;
    ngProgressAnswers->OnCellColoring = [this](int, int row, QColor& cell, QColor&, bool sel) {
        // Selected cells keep the selection colours, and a row past the open test's answers is
        // left as it is.
        if (sel || !FOpenTest || row < 0 || row >= FOpenTest->Answers.size())
            return;
        const std::optional<bool>& correct = FOpenTest->Answers.at(row).Correct;
        const TAnswerGridLook& look = FLook.Answers;
        // No verdict colours the cell as not answered, true as right and false as wrong.
        cell = Rgb(!correct ? look.NotAnswered : *correct ? look.Right : look.Wrong);
    };
    detail->addWidget(ngProgressAnswers, 1);
    stProgress->addWidget(pnProgressTest);

    connect(cbProgressSetup, &QComboBox::currentIndexChanged, this, &TProgressPage::ShowSetup);
}

void TProgressPage::ApplyLooks(const TProgressLook& look) {
    // Kept so that the answers grid's colouring reads the current look each time it paints.
    FLook = look;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Rgb(look.Page));
    pal.setColor(QPalette::WindowText, Rgb(look.Text));
    setPalette(pal);
    SetComboLook(cbProgressSetup, look.Combo);
    for (QLabel* l :
         {lblProgressDays, lblProgressBests, lblProgressTest, lblMastery, lblProgressSending})
        Colour(l, Rgb(look.Text));
    for (TZqpPngButton* b :
         {btnProgressBack, btnProgressDelete, btnPractiseWeakFacts, btnExportMastery}) {
        SetPngLooks(b, look.Buttons);
        b->SetFocusRectColor(Rgb(look.ButtonsFocusRect));
    }
    // Each colour goes into the style sheet as its "#rrggbb" name; %4 gives both the list's border
    // and the lines between headers.
    auto css = [](unsigned c) { return Rgb(c).name(); };
    tvProgressTests->setStyleSheet(
        QStringLiteral("QTableView { background: %1; alternate-background-color: %2; color: %3;"
                       " border: 1px solid %4; selection-background-color: %5;"
                       " selection-color: %6; }"
                       "QHeaderView::section { background: %7; color: %8; border: none;"
                       " border-right: 1px solid %4; padding: 3px; }")
            .arg(css(look.Table), css(look.TableAlternate), css(look.TableText),
                 css(look.TableBorder), css(look.TableSelection), css(look.TableSelectionText),
                 css(look.TableHeader), css(look.TableHeaderText)));
    tvProgressTests->setAlternatingRowColors(true);
    SetAnswerGridColors(ngProgressAnswers, look.Answers);
    chartProgress->SetLook(look.Trend);
    chartMastery->SetLook(look.Mastery);
}

void TProgressPage::ApplyTexts() {
    tvProgressTests->setAccessibleName(LangText("AccPastTests", "Past tests"));
    ngProgressAnswers->SetTableAccessibleName(LangText("AccAnswers", "Answers"));
    cbProgressSetup->BoundLabel()->SetCaption(LangText("ProgressSetup", "Setup:"));
    chartProgress->SetTexts(
        LangText("ProgressRight", "Right"), LangText("ProgressMedian", "Median time per answer"),
        LangText("ProgressNoTests",
                 "No tests yet: every test whose results are shown is kept here."));
    btnProgressBack->SetCaption(LangText("ProgressBack", "< Back"));
    btnProgressDelete->SetCaption(LangText("ProgressDelete", "Delete test..."));
    TMasteryChart::TTexts mastery;
    mastery.States = {LangText("MasteryNew", "New"), LangText("MasteryWeak", "Weak"),
                      LangText("MasterySlow", "Known but slow"),
                      LangText("MasteryMastered", "Mastered")};
    mastery.Empty = LangText("MasteryNoSetup",
                             "The mastery map shows the facts of a test of two operands: switch "
                             "the operands 3 to 6 off on the Settings page.");
    mastery.Digits = LangText("MasteryDigits", "%s × %s digits");
    mastery.OverTime = LangText("MasteryOverTime", "Mastered over time");
    mastery.NotAsked = LangText("MasteryNotAsked", "Not asked yet");
    mastery.Right = LangText("AccRight", "right");
    mastery.Wrong = LangText("AccWrong", "wrong");
    mastery.NotAnswered = LangText("AccNotAnswered", "not answered");
    chartMastery->SetTexts(mastery);
    // The headers are rebuilt in the language in force; FitTestColumns then decides whether they
    // go on one line or two.
    FTestHeaders.clear();
    for (const TColumnText& c : kTestColumns)
        FTestHeaders.append(LangText(c.Key, c.Text));
    FitTestColumns();
    for (int i = 0; i < ngProgressAnswers->ColumnCount(); ++i)
        ngProgressAnswers->Columns(i)->HeaderObj()->SetCaption(ColumnCaption(kAnswerColumns[i]));
    ngProgressAnswers->UpdateHeaders();
    // The same count and reason again, so that only the text changes to the new language.
    SetSendWaiting(FSendWaiting, lblProgressSending->toolTip());
    // Setup titles, bests and day counts are made during reads, so a read is needed to show them
    // in the new language.
    if (!FStale)
        Reload();
}

void TProgressPage::SetSendWaiting(int count, const QString& reason) {
    FSendWaiting = count;
    lblProgressSending->setText(
        GetLangText(QStringLiteral("ProgressSending"),
                    QStringLiteral("Waiting to be sent to the class server: %s"),
                    {UiLocale().toString(count)}));
    lblProgressSending->setToolTip(reason);
    // Hidden whenever nothing waits, including at zero.
    lblProgressSending->setVisible(count > 0);
}

void TProgressPage::SetHistory(THistoryReader* reader, THistoryWriter* writer) {
    // Only the old writer's connections to this page are cut, so a writer set twice does not
    // deliver Deleted twice.
    if (FWriter)
        disconnect(FWriter, nullptr, this, nullptr);
    FReader = reader;
    FWriter = writer;
    if (FWriter)
        connect(FWriter, &THistoryWriter::deleted, this, &TProgressPage::Deleted);
    // Either reads from the new reader, clears the page when there is none, or marks the page
    // stale while it is hidden.
    Reload();
}

bool TProgressPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == tvProgressTests->viewport() && type == QEvent::Resize)
        FitTestColumns();
    // A new font or style sheet: measured again once every control has it, since a larger text
    // size reaches the headers after the list.
    else if ((watched == tvProgressTests || watched == tvProgressTests->horizontalHeader()) &&
             (type == QEvent::FontChange || type == QEvent::StyleChange) && !FRefitPosted) {
        // Many font or style events in a row, from the list and from its header, all lead to one
        // posted refit.
        FRefitPosted = true;
        // Zero delay: it runs once the events now in the queue have been handled, after every
        // control has its new font.
        QTimer::singleShot(0, this, [this] {
            FRefitPosted = false;
            FTestTextWidths = {};
            FTestTextWidths2 = {};
            MeasureTestRows(0, FTestsModel->rowCount() - 1);
            FitTestColumns();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TProgressPage::MeasureTestRows(int first, int last) {
    // The fonts of the list's cells, which TwoLinesOf needs to measure their text.
    const QFontMetricsF fm(tvProgressTests->font());
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < int(FTestTextWidths.size()); ++column) {
            const QModelIndex index = FTestsModel->index(row, column);
            const QString text = index.data().toString();
            // sizeHintForIndex includes the cell's padding beside its text.
            const int width = tvProgressTests->sizeHintForIndex(index).width();
            FTestTextWidths[column] = std::max(FTestTextWidths[column], width);
            // The two-line width keeps that padding: a hint of 120 with a text 100 wide that takes
            // 60 on two lines gives 80.
            FTestTextWidths2[column] = std::max(
                FTestTextWidths2[column], width - TextWidth(fm, text) + TwoLinesOf(fm, text).Width);
        }
}

void TProgressPage::FitTestColumns() {
    // A new width may bring a scroll bar or take it away, which resizes the viewport again.
    if (FFittingColumns) {
        FRefitAgain = true;
        return;
    }
    const QScopedValueRollback fitting(FFittingColumns, true);
    // At most three passes, ending as soon as a pass brings no new call, so a scroll bar that
    // comes and goes cannot loop forever.
    for (int pass = 0; pass < 3; ++pass) {
        FRefitAgain = false;
        FitTestColumnsOnce();
        if (!FRefitAgain)
            break;
    }
}

void TProgressPage::FitTestColumnsOnce() {
    constexpr int count = int(std::size(kTestColumns));
    static_assert(count == int(std::tuple_size_v<decltype(FTestTextWidths)>));
    // Before ApplyTexts has built the headers there is nothing to fit.
    if (FTestHeaders.size() != count)
        return;
    const int room = tvProgressTests->viewport()->width();
    QHeaderView* header = tvProgressTests->horizontalHeader();
    const QFontMetricsF headerMetrics(header->font());
    // A header's width on one line and on two, guessed from what its section needs beside the
    // text it shows now.
    std::array<int, count> headerOne{}, headerTwo{};
    std::array<qsizetype, count> breakAt{};
    for (int i = 0; i < count; ++i) {
        // The padding is what the section needs beyond its widest shown line, so it holds whether
        // the header is shown on one line or two; with no headers shown yet it is 0.
        int padding = 0;
        if (i < FTestsModel->Headers().size()) {
            int widest = 0;
            for (const QString& line : FTestsModel->Headers().at(i).split(u'\n'))
                widest = std::max(widest, TextWidth(headerMetrics, line));
            padding = header->sectionSizeHint(i) - widest;
        }
        const TTwoLines split = TwoLinesOf(headerMetrics, FTestHeaders.at(i));
        headerOne[i] = padding + TextWidth(headerMetrics, FTestHeaders.at(i));
        headerTwo[i] = padding + split.Width;
        breakAt[i] = split.At;
    }
    // Every column as wide as its texts, the kind and the ranges at least as their headers.
    const auto needOf = [](const std::array<int, count>& least,
                           const std::array<int, count>& texts) {
        // The two columns that give way count only their least width here; every other column
        // counts the larger of least and texts.
        int need = 0;
        for (int i = 0; i < count; ++i)
            need += GivesWay(i) ? least[i] : std::max(least[i], texts[i]);
        return need;
    };
    std::array<int, count> least{};
    const auto show = [&](bool twoLines) {
        // Breaks each header at its best space when on two lines; a header without a space stays
        // on one.
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            const QString& text = FTestHeaders.at(i);
            shown.append(twoLines && breakAt[i] >= 0
                             ? text.left(breakAt[i]) + u'\n' + text.mid(breakAt[i] + 1)
                             : text);
        }
        // The headers are only set when they changed, so repeated fits do not fire a header change
        // each time.
        if (shown != FTestsModel->Headers())
            FTestsModel->SetHeaders(shown);
        const int rowHeight = ScaledLength(kTestRowHeight, TextScale(this)) +
                              (twoLines ? tvProgressTests->fontMetrics().lineSpacing() : 0);
        if (tvProgressTests->verticalHeader()->defaultSectionSize() != rowHeight)
            tvProgressTests->verticalHeader()->setDefaultSectionSize(rowHeight);
        // The headers as they are shown now stay whole.
        for (int i = 0; i < count; ++i)
            least[i] = header->sectionSizeHint(i);
    };
    // One line where it leaves every column room for its texts; else headers and rows take two.
    bool twoLines = room > 0 && needOf(headerOne, FTestTextWidths) > room;
    show(twoLines);
    // The guess from headerOne may fit while the real hints do not; in that case, two lines after
    // all.
    if (!twoLines && room > 0 && needOf(least, FTestTextWidths) > room) {
        twoLines = true;
        show(true);
    }
    // The list needs at least its columns on two lines; the map beside it gives way for that.
    const int need =
        (twoLines ? needOf(least, FTestTextWidths2) : needOf(headerTwo, FTestTextWidths2)) +
        tvProgressTests->width() - room;
    // Not laid out yet: the headers and row height are set, but no width is set or fitted.
    if (room <= 0)
        return;
    if (tvProgressTests->minimumWidth() != need)
        tvProgressTests->setMinimumWidth(need);

    // The kind takes what is left over; short of room, kind and ranges give way in proportion to
    // what their texts want beyond their headers.
    std::array<int, count> wanted{};
    int rest = room;
    for (int i = 0; i < count; ++i) {
        // A column is as wide as its texts on the lines in force, never narrower than its shown
        // header.
        wanted[i] = std::max(least[i], twoLines ? FTestTextWidths2[i] : FTestTextWidths[i]);
        if (!GivesWay(i))
            rest -= wanted[i];
    }
    if (rest < wanted[tcKind] + wanted[tcRanges]) {
        // Example: rest 250, kind wants 200 with least 80, ranges wants 150 with least 50. Spare
        // is 250-80-50 = 120 and over is 120+100 = 220, so ranges gets 50 + 120·100/220 = 104.
        const int spare = std::max(0, rest - least[tcKind] - least[tcRanges]);
        const int over = wanted[tcKind] - least[tcKind] + wanted[tcRanges] - least[tcRanges];
        // over is 0 only when both already sit at their least width; ranges then keeps its least.
        wanted[tcRanges] =
            least[tcRanges] + (over > 0 ? spare * (wanted[tcRanges] - least[tcRanges]) / over : 0);
    }
    // In the example, kind gets 250-104 = 146, so the columns fill the room exactly; with more
    // room than wanted, the kind takes all of it. Below the leasts, the kind keeps its least and
    // the columns run past the room.
    wanted[tcKind] = std::max(least[tcKind], rest - wanted[tcRanges]);
    for (int i = 0; i < count; ++i)
        if (header->sectionSize(i) != wanted[i])
            header->resizeSection(i, wanted[i]);
}

void TProgressPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read on first sight, not when the window starts nor after every test.
    if (FStale)
        Reload();
}

void TProgressPage::Reload() {
    // Hidden: only marked, and showEvent reads once the page is seen.
    if (!isVisible()) {
        FStale = true;
        return;
    }
    FStale = false;
    if (!FReader) {
        // No reader: the counter moves on so that any read still under way is dropped, and every
        // part of the page is emptied.
        ++FPageRead;
        FSetups.clear();
        // Detached before the list is cleared, then set again, so the view resets to an empty
        // list.
        FTestsModel->SetTests(nullptr);
        FTests.clear();
        FTestCount = 0;
        FTestsModel->SetTests(&FTests);
        {
            // Cleared without signals; ShowSetup(-1) below empties the trend once, directly.
            const QSignalBlocker block(cbProgressSetup);
            cbProgressSetup->clear();
        }
        ShowSetup(-1);
        ShowDays({});
        ShowMastery();
        if (FOpenTest)
            CloseTest();
        return;
    }
    // The setup in view is remembered by kind and ranges, not by index, since new tests may
    // reorder the setups.
    const int current = cbProgressSetup->currentIndex();
    const bool any = current >= 0 && current < FSetups.size();
    const QString kind = any ? FSetups.at(current).Kind : QString();
    const QString ranges = any ? FSetups.at(current).Ranges : QString();
    const qint64 openId = FOpenTest ? FOpenTest->Id : 0;
    const QDate today = QDate::currentDate();
    // The first day of the week comes from the default QLocale, for the week's test count.
    const Qt::DayOfWeek firstDay = QLocale().firstDayOfWeek();
    const quint64 read = ++FPageRead;
    // A list being fetched belongs to the read before.
    FFetching = false;
    BeginRead();
    FReader->Read<TProgressRead>(
        this,
        [kind, ranges, openId, today, firstDay](THistory& h) {
            TProgressRead r;
            r.Setups = h.Setups();
            for (int i = 0; i < r.Setups.size(); ++i)
                if (r.Chosen < 0 || (r.Setups[i].Kind == kind && r.Setups[i].Ranges == ranges))
                    r.Chosen = i;
            if (r.Chosen >= 0)
                r.Trend = h.Trend(r.Setups[r.Chosen].Kind, r.Setups[r.Chosen].Ranges);
            r.Tests = h.TestsPage(0, TestsPageSize);
            r.Count = h.TestCount();
            r.Practice = h.Practice(today, firstDay);
            if (openId > 0)
                r.Open = h.Test(openId);
            return r;
        },
        [this, read, openId](TProgressRead r) {
            // EndRead comes before the staleness check, so a dropped result still lowers the count
            // of reads under way.
            EndRead();
            if (read != FPageRead)
                return;
            FSetups = std::move(r.Setups);
            FTestsModel->SetTests(nullptr);
            FTests = std::move(r.Tests);
            // The count is never below the tests already read, so CanFetchMore cannot run
            // backwards.
            FTestCount = std::max(r.Count, int(FTests.size()));
            FTestsModel->SetTests(&FTests);
            // A list with the focus shows where it is: a keyboard user needs a current row.
            if (tvProgressTests->hasFocus() && !FTests.isEmpty())
                tvProgressTests->setCurrentIndex(FTestsModel->index(0, 0));
            {
                // Blocked so that setting the index does not start ShowSetup's read, since this
                // read brings the trend already.
                const QSignalBlocker block(cbProgressSetup);
                cbProgressSetup->clear();
                for (const THistorySetup& s : std::as_const(FSetups))
                    cbProgressSetup->addItem(KindTitle(s.Kind) + QStringLiteral("  ") + s.Ranges +
                                             QStringLiteral("  (") + QString::number(s.Tests) +
                                             u')');
                cbProgressSetup->setCurrentIndex(r.Chosen);
            }
            // Any setup read started before this result is dropped, so an older trend cannot
            // replace r.Trend.
            ++FSetupRead;
            ShowTrend(r.Chosen >= 0 ? r.Trend : QList<THistoryEntry>());
            ShowDays(r.Practice);
            // The open test stays open while it is there; deleted meanwhile, it closes.
            if (FOpenTest && FOpenTest->Id == openId) {
                FOpenTest = std::move(r.Open);
                if (FOpenTest)
                    FillAnswers();
                else
                    CloseTest();
            }
        });
    // Started beside the page read; the map has its own counter and result.
    ShowMastery();
}

void TProgressPage::ShowDays(const THistoryPractice& days) {
    // An empty THistoryPractice gives its default counts, as Reload shows with no reader.
    lblProgressDays->setText(ConvertEscapes(LangText("ProgressDays", "Days in a row: %s"),
                                            QString::number(days.StreakDays)) +
                             QStringLiteral("    ") +
                             ConvertEscapes(LangText("ProgressThisWeek", "Tests this week: %s"),
                                            QString::number(days.TestsThisWeek)));
}

bool TProgressPage::CanFetchMore() const {
    // Only one page is fetched at a time, and only while fewer tests are held than counted.
    return FReader && !FFetching && FTests.size() < FTestCount;
}

void TProgressPage::FetchMore() {
    if (!CanFetchMore())
        return;
    FFetching = true;
    const quint64 read = FPageRead;
    // The next page starts where the held list ends.
    const int offset = int(FTests.size());
    BeginRead();
    FReader->Read<QList<THistoryEntry>>(
        this, [offset](THistory& h) { return h.TestsPage(offset, TestsPageSize); },
        [this, read, offset](QList<THistoryEntry> more) {
            EndRead();
            // Dropped when the page was read again meanwhile, or when the list no longer ends
            // where this page was to start.
            if (read != FPageRead || offset != FTests.size())
                return;
            FFetching = false;
            if (more.isEmpty()) {
                // Fewer than counted: tests were deleted meanwhile.
                FTestCount = int(FTests.size());
                return;
            }
            FTests.append(more);
            // Appended after the list grew, so the view and MeasureTestRows see the new rows.
            FTestsModel->Appended(offset, int(FTests.size()) - 1);
        });
}

void TProgressPage::ShowSetup(int index) {
    // No reader, or an index out of range such as -1 from an emptied box: the trend empties and
    // any trend read under way is dropped.
    if (!FReader || index < 0 || index >= FSetups.size()) {
        ++FSetupRead;
        ShowTrend({});
        return;
    }
    // A copy, since FSetups may be replaced before the worker runs.
    const THistorySetup s = FSetups.at(index);
    const quint64 read = ++FSetupRead;
    BeginRead();
    FReader->Read<QList<THistoryEntry>>(
        this, [s](THistory& h) { return h.Trend(s.Kind, s.Ranges); },
        [this, read](QList<THistoryEntry> trend) {
            EndRead();
            // Only the latest setup's trend is shown; one for a setup switched away from is
            // dropped.
            if (read == FSetupRead)
                ShowTrend(trend);
        });
}

void TProgressPage::ShowTrend(const QList<THistoryEntry>& trend) {
    chartProgress->SetEntries(trend);
    // An empty trend also empties the bests, since BestsOf has nothing to find.
    if (trend.isEmpty()) {
        lblProgressBests->clear();
        return;
    }
    const THistoryBests bests = BestsOf(trend);
    QStringList lines;
    // Without a test all right, the line says so rather than showing a median.
    lines.append(bests.FastestPerfectMedian
                     ? ConvertEscapes(LangText("ProgressBestMedian",
                                               "Fastest median time at 100 % right: %s s"),
                                      SecondsText(*bests.FastestPerfectMedian->MedianMs, 2))
                     : LangText("ProgressNoBestMedian", "No test all right yet."));
    // One line for each test that BestsOf lists among the fastest whole tests.
    for (const THistoryEntry& e : bests.FastestWhole)
        lines.append(ConvertEscapes(
            LangText("ProgressBestWhole", "Fastest test of %s expressions, all right: %s"),
            QString::number(e.Test.Expressions), TotalText(e.Test.TotalMs)));
    if (bests.MostAccurate)
        lines.append(
            ConvertEscapes(LangText("ProgressBestAccuracy", "Best accuracy: %s of %s right"),
                           QString::number(bests.MostAccurate->Test.Correct),
                           QString::number(bests.MostAccurate->Test.Expressions)));
    // Numbers stay with their words when the label wraps the lines.
    lblProgressBests->setText(NumbersKeptWithWords(lines.join(u'\n')));
}

void TProgressPage::OpenTest(int row) {
    if (!FReader || row < 0 || row >= FTests.size())
        return;
    // The test is read again by its id, so it shows every answer as it is now in the history.
    const qint64 id = FTests.at(row).Test.Id;
    const quint64 read = ++FTestRead;
    BeginRead();
    FReader->Read<std::optional<THistoryTest>>(
        this, [id](THistory& h) { return h.Test(id); },
        [this, read](std::optional<THistoryTest> test) {
            EndRead();
            // A test no longer in the history opens nothing; the list stays in view.
            if (read != FTestRead || !test)
                return;
            FOpenTest = std::move(test);
            FillAnswers();
            // The list goes out of sight: a keyboard user goes on in the answers.
            const bool hadFocus = tvProgressTests->hasFocus();
            stProgress->setCurrentWidget(pnProgressTest);
            if (hadFocus)
                ngProgressAnswers->Table()->setFocus();
        });
}

void TProgressPage::FillAnswers() {
    // FOpenTest must hold a test here; both callers check it first.
    const THistoryTest& t = *FOpenTest;
    lblProgressTest->setText(DateTimeText(t.StartedAt) + QStringLiteral("   ") + KindTitle(t.Kind) +
                             QStringLiteral("   ") + t.Ranges);
    ngProgressAnswers->ClearRows();
    for (const THistoryAnswer& a : t.Answers) {
        const int row = ngProgressAnswers->AddRow();
        ngProgressAnswers->SetCell(acNo, row, QString::number(a.Position));
        ngProgressAnswers->SetCell(acExpression, row, a.Expression);
        ngProgressAnswers->SetCell(acValid, row, a.ValidResult);
        ngProgressAnswers->SetCell(acUser, row, a.UserResult.value_or(QString()));
        // Times with three decimals; an answer without a time leaves the cell empty.
        ngProgressAnswers->SetCell(acTime, row,
                                   a.TimeMs ? SecondsText(double(*a.TimeMs), 3) : QString());
        // Thinking runs to the first key, typing from there to Enter.
        const bool split = a.TimeMs && a.FirstKeyMs && *a.FirstKeyMs <= *a.TimeMs;
        ngProgressAnswers->SetCell(acThinking, row,
                                   split ? SecondsText(double(*a.FirstKeyMs), 3) : QString());
        ngProgressAnswers->SetCell(
            acTyping, row, split ? SecondsText(double(*a.TimeMs - *a.FirstKeyMs), 3) : QString());
    }
}

void TProgressPage::CloseTest() {
    // A test that is still being opened is dropped when it arrives.
    ++FTestRead;
    FOpenTest.reset();
    // The window's focus child, which it keeps while a question box has the focus.
    QWidget* focus = window()->focusWidget();
    // Focus is moved only when it was inside the answers panel, which is about to be hidden.
    const bool hadFocus = focus && pnProgressTest->isAncestorOf(focus);
    stProgress->setCurrentWidget(tvProgressTests);
    if (hadFocus)
        tvProgressTests->setFocus();
}

bool TProgressPage::DeleteOpenTest() {
    // FDeleting holds the id of the deletion under way, 0 for none, so only one test is deleted at
    // a time.
    if (!FWriter || !FOpenTest || FDeleting)
        return false;
    const QString question =
        ConvertEscapes(LangText("DeleteTestQuestion",
                                "Delete the test of %s from the history? This cannot be undone."),
                       DateTimeText(FOpenTest->StartedAt));
    // Nothing happens unless the user confirms.
    if (!Dialogs().Confirm(this, question, AppParams.AppName))
        return false;
    FDeleting = FOpenTest->Id;
    // Counted as a read, so the busy bar shows until Deleted arrives with the result.
    BeginRead();
    FWriter->Delete(FDeleting);
    return true;
}

void TProgressPage::Deleted(qint64 id, bool ok, const QString& reason) {
    // Deletions started elsewhere, or answers for other ids, are ignored here.
    if (id != FDeleting)
        return;
    FDeleting = 0;
    if (!ok) {
        Dialogs().ErrorBox(this,
                           ConvertEscapes(LangText("HistoryNotDeleted",
                                                   "The test could not be deleted from the history "
                                                   "\"%s\": %s"),
                                          FWriter->FileName(), reason),
                           AppParams.AppName);
    } else {
        if (FOpenTest && FOpenTest->Id == id)
            CloseTest();
        // The counts, setups and mastery all change with the test gone, so the page is read again.
        Reload();
        emit testDeleted(id);
    }
    // Either outcome ends the read begun in DeleteOpenTest.
    EndRead();
}

void TProgressPage::SetMasterySetup(const std::optional<TMasterySetup>& setup, qint64 fluencyMs) {
    // Only stored: the map shows the new setup on the next ShowMastery, such as the one from
    // Reload.
    FMasterySetup = setup;
    FFluencyMs = fluencyMs;
}

void TProgressPage::SetMasteryActions(QAction* practise, QAction* exportMap) {
    btnPractiseWeakFacts->SetAction(practise);
    btnExportMastery->SetAction(exportMap);
}

TMasteryMap TProgressPage::ReadMastery(THistory& history, const TMasterySetup& setup,
                                       qint64 fluencyMs, bool withLine) {
    // Today's date is the reference date for the map.
    const QDate today = QDate::currentDate();
    // The summaries answer the map without folding every answer again; a large setup's
    // line over time comes from the kept changes of its facts.
    if (std::optional<THistory::TFoldedMastery> folded =
            history.FoldedMastery(setup, fluencyMs, withLine && !setup.Small()))
        return MasteryMapOfRecords(setup, std::move(folded->Records), today, folded->Changes);
    // Without summaries, the map is folded from every answer of the setup's facts.
    return MasteryMapOf(setup, history.FactAnswers(setup), fluencyMs, today);
}

void TProgressPage::ShowMastery() {
    // No reader or no setup: the plain title, an empty map, and any map read under way dropped.
    if (!FReader || !FMasterySetup) {
        ++FMasteryRead;
        lblMastery->setText(LangText("MasteryTitle", "Mastery"));
        chartMastery->SetMap(std::nullopt);
        return;
    }
    // The setup and fluency are copied, so the worker never touches the page's members.
    const TMasterySetup s = *FMasterySetup;
    lblMastery->setText(ConvertEscapes(
        LangText("MasteryOfSetup", "Mastery: %s  %s"), KindTitle(s.Kind),
        HistoryRangesText({{s.First.Min, s.First.Max}, {s.Second.Min, s.Second.Max}})));
    const quint64 read = ++FMasteryRead;
    const qint64 fluencyMs = FFluencyMs;
    BeginRead();
    FReader->Read<std::optional<TMasteryMap>>(
        this,
        [s, fluencyMs](THistory& h) -> std::optional<TMasteryMap> {
            // A history that cannot be used gives no map, which SetMap receives just as it does
            // with no setup.
            if (h.State() == THistoryState::Unavailable)
                return std::nullopt;
            return ReadMastery(h, s, fluencyMs);
        },
        [this, read](std::optional<TMasteryMap> map) {
            EndRead();
            // Only the latest map is shown; an older read that ends later is dropped.
            if (read == FMasteryRead)
                chartMastery->SetMap(map);
        });
}
