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
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Where each column of the two lists is, by object name; the language files name them so.
enum TTestColumn { tcDate, tcKind, tcRanges, tcRight, tcMedian, tcTotal };
enum TAnswerColumn { acNo, acExpression, acValid, acUser, acTime, acThinking, acTyping };

struct TColumnText {
    const char* Name;
    const char* Key;
    const char* Text;
    int Width;
};

const TColumnText kTestColumns[] = {
    {"colProgressDate", "colProgressDate", "Date", 130},
    {"colProgressKind", "colProgressKind", "Test", 150},
    {"colProgressRanges", "colProgressRanges", "Ranges", 120},
    {"colProgressRight", "colProgressRight", "Right", 70},
    {"colProgressMedian", "colProgressMedian", "Median [s]", 80},
    {"colProgressTotal", "colProgressTotal", "Total time", 90},
};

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

QString DateTimeText(const QDateTime& t) {
    const QLocale locale = UiLocale();
    const QDateTime local = t.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(local.time(), QStringLiteral("HH:mm"));
}

void Colour(QWidget* w, const QColor& text) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

// The headers shared with the results grid are that grid's component texts.
QString ColumnCaption(const TColumnText& c) {
    if (QLatin1StringView(c.Key).startsWith(QLatin1StringView("colResult")) && LangSectionMain)
        return LangSectionMain->GetComponentProperty(
            QLatin1StringView(c.Key), QStringLiteral("Header.Caption"), QString::fromUtf8(c.Text));
    return LangText(c.Key, c.Text);
}

TZqpPngButton* Button(QWidget* parent, const char* name) {
    auto* b = new TZqpPngButton(parent);
    b->setObjectName(QLatin1StringView(name));
    b->setFixedHeight(30);
    return b;
}

} // namespace

// The past tests as the list shows them; each text is made when its row is drawn, so a long
// history costs nothing until it is scrolled.
class TProgressTestsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTests(const QList<THistoryEntry>* tests) {
        beginResetModel();
        FTests = tests;
        endResetModel();
    }
    void Appended(int first, int last) {
        beginInsertRows({}, first, last);
        endInsertRows();
    }
    std::function<bool()> OnCanFetchMore;
    std::function<void()> OnFetchMore;
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && OnCanFetchMore && OnCanFetchMore();
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!parent.isValid() && OnFetchMore)
            OnFetchMore();
    }
    void SetHeaders(const QStringList& headers) {
        FHeaders = headers;
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    int rowCount(const QModelIndex& parent = {}) const override {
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
        if (!FTests || !index.isValid() || index.row() >= FTests->size())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(index.column() == tcKind ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignCenter);
        if (role != Qt::DisplayRole)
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
            return e.MedianMs ? SecondsText(*e.MedianMs, 2) : QStringLiteral("–");
        case tcTotal:
            return TotalText(t.TotalMs);
        default:
            return {};
        }
    }

private:
    const QList<THistoryEntry>* FTests = nullptr;
    QStringList FHeaders;
};

QString SecondsText(double ms, int decimals) {
    return UiLocale().toString(ms / 1000.0, 'f', decimals);
}

QString TProgressPage::KindTitle(const QString& kind) {
    if (const std::optional<TTestType> k = KindFromFileWord(kind))
        return ::KindTitle(*k);
    return kind;
}

TProgressPage::TProgressPage(QWidget* parent) : QWidget(parent) {
    BuildControls();
    ApplyLooks(kDefaultLook.Progress);
    ApplyTexts();
}

// What one read of the page brings back.
struct TProgressRead {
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
    if (FReadsUnderWay++ == 0)
        FBusyTimer->start();
}

