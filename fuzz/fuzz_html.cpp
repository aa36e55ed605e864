// The two HTML pages on input made from arbitrary bytes: the report of a test (expressions drawn
// from operands of the input, answers typed as its texts) and the mastery page of a setup (its
// answers and every word of its texts from the input). Neither page has a tag or an entity
// that is not the writer's own: the report only the tags of its layout, the mastery page the
// very tags it has with empty words, and its title comes back from the page as it was.
#include "Generator.h"
#include "Mastery.h"
#include "TestKind.h"
#include "TestParams.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace {
// Walks a page tag by tag: each as written between "<" and ">", its name one of the set, and
// every "&" on the way the start of an entity that the escaping writes.
class TTagWalk {
public:
    TTagWalk(const QString& page, const QSet<QStringView>& names) : FPage(page), FNames(names) {}

    // The next tag, a cell's title left empty; nothing at the end of the page.
    std::optional<QString> Next() {
        const qsizetype open = FPage.indexOf(u'<', FAt);
        // The next "&" is looked for once, not from every tag to the end of the page.
        for (; FAmp >= 0 && (open < 0 || FAmp < open); FAmp = FPage.indexOf(u'&', FAmp + 1)) {
            const QStringView rest = FPage.sliced(FAmp);
            if (!rest.startsWith(u"&amp;") && !rest.startsWith(u"&lt;") &&
                !rest.startsWith(u"&gt;") && !rest.startsWith(u"&quot;"))
                std::abort();
        }
        if (open < 0) {
            FAt = FPage.size();
            return std::nullopt;
        }
        const qsizetype end = FPage.indexOf(u'>', open);
        if (end < 0)
            std::abort();
        QString tag = FPage.sliced(open + 1, end - open - 1).toString();
        // A cell's title holds words, escaped as text is: its entities were checked above.
        static const QString title = QStringLiteral(" title=\"");
        if (const qsizetype at = tag.indexOf(title); at >= 0) {
            const qsizetype close = tag.indexOf(u'"', at + title.size());
            if (close < 0)
                std::abort();
            tag.remove(at + title.size(), close - at - title.size());
        }
        const qsizetype blank = tag.indexOf(u' ');
        QStringView name = blank < 0 ? QStringView(tag) : QStringView(tag).first(blank);
        if (name.startsWith(u'/'))
            name = name.sliced(1);
        if (!FNames.contains(name) || tag.contains(u'<') || tag.contains(u'&'))
            std::abort();
        FAt = end + 1;
        return tag;
    }

private:
    QStringView FPage;
    const QSet<QStringView>& FNames;
    qsizetype FAt = 0;
    qsizetype FAmp = FPage.indexOf(u'&');
};