void TProgressPage::EndRead() {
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
    // The bound label keeps to the left of the box on its own; room is left for it, a widget
    // of fixed width, so that the room grows with the window's text size.
    auto* labelRoom = new QWidget(this);
    labelRoom->setFixedWidth(70);
    top->addWidget(labelRoom);
    top->addWidget(cbProgressSetup, 1);
    // Shown only when a read takes longer than a frame: the page keeps what it showed till then.
    pbProgressBusy = new QProgressBar(this);
    pbProgressBusy->setObjectName(QStringLiteral("pbProgressBusy"));
    pbProgressBusy->setRange(0, 0);
    pbProgressBusy->setTextVisible(false);
    pbProgressBusy->setFixedSize(80, 10);
    pbProgressBusy->hide();
    top->addWidget(pbProgressBusy);
    FBusyTimer = new QTimer(this);
    FBusyTimer->setSingleShot(true);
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
    auto* mastery = new QVBoxLayout;
    mastery->setSpacing(4);
    body->addLayout(mastery);
    constexpr int kMapWidth = 250;
    lblMastery = new QLabel(this);
    lblMastery->setObjectName(QStringLiteral("lblMastery"));
    lblMastery->setFixedWidth(kMapWidth);
    lblMastery->setWordWrap(true);
    mastery->addWidget(lblMastery);
    chartMastery = new TMasteryChart(this);
    chartMastery->setObjectName(QStringLiteral("chartMastery"));
    chartMastery->setFixedWidth(kMapWidth);
    mastery->addWidget(chartMastery, 1);
    auto* buttons = new QHBoxLayout;
    btnPractiseWeakFacts = Button(this, "btnPractiseWeakFacts");
    btnExportMastery = Button(this, "btnExportMastery");
    buttons->addWidget(btnPractiseWeakFacts, 3);
    buttons->addWidget(btnExportMastery, 2);
    mastery->addLayout(buttons);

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
    tvProgressTests->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tvProgressTests->verticalHeader()->setDefaultSectionSize(22);
    tvProgressTests->horizontalHeader()->setHighlightSections(false);
    tvProgressTests->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < int(std::size(kTestColumns)); ++i)
        tvProgressTests->setColumnWidth(i, kTestColumns[i].Width);
    stProgress->addWidget(tvProgressTests);
    connect(tvProgressTests, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { OpenTest(index.row()); });

    pnProgressTest = new QWidget(stProgress);
    pnProgressTest->setObjectName(QStringLiteral("pnProgressTest"));
    auto* detail = new QVBoxLayout(pnProgressTest);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(4);
    auto* bar = new QHBoxLayout;
    btnProgressBack = Button(pnProgressTest, "btnProgressBack");
    btnProgressBack->setFixedWidth(100);
    connect(btnProgressBack, &QAbstractButton::clicked, this, &TProgressPage::CloseTest);
    lblProgressTest = new QLabel(pnProgressTest);
    lblProgressTest->setObjectName(QStringLiteral("lblProgressTest"));
    btnProgressDelete = Button(pnProgressTest, "btnProgressDelete");
    btnProgressDelete->setFixedWidth(140);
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
        if (sel || !FOpenTest || row < 0 || row >= FOpenTest->Answers.size())
            return;
        const std::optional<bool>& correct = FOpenTest->Answers.at(row).Correct;
        const TAnswerGridLook& look = FLook.Answers;
        cell = Rgb(!correct ? look.NotAnswered : *correct ? look.Right : look.Wrong);
    };
    detail->addWidget(ngProgressAnswers, 1);
    stProgress->addWidget(pnProgressTest);

    connect(cbProgressSetup, &QComboBox::currentIndexChanged, this, &TProgressPage::ShowSetup);
}

void TProgressPage::ApplyLooks(const TProgressLook& look) {
    FLook = look;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Rgb(look.Page));
    pal.setColor(QPalette::WindowText, Rgb(look.Text));
    setPalette(pal);
    SetComboLook(cbProgressSetup, look.Combo);
    for (QLabel* l : {lblProgressDays, lblProgressBests, lblProgressTest, lblMastery})
        Colour(l, Rgb(look.Text));
    for (TZqpPngButton* b :
         {btnProgressBack, btnProgressDelete, btnPractiseWeakFacts, btnExportMastery}) {
        SetPngLooks(b, look.Buttons);
        b->SetFocusRectColor(Rgb(look.ButtonsFocusRect));
    }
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
    QStringList headers;
    for (const TColumnText& c : kTestColumns)
        headers.append(LangText(c.Key, c.Text));
    FTestsModel->SetHeaders(headers);
    for (int i = 0; i < ngProgressAnswers->ColumnCount(); ++i)
        ngProgressAnswers->Columns(i)->HeaderObj()->SetCaption(ColumnCaption(kAnswerColumns[i]));
    ngProgressAnswers->UpdateHeaders();
    if (!FStale)
        Reload();
}

void TProgressPage::SetHistory(THistoryReader* reader, THistoryWriter* writer) {
    if (FWriter)
        disconnect(FWriter, nullptr, this, nullptr);
    FReader = reader;
    FWriter = writer;
    if (FWriter)
        connect(FWriter, &THistoryWriter::deleted, this, &TProgressPage::Deleted);
    Reload();
}

void TProgressPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read on first sight, not when the window starts nor after every test.
    if (FStale)
        Reload();
}

void TProgressPage::Reload() {
    if (!isVisible()) {
        FStale = true;
        return;
    }
    FStale = false;
    if (!FReader) {
        ++FPageRead;
        FSetups.clear();
        FTestsModel->SetTests(nullptr);
        FTests.clear();
        FTestCount = 0;
        FTestsModel->SetTests(&FTests);
        {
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
    const int current = cbProgressSetup->currentIndex();
    const bool any = current >= 0 && current < FSetups.size();
    const QString kind = any ? FSetups.at(current).Kind : QString();
    const QString ranges = any ? FSetups.at(current).Ranges : QString();
    const qint64 openId = FOpenTest ? FOpenTest->Id : 0;
    const QDate today = QDate::currentDate();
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
            EndRead();
            if (read != FPageRead)
                return;
            FSetups = std::move(r.Setups);
            FTestsModel->SetTests(nullptr);
            FTests = std::move(r.Tests);
            FTestCount = std::max(r.Count, int(FTests.size()));
            FTestsModel->SetTests(&FTests);
            // A list with the focus shows where it is: a keyboard user needs a current row.
            if (tvProgressTests->hasFocus() && !FTests.isEmpty())
                tvProgressTests->setCurrentIndex(FTestsModel->index(0, 0));
            {
                const QSignalBlocker block(cbProgressSetup);
                cbProgressSetup->clear();
                for (const THistorySetup& s : std::as_const(FSetups))
                    cbProgressSetup->addItem(KindTitle(s.Kind) + QStringLiteral("  ") + s.Ranges +
                                             QStringLiteral("  (") + QString::number(s.Tests) +
                                             u')');
                cbProgressSetup->setCurrentIndex(r.Chosen);
            }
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
    ShowMastery();
}

void TProgressPage::ShowDays(const THistoryPractice& days) {
    lblProgressDays->setText(ConvertEscapes(LangText("ProgressDays", "Days in a row: %s"),
                                            QString::number(days.StreakDays)) +
                             QStringLiteral("    ") +
                             ConvertEscapes(LangText("ProgressThisWeek", "Tests this week: %s"),
                                            QString::number(days.TestsThisWeek)));
}

bool TProgressPage::CanFetchMore() const {
    return FReader && !FFetching && FTests.size() < FTestCount;
}

void TProgressPage::FetchMore() {
    if (!CanFetchMore())
        return;
    FFetching = true;
    const quint64 read = FPageRead;
    const int offset = int(FTests.size());
    BeginRead();
    FReader->Read<QList<THistoryEntry>>(
        this, [offset](THistory& h) { return h.TestsPage(offset, TestsPageSize); },
        [this, read, offset](QList<THistoryEntry> more) {
            EndRead();
            if (read != FPageRead || offset != FTests.size())
                return;
            FFetching = false;
            if (more.isEmpty()) {
                // Fewer than counted: tests were deleted meanwhile.
                FTestCount = int(FTests.size());
                return;
            }
            FTests.append(more);
            FTestsModel->Appended(offset, int(FTests.size()) - 1);
        });
}

void TProgressPage::ShowSetup(int index) {
    if (!FReader || index < 0 || index >= FSetups.size()) {
        ++FSetupRead;
        ShowTrend({});
        return;
    }
    const THistorySetup s = FSetups.at(index);
    const quint64 read = ++FSetupRead;
    BeginRead();
    FReader->Read<QList<THistoryEntry>>(
        this, [s](THistory& h) { return h.Trend(s.Kind, s.Ranges); },
        [this, read](QList<THistoryEntry> trend) {
            EndRead();
            if (read == FSetupRead)
                ShowTrend(trend);
        });
}

void TProgressPage::ShowTrend(const QList<THistoryEntry>& trend) {
    chartProgress->SetEntries(trend);
    if (trend.isEmpty()) {
        lblProgressBests->clear();
        return;
    }
    const THistoryBests bests = BestsOf(trend);
    QStringList lines;
    lines.append(bests.FastestPerfectMedian
                     ? ConvertEscapes(LangText("ProgressBestMedian",
                                               "Fastest median time at 100 % right: %s s"),
                                      SecondsText(*bests.FastestPerfectMedian->MedianMs, 2))
                     : LangText("ProgressNoBestMedian", "No test all right yet."));
    for (const THistoryEntry& e : bests.FastestWhole)
        lines.append(ConvertEscapes(
            LangText("ProgressBestWhole", "Fastest test of %s expressions, all right: %s"),
            QString::number(e.Test.Expressions), TotalText(e.Test.TotalMs)));
    if (bests.MostAccurate)
        lines.append(
            ConvertEscapes(LangText("ProgressBestAccuracy", "Best accuracy: %s of %s right"),
                           QString::number(bests.MostAccurate->Test.Correct),
                           QString::number(bests.MostAccurate->Test.Expressions)));
    lblProgressBests->setText(lines.join(u'\n'));
}

void TProgressPage::OpenTest(int row) {
    if (!FReader || row < 0 || row >= FTests.size())
        return;
    const qint64 id = FTests.at(row).Test.Id;
    const quint64 read = ++FTestRead;
    BeginRead();
    FReader->Read<std::optional<THistoryTest>>(
        this, [id](THistory& h) { return h.Test(id); },
        [this, read](std::optional<THistoryTest> test) {
            EndRead();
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
    ++FTestRead;
    FOpenTest.reset();
    // The window's focus child, which it keeps while a question box has the focus.
    QWidget* focus = window()->focusWidget();
    const bool hadFocus = focus && pnProgressTest->isAncestorOf(focus);
    stProgress->setCurrentWidget(tvProgressTests);
    if (hadFocus)
        tvProgressTests->setFocus();
}

bool TProgressPage::DeleteOpenTest() {
    if (!FWriter || !FOpenTest || FDeleting)
        return false;
    const QString question =
        ConvertEscapes(LangText("DeleteTestQuestion",
                                "Delete the test of %s from the history? This cannot be undone."),
                       DateTimeText(FOpenTest->StartedAt));
    if (!Dialogs().Confirm(this, question, AppParams.AppName))
        return false;
    FDeleting = FOpenTest->Id;
    BeginRead();
    FWriter->Delete(FDeleting);
    return true;
}

void TProgressPage::Deleted(qint64 id, bool ok, const QString& reason) {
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
        Reload();
        emit testDeleted(id);
    }
    EndRead();
}

void TProgressPage::SetMasterySetup(const std::optional<TMasterySetup>& setup, qint64 fluencyMs) {
    FMasterySetup = setup;
    FFluencyMs = fluencyMs;
}

void TProgressPage::SetMasteryActions(QAction* practise, QAction* exportMap) {
    btnPractiseWeakFacts->SetAction(practise);
    btnExportMastery->SetAction(exportMap);
}

TMasteryMap TProgressPage::ReadMastery(THistory& history, const TMasterySetup& setup,
                                       qint64 fluencyMs, bool withLine) {
    const QDate today = QDate::currentDate();
    // The summaries answer the map without folding every answer again; a large setup's
    // line over time comes from the kept changes of its facts.
    if (std::optional<THistory::TFoldedMastery> folded =
            history.FoldedMastery(setup, fluencyMs, withLine && !setup.Small()))
        return MasteryMapOfRecords(setup, std::move(folded->Records), today, folded->Changes);
    return MasteryMapOf(setup, history.FactAnswers(setup), fluencyMs, today);
}

void TProgressPage::ShowMastery() {
    if (!FReader || !FMasterySetup) {
        ++FMasteryRead;
        lblMastery->setText(LangText("MasteryTitle", "Mastery"));
        chartMastery->SetMap(std::nullopt);
        return;
    }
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
            if (h.State() == THistoryState::Unavailable)
                return std::nullopt;
            return ReadMastery(h, s, fluencyMs);
        },
        [this, read](std::optional<TMasteryMap> map) {
            EndRead();
            if (read == FMasteryRead)
                chartMastery->SetMap(map);
        });
}