// The text between the first open and close of the tag, unescaped.
QString TextOf(const QString& html, const QString& tag) {
    const QString open = u'<' + tag + u'>';
    const qsizetype from = html.indexOf(open);
    const qsizetype to = html.indexOf(QStringLiteral("</") + tag + u'>', from);
    if (from < 0 || to < 0)
        std::abort();
    QString text = html.mid(from + open.size(), to - from - open.size());
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

QString Text(FuzzedDataProvider& in) {
    return QString::fromStdString(in.ConsumeRandomLengthString(24));
}

TTestType KindFrom(FuzzedDataProvider& in) {
    return TTestType(in.ConsumeIntegralInRange<int>(ttAddition, ttDivision));
}

void CheckReport(FuzzedDataProvider& in) {
    static const QSet<QStringView> names{u"!DOCTYPE", u"html", u"head", u"title", u"meta",
                                         u"style",    u"body", u"div",  u"h1",    u"table",
                                         u"tr",       u"th",   u"td"};
    const TTestType kind = KindFrom(in);
    const int operands = in.ConsumeIntegralInRange(2, TTestParams::RowCount);
    const int count = in.ConsumeIntegralInRange(0, 4);
    TNumoraTest test;
    for (int i = 0; i < count; ++i) {
        QList<TNumoraGeneratorNumberDef> defs;
        for (int k = 0; k < operands; ++k) {
            const std::int32_t v =
                in.ConsumeIntegralInRange(TTestParams::OperandMin, TTestParams::OperandMax);
            defs.append({v, v, false, true});
        }
        TNumoraExpression e;
        if (!GenerateExpression(defs, kind, e))
            continue;
        // The report writes the expression as it is: it holds numbers and operators only.
        for (const QChar c : std::as_const(e.Expression))
            if (!c.isDigit() && !QStringView(u" +-*()\u00F7").contains(c))
                std::abort();
        test.Add(e);
        // What the user typed into the answer box, as that box reads it.
        TIntX answer;
        if (TIntX::TryParse(Text(in), answer))
            test.SetUserResult(test.Count() - 1, answer, in.ConsumeIntegral<std::int32_t>());
        if (in.ConsumeBool())
            test.SetFirstKeyTime(test.Count() - 1, in.ConsumeIntegral<std::int32_t>());
    }
    if (in.ConsumeBool())
        test.SetTimedMs(in.ConsumeIntegral<std::int64_t>());
    const QString html = test.GetHtmlReport();
    TTagWalk walk(html, names);
    int expressions = 0;
    while (const std::optional<QString> tag = walk.Next())
        expressions += *tag == u"td class=\"td_e\"" ? 1 : 0;
    if (expressions != test.Count())
        std::abort();
}

TMasteryHtmlTexts TextsFrom(FuzzedDataProvider& in) {
    TMasteryHtmlTexts t;
    t.Title = Text(in);
    t.Created = Text(in);
    for (QString& s : t.States)
        s = Text(in);
    t.Digits = Text(in);
    t.Fact = Text(in);
    t.NotAsked = Text(in);
    t.Right = Text(in);
    t.Wrong = Text(in);
    t.NotAnswered = Text(in);
    return t;
}

TFactRange RangeFrom(FuzzedDataProvider& in, bool small) {
    const std::int32_t min =
        in.ConsumeIntegralInRange(TTestParams::OperandMin, TTestParams::OperandMax);
    // Pages of a few cells or size classes: their words are the point, not their length.
    const std::int32_t width =
        small ? in.ConsumeIntegralInRange(0, 4) : in.ConsumeIntegralInRange(0, 1000000);
    return {min, std::min<qint64>(qint64(min) + width, TTestParams::OperandMax)};
}

void CheckMastery(FuzzedDataProvider& in) {
    static const QSet<QStringView> names{u"!DOCTYPE", u"html", u"head", u"meta", u"title", u"style",
                                         u"body",     u"h2",   u"p",    u"span", u"i",     u"table",
                                         u"tr",       u"th",   u"td",   u"div"};
    const bool small = in.ConsumeBool();
    const TFactRange first = RangeFrom(in, small);
    const TFactRange second = RangeFrom(in, small);
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QLatin1StringView(KindOf(KindFrom(in)).FileWord),
                       {{first.Min, first.Max}, {second.Min, second.Max}});
    if (!setup)
        return;
    const qint64 fluencyMs = in.ConsumeIntegralInRange<qint64>(0, 10000);
    QHash<TFact, QList<TFactAnswer>> answers;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1735689600000, Qt::UTC); // 2025
    const int facts = in.ConsumeIntegralInRange(0, 8);
    for (int f = 0; f < facts; ++f) {
        const qint64 a = in.ConsumeIntegralInRange(setup->First.Min, setup->First.Max);
        const qint64 b = in.ConsumeIntegralInRange(setup->Second.Min, setup->Second.Max);
        QList<TFactAnswer>& list = answers[FactOfDraw(setup->Rule, a, b, in.ConsumeBool())];
        for (int n = in.ConsumeIntegralInRange(1, 3); n > 0; --n) {
            TFactAnswer answer;
            answer.When = start.addSecs(in.ConsumeIntegralInRange(0, 60 * 24 * 3600));
            answer.Answered = in.ConsumeBool();
            answer.Right = answer.Answered && in.ConsumeBool();
            if (answer.Answered)
                answer.TimeMs = in.ConsumeIntegralInRange<qint64>(0, 20000);
            list.append(answer);
        }
    }
    const TMasteryMap map = MasteryMapOf(*setup, answers, fluencyMs, start.date().addDays(30));
    const TMasteryHtmlTexts texts = TextsFrom(in);
    const QString html = MasteryHtml(map, texts);
    // Words without a character that escaping changes cannot add a tag: the page is only
    // walked. With one, its tags must be those of the page without words.
    QStringList words{texts.Title,    texts.Created, texts.Digits, texts.Fact,
                      texts.NotAsked, texts.Right,   texts.Wrong,  texts.NotAnswered};
    for (const QString& state : texts.States)
        words.append(state);
    const bool special = std::any_of(words.cbegin(), words.cend(), [](const QString& w) {
        return std::any_of(w.cbegin(), w.cend(),
                           [](QChar c) { return QStringView(u"<>&\"").contains(c); });
    });
    TTagWalk walk(html, names);
    if (!special) {
        while (walk.Next()) {
        }
    } else {
        TMasteryHtmlTexts empty;
        empty.Digits = QStringLiteral("%s %s");
        const QString plain = MasteryHtml(map, empty);
        TTagWalk plainWalk(plain, names);
        for (;;) {
            const std::optional<QString> tag = walk.Next();
            if (tag != plainWalk.Next())
                std::abort();
            if (!tag)
                break;
        }
    }
    if (TextOf(html, QStringLiteral("title")) != texts.Title ||
        TextOf(html, QStringLiteral("h2")) != texts.Title)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // One page a run, chosen by a hash of the whole input: a byte of its own would soon be
    // the same in most of the corpus, and every run would make the larger page.
    if (qHash(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), 0) % 2 == 0)
        CheckReport(in);
    else
        CheckMastery(in);
    return 0;
}
