/*
 * Lays out a report template as prepared sheets of positioned items. The constructor compiles
 * every text, condition, filter, variable and aggregate once and builds, for each page, a tree of
 * data bands with their headers, footers and groups. run() calls pass(), which prints each visible
 * page: printNode walks a data band's rows, opens and closes groups, feeds aggregates and places
 * bands, and place() renders a band and moves to a new sheet through endSheet and startSheet when
 * it does not fit. Impl is also the EvaluationContext, so expressions read fields, variables, page
 * numbers and aggregates through it, and the current row of each SourceState decides what they
 * see. When any expression reads the total page count, run() prepares a second time with the
 * totals counted by the first pass.
 */
#include "report/layoutengine.h"

#include "report/budget.h"
#include "report/evaluator.h"
#include "report/expressionerror.h"
#include "report/formatter.h"
#include "report/limits.h"
#include "report/notes.h"
#include "report/pageflow.h"
#include "report/textexpression.h"
#include "report/textmetrics.h"
#include "report/units.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <array>
#include <limits>

namespace report {
namespace {

// A data band with what belongs to it: its group headers (outermost first) and footers (innermost
// first), its header and footer, and the data bands that print under each of its rows.
struct DataNode {
    const Band* band = nullptr;
    DataNode* parent = nullptr;
    // Group headers are those met above the band since the previous data band, in top order. Group
    // footers are attached later, also in top order, so groupFooters[0] closes the innermost
    // group.
    std::vector<const Band*> groupHeaders;
    std::vector<const Band*> groupFooters;
    const Band* header = nullptr;
    const Band* footer = nullptr;
    // The data nodes whose parent is this one, in the order of their tops.
    std::vector<DataNode*> details;
};

// The bands of one page sorted by kind. nodes owns every DataNode; roots are the data bands with
// no higher-level band above them; children maps a child band's name to that band.
struct PageBands {
    std::vector<const Band*> titles, pageHeaders, summaries, pageFooters;
    std::vector<std::unique_ptr<DataNode>> nodes;
    std::vector<DataNode*> roots;
    QHash<QString, const Band*> children;
};

// The running totals of one aggregate call: COUNT, SUM, MIN and MAX are kept here, and AVG is
// worked out from sum and count when it is read. A Null value is skipped entirely, so it neither
// counts nor touches min or max.
struct Accumulator {
    Value sum;  // NULL until the first value
    qint64 count = 0;
    Value min, max;

    void add(const Value& v, const QLocale& locale) {
        if (v.isNull()) return;
        ++count;
        // Amounts add up exactly; text that reads as a number counts as that number.
        Value n(v.data);
        if (v.isText()) {
            const std::optional<Decimal> d = v.toDecimal();
            n = d ? Value(*d) : Value(QVariant(v.toDouble()));
        }
        // The first value becomes the sum itself instead of being added to zero, so a sum keeps
        // the type of its values.
        sum = sum.isNull() ? n : arithmetic(QStringLiteral("+"), sum, n, locale);
        // Min and max compare the converted value n, not the raw text.
        if (min.isNull() || compareValues(n, min, locale) < 0) min = n;
        if (max.isNull() || compareValues(n, max, locale) > 0) max = n;
    }
};

// What an aggregate collects and when it starts again.
struct AggregateTarget {
    const Band* dataBand = nullptr;  // the rows it collects
    const Band* holder = nullptr;    // the band whose printing resets it; none for page objects and variables
    int flags = 0;                   // 1: rows of invisible bands count too; 2: never reset
};

// Where a barcode's value comes from, as chosen in compileObjects: a data field needs nothing
// compiled, fromExpression selects expression, and otherwise text is used unless the barcode's
// text is literal.
struct CompiledBarcode {
    CompiledText text;      // the value from the text, with [...] inside
    Expression expression;  // or from an expression
    bool fromExpression = false;
};

// The cursor over one data source. row is the row that fields are read from, rows is the row count
// clamped at zero, and fields caches each column lookup by name, misses included.
struct SourceState {
    DataSource* source = nullptr;
    int row = 0;
    int rows = 0;
    QHash<QString, int> fields;  // field name -> column, -1 when missing
};

// What the preparation says of an object it does not print.
QString skippedMessage(const QString& objectName, const QString& cls) {
    // Built once. Any class not listed reads as "object"; for example ("Chart1", "TfrxChartView")
    // gives "Chart1: chart (TfrxChartView) is not printed".
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("TfrxChartView"), QStringLiteral("chart")},
        {QStringLiteral("TfrxCrossView"), QStringLiteral("cross-tab")},
        {QStringLiteral("TfrxDBCrossView"), QStringLiteral("cross-tab")},
        {QStringLiteral("TfrxSubreport"), QStringLiteral("subreport")},
        {QStringLiteral("TfrxRichView"), QStringLiteral("rich text")},
        {QStringLiteral("TfrxOLEView"), QStringLiteral("OLE object")},
        {QStringLiteral("TfrxTableObject"), QStringLiteral("table")},
    };
    const QString kind = kinds.value(cls, QStringLiteral("object"));
    return QStringLiteral("%1: %2 (%3) is not printed")
        .arg(objectName.isEmpty() ? QStringLiteral("(unnamed)") : objectName, kind, cls);
}

}  // namespace

// All compiled parts and per-pass state of one layout, and the context expressions evaluate in.
class LayoutEngine::Impl : public EvaluationContext {
public:
    // Everything is compiled here, before any pass. compileNotes keeps what compiling reported, so
    // the second pass in run() starts again from just those notes.
    Impl(const ReportTemplate& t, const QHash<QString, DataSource*>& s, const QLocale& l)
        : tmpl(t), sources(s), loc(l) {
        compileAll();
        compileNotes = notes;
    }

    // ---- EvaluationContext ----
    const QLocale& locale() const override { return loc; }

    // A column is looked up once per name and data set, exact name first and then the first
    // case-insensitive match, and the index is cached, -1 included.
    Value field(const QString& dataSet, const QString& name) override {
        SourceState* st = state(dataSet);
        if (!st)
            throw ExpressionError(ExpressionError::Kind::UnknownName,
                                  QStringLiteral("unknown data set %1").arg(dataSet));
        auto it = st->fields.find(name);
        if (it == st->fields.end()) {
            const QStringList names = st->source->fieldNames();
            int idx = int(names.indexOf(name));
            if (idx < 0)
                for (int k = 0; k < names.size() && idx < 0; ++k)
                    if (names[k].compare(name, Qt::CaseInsensitive) == 0) idx = k;
            it = st->fields.insert(name, idx);
        }
        if (*it < 0) {
            // A column that this shop's database lacks reads as Null, so a template can fall back on
            // something else; whoever looks after the template learns of it once per print.
            notes.notice(QStringLiteral("%1.%2: no such field, read as Null").arg(dataSet, name));
            return Value();
        }
        // A row outside 0..rows-1, as on an empty data set, reads as Null without asking the
        // source.
        if (st->row < 0 || st->row >= st->rows) return Value();
        Value v(st->source->value(st->row, *it));
        if (v.isNull()) return Value();
        // The value carries the source's display text next to its raw data.
        v.display = st->source->displayText(st->row, *it);
        v.hasDisplay = true;
        return v;
    }

    // Names match upper-case, and template variables are checked first, so a variable named "Page"
    // wins over the page number.
    std::optional<Value> name(const QString& n) override {
        const QString upper = n.toUpper();
        auto vit = variableIndex.constFind(upper);
        if (vit != variableIndex.constEnd()) return variable(*vit);
        if (upper == QLatin1String("PAGE#") || upper == QLatin1String("PAGE"))
            return Value(QVariant(qint64(numbers.current())));
        if (upper == QLatin1String("TOTALPAGES#") || upper == QLatin1String("TOTALPAGES")) {
            usesTotalPages = true;
            // Known only once a whole pass has laid out the sheets; the first pass counts the sheets.
            const size_t sheet = pages.empty() ? 0 : pages.size() - 1;
            return Value(QVariant(qint64(sheet < totals.size() ? totals[sheet] : numbers.current())));
        }
        if (upper == QLatin1String("LINE#") || upper == QLatin1String("LINE"))
            return Value(QVariant(qint64(lineNumber)));
        if (upper == QLatin1String("DATE")) return Value(QVariant(today));
        if (upper == QLatin1String("TIME")) return Value(QVariant(now));
        return std::nullopt;
    }

    // Only calls that collectAggregates gave a data band can be read. COUNT gives the count, SUM
    // gives integer 0 when nothing was added, and AVG gives Null when the count is 0. MIN and MAX
    // give Null when no value has come in; any name other than the four named here returns the
    // maximum.
    Value aggregate(const Node& call) override {
        auto it = aggregateTargets.constFind(&call);
        if (it == aggregateTargets.constEnd())
            throw ExpressionError(ExpressionError::Kind::Runtime,
                                  QStringLiteral("%1 needs a data band").arg(call.name));
        // operator[] adds a blank accumulator for a call with no rows yet, so it reads as empty.
        const Accumulator& a = accumulators[&call];
        if (call.name == QLatin1String("COUNT")) return Value(QVariant(a.count));
        if (call.name == QLatin1String("SUM")) return a.sum.isNull() ? Value(QVariant(qint64(0))) : a.sum;
        if (call.name == QLatin1String("AVG"))
            return a.count ? arithmetic(QStringLiteral("/"), a.sum, Value(QVariant(a.count)), loc) : Value();
        if (call.name == QLatin1String("MIN")) return a.min;
        return a.max;
    }

    // ---- data ----
    SourceState* state(const QString& name) {
        auto it = states.find(name);
        if (it != states.end()) return it->source ? &*it : nullptr;
        SourceState st;
        st.source = sources.value(name);
        if (!st.source)
            for (auto s = sources.constBegin(); s != sources.constEnd(); ++s)
                if (s.key().compare(name, Qt::CaseInsensitive) == 0) st.source = s.value();
        // A negative row count is taken as zero.
        if (st.source) st.rows = std::max(0, st.source->rowCount());
        it = states.insert(name, st);
        return it->source ? &*it : nullptr;
    }

    // A variable's expression is evaluated again on each read. evaluatingVariables catches a
    // variable that reaches itself through others, for example A = B + 1 with B = A, as a Runtime
    // error.
    Value variable(int index) {
        const Variable& v = tmpl.variables[size_t(index)];
        if (evaluatingVariables.contains(index))
            throw ExpressionError(ExpressionError::Kind::Runtime,
                                  QStringLiteral("variable %1 refers to itself").arg(v.name));
        const Expression& e = variableExpressions[size_t(index)];
        // A value that did not parse in compileAll has an empty expression, so its stored text is
        // returned as it is.
        if (e.isEmpty()) return Value(QVariant(v.value));
        evaluatingVariables.insert(index);
        try {
            Value r = evaluate(*e.root(), *this);
            // Removing the index on both paths keeps the variable's next read from being taken for
            // a loop.
            evaluatingVariables.remove(index);
            return r;
        } catch (const ExpressionError& err) {
            evaluatingVariables.remove(index);
            // A value that is not an expression is meant as text ("Sim", "Não").
            if (err.kind() == ExpressionError::Kind::Runtime) throw;
            return Value(QVariant(v.value));
        }
    }

    void report(const QString& message) { notes.error(message); }

    // ---- compiling ----
    Expression compileCondition(const QString& source, const QString& owner, const Band* holder) {
        QString text = source.trimmed();
        // Brackets are optional around a condition.
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) text = text.mid(1, text.size() - 2);
        if (text.isEmpty()) return Expression();
        try {
            Expression e = Expression::parse(text);
            e.collectDataSets(used);
            noteAggregates(e.root(), holder);
            return e;
        } catch (const ExpressionError& err) {
            report(QStringLiteral("%1: condition %2: %3").arg(owner, source, err.text()));
            return Expression();
        }
    }

    // A text without expressions becomes a single literal part, so expand never evaluates it.
    // Pictures, and barcodes bound to a data field, only add their data set to used.
    void compileObjects(const std::vector<std::unique_ptr<Object>>& objects, const Band* holder) {
        for (const auto& o : objects) {
            if (o->kind() == ObjectKind::Text) {
                const auto* t = static_cast<const TextObject*>(o.get());
                CompiledText c;
                if (t->allowExpressions) {
                    c = compileText(t->text());
                } else {
                    TextPart p;
                    p.literal = t->text();
                    c.parts.push_back(p);
                }
                c.collectDataSets(used);
                for (const auto& p : c.parts)
                    if (p.isExpression && !p.expression.isEmpty()) noteAggregates(p.expression.root(), holder);
                texts.insert(t, std::move(c));
                if (t->highlight) highlights.insert(t, compileCondition(t->highlight->condition, t->name, holder));
            } else if (o->kind() == ObjectKind::Picture) {
                const auto* p = static_cast<const PictureObject*>(o.get());
                if (!p->dataSetName.isEmpty() && !used.contains(p->dataSetName)) used << p->dataSetName;
            } else if (o->kind() == ObjectKind::Barcode) {
                const auto* b = static_cast<const BarcodeObject*>(o.get());
                CompiledBarcode c;
                // The order here matches barcodeValue: a data field first, then an expression
                // (parsed as a condition, so outer brackets are dropped), then bracketed text
                // unless the text is literal.
                if (!b->dataSetName.isEmpty() && !b->dataField.isEmpty()) {
                    if (!used.contains(b->dataSetName)) used << b->dataSetName;
                } else if (!b->expression.isEmpty()) {
                    c.expression = compileCondition(b->expression, b->name, holder);
                    c.fromExpression = true;
                } else if (!b->textIsLiteral) {
                    c.text = compileText(b->text);
                    c.text.collectDataSets(used);
                    for (const auto& p : c.text.parts)
                        if (p.isExpression && !p.expression.isEmpty()) noteAggregates(p.expression.root(), holder);
                }
                barcodes.insert(b, std::move(c));
            }
        }
    }

    // The date and time are taken once here, so every sheet, in both passes, shows the same DATE
    // and TIME.
    void compileAll() {
        today = QDate::currentDate();
        now = QTime::currentTime();
        for (const QString& n : tmpl.dataSetNames)
            if (!used.contains(n)) used << n;
        for (size_t i = 0; i < tmpl.variables.size(); ++i) {
            variableIndex.insert(tmpl.variables[i].name.toUpper(), int(i));
            Expression e;
            try {
                // A variable that does not parse is kept as an empty expression without a report;
                // variable() then returns its stored text.
                e = Expression::parse(tmpl.variables[i].value);
                e.collectDataSets(used);
            } catch (const ExpressionError&) {
                e = Expression();
            }
            variableExpressions.push_back(e);
        }
        // Aggregates in variables have no holder, so they are never reset within a pass and,
        // without a band argument, collect the first data band of the template.
        for (const auto& e : variableExpressions) noteAggregates(e.root(), nullptr);
        for (const auto& pg : tmpl.pages) {
            // Structures for every page must exist before collectAggregates runs, because
            // owningDataBand reads them.
            structures.insert(pg.get(), std::make_shared<PageBands>(structure(*pg)));
            compileObjects(pg->objects, nullptr);
            for (const auto& band : pg->bands) {
                if (!band->dataSetName.isEmpty() && !used.contains(band->dataSetName)) used << band->dataSetName;
                compileObjects(band->objects, band.get());
                // A group condition that fails to parse is reported, but an empty expression is
                // still stored; conditionValue then gives a null value on every row, so that group
                // never changes.
                if (band->bandKind == BandKind::GroupHeader) {
                    Expression e;
                    try {
                        e = Expression::parse(band->condition);
                        e.collectDataSets(used);
                    } catch (const ExpressionError& err) {
                        report(QStringLiteral("%1: condition %2: %3").arg(band->name, band->condition, err.text()));
                    }
                    conditions.insert(band.get(), e);
                }
                // Only data bands with a filter get one, and the band itself holds any aggregates
                // in it.
                if (band->isDataBand() && !band->filter.isEmpty())
                    filters.insert(band.get(), compileCondition(band->filter, band->name, band.get()));
            }
        }
        // Objects that are not printed count as errors; the reader's notes are notices only.
        for (const auto& [objectName, cls] : tmpl.skippedObjects) report(skippedMessage(objectName, cls));
        for (const QString& note : tmpl.readerNotes) notes.notice(note);
        // This must come last: it needs every aggregate gathered above and every page's structure.
        collectAggregates();
    }

    void noteAggregates(const Node* n, const Band* holder) {
        if (!n) return;
        if (n->type == Node::Type::Call && isAggregateFunction(n->name)) aggregateHolders.push_back({n, holder});
        for (const auto& a : n->args) noteAggregates(a.get(), holder);
    }

    // The data band a band belongs to: itself, or the data band it heads, closes or groups.
    const Band* owningDataBand(const Band* holder) const {
        const Band* first = nullptr;
        for (const auto& pg : tmpl.pages) {
            const PageBands& pb = *structures.value(pg.get());
            for (const auto& node : pb.nodes) {
                if (!first) first = node->band;
                const DataNode& n = *node;
                if (!holder) continue;
                if (n.band == holder || n.header == holder || n.footer == holder ||
                    std::find(n.groupHeaders.begin(), n.groupHeaders.end(), holder) != n.groupHeaders.end() ||
                    std::find(n.groupFooters.begin(), n.groupFooters.end(), holder) != n.groupFooters.end())
                    return n.band;
            }
        }
        return first;
    }

    // Settles which data band each aggregate collects. For example, SUM(<Amount>, MasterData1, 3)
    // names MasterData1 as its second argument, matched upper-case, with flags 3: rows of a hidden
    // band count, and nothing resets it. A band argument that is not a plain name, or names no
    // data band, drops the aggregate, so reading it throws "needs a data band"; SUM with no
    // argument is dropped as well.
    void collectAggregates() {
        QHash<QString, const Band*> dataBands;
        for (const auto& pg : tmpl.pages)
            for (const auto& band : pg->bands)
                if (band->isDataBand()) dataBands.insert(band->name.toUpper(), band.get());
        for (const auto& [n, holder] : aggregateHolders) {
            // COUNT(Band, Flags); SUM(expr, Band, Flags); without a band, the holder's own data band.
            const bool count = n->name == QLatin1String("COUNT");
            const size_t bandIndex = count ? 0 : 1;
            if (!count && n->args.empty()) continue;
            AggregateTarget target;
            target.holder = holder;
            if (n->args.size() > bandIndex) {
                const Node* bandArg = n->args[bandIndex].get();
                target.dataBand =
                    bandArg->type == Node::Type::Name ? dataBands.value(bandArg->name.toUpper()) : nullptr;
            } else {
                target.dataBand = owningDataBand(holder);
            }
            if (n->args.size() > bandIndex + 1) {
                const Node* flags = n->args[bandIndex + 1].get();
                // Flags are read only when written as a literal; anything else leaves them 0.
                if (flags->type == Node::Type::Literal) target.flags = flags->literal.toInt();
            }
            if (!target.dataBand) continue;
            aggregateTargets.insert(n, target);
            aggregatesOfBand[target.dataBand].push_back(n);
            // Aggregates with no holder, or with flag 2, are only cleared when pass() starts
            // again.
            if (holder && !(target.flags & 2)) aggregatesHeldBy[holder].push_back(n);
        }
    }

    // Called once per row, just before the data band is placed, so the band itself reads totals
    // that include its own row. COUNT adds 1; the other aggregates evaluate their first argument
    // on the current row, and a failure is reported and skips this row for that aggregate only.
    void accumulate(const Band* band) {
        auto it = aggregatesOfBand.constFind(band);
        if (it == aggregatesOfBand.constEnd()) return;
        for (const Node* n : *it) {
            // Rows of a hidden data band count only with flag 1.
            if (!band->visible && !(aggregateTargets.value(n).flags & 1)) continue;
            Value v(QVariant(qint64(1)));
            if (n->name != QLatin1String("COUNT")) {
                try {
                    v = evaluate(*n->args[0], *this);
                } catch (const ExpressionError& e) {
                    report(QStringLiteral("%1: %2").arg(n->name, e.text()));
                    continue;
                }
            }
            accumulators[n].add(v, loc);
        }
    }

    // The aggregates a band holds start again once it has printed.
    void resetHeldBy(const Band* band) {
        auto it = aggregatesHeldBy.constFind(band);
        if (it == aggregatesHeldBy.constEnd()) return;
        for (const Node* n : *it) accumulators[n] = Accumulator();
    }

    // ---- band structure ----
    PageBands structure(const Page& pg) {
        PageBands pb;
        std::vector<const Band*> sorted;
        for (const auto& b : pg.bands) sorted.push_back(b.get());
        std::stable_sort(sorted.begin(), sorted.end(), [](const Band* a, const Band* b) { return a->top < b->top; });
        std::vector<const Band*> pendingGroups;
        const Band* pendingHeader = nullptr;
        // Index 0 is unused, so a level indexes the array directly.
        std::array<DataNode*, 7> lastAtLevel{};  // by data level, 1 to 6
        DataNode* lastData = nullptr;
        for (const Band* b : sorted) {
            switch (b->bandKind) {
                case BandKind::ReportTitle:
                    pb.titles.push_back(b);
                    break;
                case BandKind::PageHeader:
                    pb.pageHeaders.push_back(b);
                    break;
                case BandKind::ReportSummary:
                    pb.summaries.push_back(b);
                    break;
                case BandKind::PageFooter:
                    pb.pageFooters.push_back(b);
                    break;
                case BandKind::Child:
                    pb.children.insert(b->name, b);
                    break;
                case BandKind::GroupHeader:
                    pendingGroups.push_back(b);
                    break;
                case BandKind::Header:
                    pendingHeader = b;
                    break;
                case BandKind::MasterData:
                case BandKind::DetailData:
                case BandKind::SubdetailData:
                case BandKind::DataBand4:
                case BandKind::DataBand5:
                case BandKind::DataBand6: {
                    auto node = std::make_unique<DataNode>();
                    node->band = b;
                    node->groupHeaders = pendingGroups;
                    node->header = pendingHeader;
                    pendingGroups.clear();
                    pendingHeader = nullptr;
                    // A band prints under the nearest band of a higher level above it; without one it
                    // is a master of its own.
                    int level = b->dataLevel();
                    DataNode* parent = nullptr;
                    // Example: a level-3 band after a level-1 band with no level-2 band between
                    // them gets the level-1 node as its parent and stays at level 3. With no
                    // higher band at all, it is forced to level 1 as a root, so later detail bands
                    // find it.
                    for (int k = level - 1; k >= 1 && !parent; --k) parent = lastAtLevel[size_t(k)];
                    if (!parent) level = 1;
                    node->parent = parent;
                    if (parent)
                        parent->details.push_back(node.get());
                    else
                        pb.roots.push_back(node.get());
                    lastAtLevel[size_t(level)] = node.get();
                    // Clearing the deeper levels makes bands further down attach to this newest
                    // band, not to a detail of an earlier master.
                    for (size_t k = size_t(level) + 1; k < lastAtLevel.size(); ++k) lastAtLevel[k] = nullptr;
                    lastData = node.get();
                    pb.nodes.push_back(std::move(node));
                    break;
                }
                case BandKind::Footer: {
                    DataNode* n = lastData;
                    while (n && n->footer) n = n->parent;
                    if (n) n->footer = b;
                    break;
                }
                case BandKind::GroupFooter: {
                    DataNode* n = lastData;
                    while (n && n->groupFooters.size() >= n->groupHeaders.size()) n = n->parent;
                    if (n) n->groupFooters.push_back(b);
                    break;
                }
            }
        }
        return pb;
    }

    // ---- rendering a band ----
    static double measuredHeight(const TextItem& item, double width) {
        if (item.extraLineSpacing == 0 && item.paragraphGap == 0)
            return textHeight(item.text, item.font, width, textFlags(item.alignment, item.wordWrap));
        return laidOutTextHeight(item.text, item.font, width, item.wordWrap, item.extraLineSpacing, item.paragraphGap);
    }

    struct Rendered {
        double height = 0;
        std::vector<PreparedItem> items;  // relative to the band's top-left corner
    };

    // Builds the text part by part. A part with a compile error, or one whose evaluation fails, is
    // reported and left out, while the rest of the text stays. The part's own format comes first;
    // then the object's format, unless it is plain text with hideZeros off; otherwise the plain
    // text of the value.
    QString expand(const TextObject& t, const Band* band) {
        const CompiledText& c = texts[&t];
        QString out;
        for (const TextPart& p : c.parts) {
            if (!p.isExpression) {
                out += p.literal;
                continue;
            }
            if (!p.error.isEmpty()) {
                report(QStringLiteral("%1: %2").arg(t.name, p.error));
                continue;
            }
            try {
                const Value v = evaluate(*p.expression.root(), *this);
                if (p.hasFormat)
                    out += applyDisplayFormat(p.format, v, loc, t.hideZeros);
                else if (t.displayFormat.kind != DisplayFormat::Kind::Text || t.hideZeros)
                    out += applyDisplayFormat(t.displayFormat, v, loc, t.hideZeros);
                else
                    out += v.toText(loc);
            } catch (const ExpressionError& e) {
                report(QStringLiteral("%1%2: [%3]: %4")
                           .arg(band ? band->name + QLatin1Char('.') : QString(), t.name, p.literal, e.text()));
            }
        }
        return out;
    }

    // An empty highlight, or one that fails to evaluate, gives false, so the object keeps its
    // normal look.
    bool highlighted(const TextObject& t) {
        const Expression& e = highlights[&t];
        if (e.isEmpty()) return false;
        try {
            return evaluate(*e.root(), *this).toBool();
        } catch (const ExpressionError& err) {
            report(QStringLiteral("%1: highlight %2: %3").arg(t.name, t.highlight->condition, err.text()));
            return false;
        }
    }

    // A data-field value or an expression that throws is reported and gives an empty value.
    // Failing text parts are reported and left out, and the rest of the text is kept.
    QString barcodeValue(const BarcodeObject& b) {
        try {
            if (!b.dataSetName.isEmpty() && !b.dataField.isEmpty())
                return field(b.dataSetName, b.dataField).toText(loc);
            const CompiledBarcode& c = barcodes[&b];
            if (c.fromExpression)
                return c.expression.isEmpty() ? QString() : evaluate(*c.expression.root(), *this).toText(loc);
        } catch (const ExpressionError& e) {
            report(QStringLiteral("%1: %2").arg(b.name, e.text()));
            return QString();
        }
        if (b.textIsLiteral) return b.text;
        QString out;
        for (const TextPart& p : barcodes[&b].text.parts) {
            if (!p.isExpression) {
                out += p.literal;
                continue;
            }
            try {
                if (!p.error.isEmpty()) throw ExpressionError(ExpressionError::Kind::Syntax, p.error);
                out += evaluate(*p.expression.root(), *this).toText(loc);
            } catch (const ExpressionError& e) {
                report(QStringLiteral("%1: [%2]: %3").arg(b.name, p.literal, e.text()));
            }
        }
        return out;
    }

    // Builds the barcode item; when drawing fails the item keeps its box and frame but has no
    // value or symbol.
    BarcodeItem barcode(const BarcodeObject& b) {
        BarcodeItem item;
        item.rect = b.rect();
        item.barType = b.barType;
        item.rotation = b.rotation;
        item.color = b.color;
        item.fill = b.fill;
        item.frame = b.frame;
        item.objectName = b.name;
        BarcodeRequest request;
        request.barType = b.barType;
        request.value = barcodeValue(b).trimmed();
        request.showText = b.showText;
        request.calcCheckSum = b.calcCheckSum;
        request.errorLevel = b.errorLevel;
        request.quietZone = b.quietZone;
        // A turn of 90 or 270 swaps the box, so the symbol is drawn at the size before rotation;
        // for example, 40 wide and 10 high at 90 gives a box 10 wide and 40 high.
        request.box = b.rotation % 180 ? QSizeF(b.height, b.width) : QSizeF(b.width, b.height);
        // Rows repeat the same few codes; and a thousand-item list should not encode each twice.
        const QString key = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5\x1f%6\x1f%7\x1f%8")
                                .arg(request.barType, request.value)
                                .arg(request.showText)
                                .arg(request.calcCheckSum)
                                .arg(request.errorLevel)
                                .arg(request.quietZone)
                                .arg(request.box.width())
                                .arg(request.box.height());
        // The key holds every field of the request, so only identical requests share a drawing.
        // symbols is never cleared by pass(), so the second pass reuses the first pass's drawings,
        // failures included, and reports those failures again.
        auto it = symbols.constFind(key);
        if (it == symbols.constEnd()) it = symbols.insert(key, drawBarcode(request));
        if (it->error.isEmpty()) {
            item.value = request.value;
            item.symbol = *it;
        } else {
            // An empty box keeps the page's layout; the message says why it is empty.
            report(QStringLiteral("%1: %2").arg(b.name, it->error));
        }
        return item;
    }

    // A stored image comes first; otherwise the bytes of the data field are decoded. The cache key
    // holds data set, field and row, not the bytes, and pass() never clears it. Bytes that do not
    // decode give a null image, which is cached too.
    QImage picture(const PictureObject& p) {
        if (!p.stored.isNull()) return p.stored;
        if (p.dataSetName.isEmpty() || p.dataField.isEmpty()) return QImage();
        try {
            const Value v = field(p.dataSetName, p.dataField);
            if (v.isNull()) return QImage();
            const QByteArray bytes = v.data.toByteArray();
            const SourceState* st = state(p.dataSetName);
            const QString key = QStringLiteral("%1\x1f%2\x1f%3").arg(p.dataSetName, p.dataField).arg(st ? st->row : 0);
            auto it = pictures.constFind(key);
            if (it != pictures.constEnd()) return *it;
            QImage img = QImage::fromData(bytes);
            pictures.insert(key, img);
            return img;
        } catch (const ExpressionError& e) {
            report(QStringLiteral("%1: %2").arg(p.name, e.text()));
            return QImage();
        }
    }

    // Lays out a band's visible objects relative to the band. With stretch, a text of ActualHeight
    // may grow, and every object below a grown text and overlapping it across is moved down by the
    // largest such growth. The band then reaches the lowest item, and MaxHeight texts are extended
    // to that bottom.
    Rendered render(const Band* band, const std::vector<std::unique_ptr<Object>>& objects, double designedHeight,
                    bool stretch) {
        Rendered r;
        r.height = designedHeight;
        struct Grow {
            double top, bottom, left, right, delta;
        };
        std::vector<Grow> grows;
        std::vector<std::pair<size_t, const TextObject*>> maxHeight;
        // First the texts and their growth, then the shift of what stands below a grown text.
        std::vector<std::pair<const Object*, PreparedItem>> placed;
        for (const auto& o : objects) {
            if (!o->visible) continue;  // hidden objects take no ink
            switch (o->kind()) {
                case ObjectKind::Text: {
                    const auto& t = static_cast<const TextObject&>(*o);
                    TextItem item;
                    item.rect = t.rect();
                    item.text = expand(t, band);
                    // Too long a text throws Error, which ends the whole run.
                    if (item.text.size() > limits::kTextLength)
                        throw Error(QStringLiteral("%1: a text of %2 characters, more than the %3 one text may hold")
                                        .arg(t.name)
                                        .arg(item.text.size())
                                        .arg(limits::kTextLength));
                    item.font = t.font;
                    item.color = t.fontColor;
                    item.fill = t.fill;
                    if (t.highlight && highlighted(t)) {
                        item.font = t.highlight->font;
                        item.color = t.highlight->fontColor;
                        if (t.highlight->fill.isValid()) item.fill = t.highlight->fill;
                    }
                    // Style tags are read after expansion and highlighting, so tags in field
                    // values are parsed too.
                    if (t.allowHtmlTags) {
                        StyledText styled = parseStyleTags(item.text);
                        item.text = std::move(styled.text);
                        item.runs = std::move(styled.runs);
                    }
                    item.alignment = t.alignment;
                    item.wordWrap = t.wordWrap;
                    item.gapX = t.gapX;
                    item.gapY = t.gapY;
                    item.frame = t.frame;
                    item.objectName = t.name;
                    item.bandName = band ? band->name : QString();
                    item.rotation = t.rotation;
                    // Zero when the object uses the default line spacing, which lets
                    // measuredHeight take the plain path.
                    item.extraLineSpacing = t.lineSpacing - kDefaultLineSpacing;
                    item.paragraphGap = t.paragraphGap;
                    item.underlines = t.underlines;
                    item.clipped = t.clipped;
                    // A text turned a quarter runs across the box's height: it does not make the band taller.
                    if (stretch && t.stretchMode == StretchMode::ActualHeight && t.rotation % 180 == 0) {
                        // Example: a text 40 high with gapY 2 that needs 50 for its lines gives
                        // need 54, so it grows by 14 and the objects below it move down 14.
                        const double need = measuredHeight(item, t.width - 2 * t.gapX) + 2 * t.gapY;
                        if (need > t.height) {
                            grows.push_back({t.top, t.top + t.height, t.left, t.left + t.width, need - t.height});
                            item.rect.setHeight(need);
                        }
                    }
                    if (stretch && t.stretchMode == StretchMode::MaxHeight) maxHeight.push_back({placed.size(), &t});
                    placed.emplace_back(o.get(), std::move(item));
                    break;
                }
                case ObjectKind::Line: {
                    const auto& l = static_cast<const LineObject&>(*o);
                    LineItem item;
                    item.line = QLineF(l.left, l.top, l.left + l.width, l.top + l.height);
                    item.pen = l.frame;
                    item.objectName = l.name;
                    placed.emplace_back(o.get(), std::move(item));
                    break;
                }
                case ObjectKind::Shape: {
                    const auto& s = static_cast<const ShapeObject&>(*o);
                    ShapeItem item{s.rect(), s.shape, s.curve, s.frame, s.fill, s.name};
                    placed.emplace_back(o.get(), std::move(item));
                    break;
                }
                case ObjectKind::Picture: {
                    const auto& p = static_cast<const PictureObject&>(*o);
                    PictureItem item{p.rect(), picture(p), p.center, p.stretched, p.keepAspectRatio, p.name, p.frame};
                    placed.emplace_back(o.get(), std::move(item));
                    break;
                }
                case ObjectKind::Gradient: {
                    const auto& g = static_cast<const GradientObject&>(*o);
                    GradientItem item{g.rect(), g.startColor, g.endColor, g.horizontal, g.frame, g.name};
                    placed.emplace_back(o.get(), std::move(item));
                    break;
                }
                case ObjectKind::Barcode: {
                    const auto& b = static_cast<const BarcodeObject&>(*o);
                    placed.emplace_back(o.get(), barcode(b));
                    break;
                }
                default:
                    break;
            }
        }
        if (!grows.empty()) {
            for (auto& [obj, item] : placed) {
                double shift = 0;
                for (const Grow& g : grows)
                    if (obj->top >= g.bottom - 0.5 && obj->left < g.right &&
                        obj->left + std::max(obj->width, 1.0) > g.left)
                        shift = std::max(shift, g.delta);
                if (shift > 0) translateItem(item, 0, shift);
            }
            // The height is only worked out again when something grew; otherwise the designed
            // height stands, even if an object reaches lower.
            for (const auto& [obj, item] : placed) r.height = std::max(r.height, itemBottom(item));
        }
        for (const auto& [index, t] : maxHeight) {
            auto& item = std::get<TextItem>(placed[index].second);
            // MaxHeight texts only lengthen, down to the band's bottom. Their indices still hold
            // because placed is never reordered.
            item.rect.setHeight(std::max(item.rect.height(), r.height - item.rect.top()));
        }
        r.items.reserve(placed.size());
        for (auto& [obj, item] : placed) r.items.push_back(std::move(item));
        return r;
    }

    // ---- pages ----
    void addItems(std::vector<PreparedItem>& items, double dx, double dy) {
        PreparedPage& sheet = pages.back();
        for (auto& item : items) {
            budget.add(item);
            translateItem(item, dx, dy);
            sheet.items.push_back(std::move(item));
        }
    }

    // Space kept free at the sheet's bottom, from the designed heights of the visible page footers
    // of the sheet's page.
    double pageFooterHeight() const {
        double h = 0;
        for (const Band* b : sheetBands->pageFooters)
            if (b->visible) h += b->height;
        return h;
    }

    // Opens a sheet in this order: page objects, then titles when they come before the header,
    // then page headers (on the first sheet only those marked for it), then titles otherwise, then
    // the headers that reprint. Titles print only on the first sheet of a page. sheetPage and
    // sheetBands are recorded here, so the footers that close the sheet belong to the page that
    // opened it.
    void startSheet() {
        if (pages.size() >= size_t(limits::kPages))
            throw Error(QStringLiteral("more than %1 pages, the most one report may print").arg(limits::kPages));
        sheetPage = page;
        sheetBands = bands;
        PreparedPage p;
        p.sizeMm = QSizeF(page->paperWidth, page->paperHeight);
        pages.push_back(std::move(p));
        numbers.startSheet();
        ++sheetsOfPage;
        flow.startSheet(mmToPx(page->topMargin),
                        page->endlessHeight ? std::numeric_limits<double>::max()
                                            : mmToPx(page->paperHeight - page->bottomMargin) - pageFooterHeight());
        {
            // Page-level objects belong to no band: they are placed at the margins and never
            // stretch.
            Rendered r = render(nullptr, page->objects, 0, false);
            addItems(r.items, mmToPx(page->leftMargin), mmToPx(page->topMargin));
        }
        const bool first = sheetsOfPage == 1;
        if (first && page->titleBeforeHeader) printTitles();
        for (const Band* b : bands->pageHeaders)
            if (!first || b->printOnFirstPage) place(b, true);
        if (first && !page->titleBeforeHeader) printTitles();
        for (const Band* b : reprint) place(b, true);
    }

    void printTitles() {
        for (const Band* b : bands->titles) place(b, true);
    }

    // The lowest point that anything on the current sheet reaches.
    double sheetContentBottom() const {
        double lowest = flow.cursor();
        for (const PreparedItem& item : pages.back().items) lowest = std::max(lowest, itemBottom(item));
        return lowest;
    }

    // Closes the sheet with the page footers of the page that started it.
    void endSheet() {
        const Page* pg = sheetPage;
        std::vector<const Band*> footers;
        std::vector<Rendered> rendered;
        std::vector<double> heights;
        for (const Band* b : sheetBands->pageFooters) {
            if (!b->visible) continue;
            footers.push_back(b);
            rendered.push_back(render(b, b->objects, b->height, b->stretched));
            heights.push_back(rendered.back().height);
        }
        if (pg->endlessHeight) {
            // The sheet ends right under its content and its footers: the roll is cut there.
            double total = 0;
            for (double h : heights) total += h;
            // Example: content reaching 500 px, footers of 40 and 20 px, and a 10 mm bottom margin
            // give an end of 560 px plus 10 mm.
            const double end = sheetContentBottom() + total + mmToPx(pg->bottomMargin);
            pages.back().sizeMm.setHeight(pxToMm(end));
        }
        const std::vector<double> tops =
            PageFlow::footerTops(mmToPx(pages.back().sizeMm.height() - pg->bottomMargin), heights);
        for (size_t k = 0; k < footers.size(); ++k) {
            addItems(rendered[k].items, mmToPx(pg->leftMargin) + footers[k]->left, tops[k]);
            resetHeldBy(footers[k]);
        }
    }

    void newSheet() {
        endSheet();
        startSheet();
    }

    // Places a band at the cursor, on a new sheet when it asks for one or does not fit. `opening`: the
    // band is part of what a sheet opens with, and never breaks.
    void place(const Band* b, bool opening = false) {
        if (!b || !b->visible) return;
        Rendered r = render(b, b->objects, b->height, b->stretched);
        // Opening bands never start a sheet; startSheet itself places them, and a break there
        // would start sheets again from within startSheet.
        if (!opening && flow.needsNewSheet(r.height, b->startNewPage)) {
            newSheet();
            // Page numbers may have changed with the break: draw the band again on its own sheet.
            r = render(b, b->objects, b->height, b->stretched);
        }
        addItems(r.items, mmToPx(page->leftMargin) + b->left, flow.place(r.height, opening));
        resetHeldBy(b);
        if (!b->childName.isEmpty()) placeChild(b, opening);
    }

    // The child is looked up by name among the current page's bands. childDepth counts the nesting
    // of child bands, and chainStart keeps the outermost band for the message. The child keeps the
    // parent's opening flag.
    void placeChild(const Band* b, bool opening) {
        const Band* child = bands->children.value(b->childName);
        if (!child) return;
        if (child == b) {
            notes.notice(QStringLiteral("%1: Child names the band itself; it prints once").arg(b->name));
            return;
        }
        if (childDepth == 0) chainStart = b;
        if (childDepth >= limits::kChildChain) {
            notes.notice(QStringLiteral("%1: the chain of child bands is cut after %2 (child bands that name each "
                                        "other go round)")
                             .arg(chainStart->name)
                             .arg(limits::kChildChain));
            return;
        }
        ++childDepth;
        place(child, opening);
        --childDepth;
    }

    // A group that resets the page numbers starts them again on the sheet it opens; a group that starts
    // partway down a sheet shares that sheet with the group before, and the numbers go on.
    void placeGroupHeader(const Band* b) {
        // The restart is asked for before place, so a sheet break that the header itself causes is
        // the one that restarts; keepNumbering follows whether or not a break came.
        if (b->resetPageNumbers) numbers.restartAtNextSheet();
        place(b);
        numbers.keepNumbering();
    }

    // The value of a group's condition on the current row; nullopt when it cannot be read there. Such a
    // row stays in the group it is in: one unreadable row must not close the group and start its totals
    // again.
    std::optional<QVariant> conditionValue(const Band* groupHeader) {
        const Expression& e = conditions[groupHeader];
        if (e.isEmpty()) return QVariant();
        try {
            const Value v = evaluate(*e.root(), *this);
            return v.isNull() ? QVariant()
                              : QVariant(v.toText(loc) + QLatin1Char('\x1f') + QString::number(v.data.typeId()));
        } catch (const ExpressionError& err) {
            report(QStringLiteral("%1: condition %2: %3").arg(groupHeader->name, groupHeader->condition, err.text()));
            return std::nullopt;
        }
    }

    // An unreadable row reports no change, so it stays in the open group.
    bool conditionChanged(const Band* groupHeader, const QVariant& value) {
        const std::optional<QVariant> current = conditionValue(groupHeader);
        return current && *current != value;
    }

    // Compared case-insensitively; a band with no data set name never matches.
    static bool sameDataSet(const DataNode* a, const DataNode* b) {
        return a && b && !a->band->dataSetName.isEmpty() &&
               a->band->dataSetName.compare(b->band->dataSetName, Qt::CaseInsensitive) == 0;
    }

    bool hasSameDataSetDetail(const DataNode* node) const {
        for (const DataNode* detail : node->details)
            if (sameDataSet(node, detail)) return true;
        return false;
    }

    // The rows a data band prints: those of its data set (or of the run its master gives it) for which
    // its filter holds.
    std::vector<int> rowsOf(const DataNode* node, SourceState* st, const std::vector<int>* given) {
        const Band* band = node->band;
        std::vector<int> rows;
        if (given) {
            rows = *given;
        } else {
            const int count = st ? st->rows : band->hasRowCount ? band->rowCount : 1;
            rows.reserve(size_t(std::max(0, count)));
            for (int r = 0; r < count; ++r) rows.push_back(r);
        }
        auto f = filters.constFind(band);
        if (f == filters.constEnd() || f->isEmpty()) return rows;
        std::vector<int> kept;
        kept.reserve(rows.size());
        for (int r : rows) {
            if (st) st->row = r;
            lineNumber = int(kept.size()) + 1;
            try {
                if (evaluate(*f->root(), *this).toBool()) kept.push_back(r);
            } catch (const ExpressionError& err) {
                // A filter that cannot be read keeps the row: better a row too many than a lost one.
                report(QStringLiteral("%1: filter %2: %3").arg(band->name, band->filter, err.text()));
                kept.push_back(r);
            }
        }
        return kept;
    }

    // Prints one data band for each of its rows, with its header, groups, detail bands and footer.
    // An unknown data set is reported and the band and all its details are skipped. given is used
    // only when the band has a data set.
    void printNode(const DataNode* node, const std::vector<int>* given) {
        const Band* band = node->band;
        SourceState* st = nullptr;
        if (!band->dataSetName.isEmpty()) {
            st = state(band->dataSetName);
            if (!st) {
                report(QStringLiteral("%1: unknown data set %2").arg(band->name, band->dataSetName));
                return;
            }
        }
        // Line# is saved and restored, so a detail band's numbering leaves the master's untouched.
        const int savedLine = lineNumber;
        const std::vector<int> rows = rowsOf(node, st, st ? given : nullptr);
        const int end = int(rows.size());
        if (end == 0) {
            lineNumber = savedLine;
            return;
        }
        // index counts the filtered rows; Line# is index + 1.
        auto setRow = [&](int index) {
            if (st) st->row = rows[size_t(index)];
            lineNumber = index + 1;
        };
        setRow(0);
        if (node->header) {
            place(node->header);
            if (node->header->reprintOnNewPage) reprint.push_back(node->header);
        }
        const size_t groups = node->groupHeaders.size();
        std::vector<QVariant> values(groups);
        size_t open = 0;
        // With a detail on the same data set, the master prints once for each run of rows whose
        // group values agree, and the detail prints every row of the run.
        const bool runs = st && hasSameDataSetDetail(node);
        // Closes groups innermost first down to downTo. Example: with 2 groups both open,
        // closeGroups(0) places groupFooters[0] for the inner group, then groupFooters[1] for the
        // outer, and takes their headers off the reprint list.
        auto closeGroups = [&](size_t downTo) {
            while (open > downTo) {
                --open;
                const size_t footerIndex = groups - 1 - open;
                if (footerIndex < node->groupFooters.size()) place(node->groupFooters[footerIndex]);
                const Band* gh = node->groupHeaders[open];
                if (gh->reprintOnNewPage) {
                    auto it = std::find(reprint.begin(), reprint.end(), gh);
                    if (it != reprint.end()) reprint.erase(it);
                }
            }
        };
        int i = 0;
        while (i < end) {
            setRow(i);
            size_t changed = groups;
            // changed is the outermost group that is not open or whose value changed; every group
            // inside it changes with it. Example: with groups Country then City, a new city gives
            // changed 1 and only the City footer and header print; a new country gives 0 and both
            // print.
            for (size_t g = 0; g < groups; ++g) {
                if (g >= open || conditionChanged(node->groupHeaders[g], values[g])) {
                    changed = g;
                    break;
                }
            }
            if (changed < groups) {
                if (open > changed && i > 0) {
                    // Group footers read the last row of the group that ends.
                    setRow(i - 1);
                    closeGroups(changed);
                    setRow(i);
                } else {
                    closeGroups(changed);
                }
                for (size_t g = changed; g < groups; ++g) {
                    // A value that cannot be read is stored as null, and later rows compare
                    // against it.
                    values[g] = conditionValue(node->groupHeaders[g]).value_or(QVariant());
                    placeGroupHeader(node->groupHeaders[g]);
                    if (node->groupHeaders[g]->reprintOnNewPage) reprint.push_back(node->groupHeaders[g]);
                }
                open = groups;
            }
            // j ends the run; without runs, each row is a run of one.
            int j = i + 1;
            if (runs) {
                // The master heads a run of rows that ends where one of its groups changes; its detail
                // band on the same data set prints every row of the run.
                while (j < end) {
                    setRow(j);
                    bool same = true;
                    for (size_t g = 0; g < groups && same; ++g)
                        same = !conditionChanged(node->groupHeaders[g], values[g]);
                    if (!same) break;
                    ++j;
                }
                setRow(i);
            }
            accumulate(band);
            ++rowsPrinted;
            place(band);
            if (!node->details.empty()) {
                // A detail on the same data set gets this run; any other detail reads its own
                // whole data set. setRow(i) afterwards restores the master's row, since a detail
                // on the same data set moves the shared cursor.
                const std::vector<int> run(rows.begin() + i, rows.begin() + j);
                for (const DataNode* detail : node->details) {
                    printNode(detail, sameDataSet(node, detail) ? &run : nullptr);
                    setRow(i);
                }
            }
            if (runs) setRow(j - 1);
            i = j;
        }
        // Group footers and the footer read the last row.
        setRow(end - 1);
        closeGroups(0);
        if (node->footer) place(node->footer);
        if (node->header && node->header->reprintOnNewPage) {
            auto it = std::find(reprint.begin(), reprint.end(), node->header);
            if (it != reprint.end()) reprint.erase(it);
        }
        lineNumber = savedLine;
    }

    // `continues`: the page's bands go on the sheet the previous page left open; `leaveOpen`: the next
    // page goes on this page's last sheet.
    void printPage(const Page& p, bool continues, bool leaveOpen) {
        const PageBands& pb = *structures.value(&p);
        page = &p;
        bands = &pb;
        sheetsOfPage = 0;
        rowsPrinted = 0;
        reprint.clear();
        const size_t firstSheet = pages.size();
        if (continues) {
            // The sheet keeps its own footers and room; this page's title opens its part of it.
            sheetsOfPage = 1;
            flow.continueSheet();
            printTitles();
        } else {
            startSheet();
        }
        for (const DataNode* root : pb.roots) printNode(root, nullptr);
        for (const Band* s : pb.summaries) place(s);
        if (!leaveOpen) endSheet();
        bool anyDataBand = false;
        for (const auto& b : p.bands) anyDataBand = anyDataBand || b->isDataBand();
        // Only a page with its own sheets is dropped, along with their numbers; a page that shares
        // a sheet stays.
        if (!continues && !leaveOpen && !p.printIfEmpty && anyDataBand && rowsPrinted == 0) {
            // A page that says so is not printed when none of its data bands had a row.
            pages.erase(pages.begin() + qsizetype(firstSheet), pages.end());
            numbers.dropSheetsFrom(firstSheet);
        }
        bands = nullptr;
        page = nullptr;
    }

    // Per-pass state is reset, but compiled parts, the barcode and picture caches, notes and
    // totals carry over; run() resets notes itself.
    PreparedPages pass() {
        pages.clear();
        budget.clear();
        numbers.clear();
        states.clear();
        accumulators.clear();
        std::vector<const Page*> visible;
        for (const auto& p : tmpl.pages)
            if (p->visible) visible.push_back(p.get());
        for (size_t k = 0; k < visible.size(); ++k) {
            // A page only continues onto a sheet that exists; if every earlier page was dropped,
            // it starts its own.
            const bool continues = k > 0 && visible[k]->printOnPreviousPage && !pages.empty();
            const bool leaveOpen = k + 1 < visible.size() && visible[k + 1]->printOnPreviousPage;
            printPage(*visible[k], continues, leaveOpen);
        }
        // Moving pages out leaves the member to be cleared at the start of the next pass.
        return std::move(pages);
    }

    const ReportTemplate& tmpl;
    const QHash<QString, DataSource*>& sources;
    QLocale loc;
    QDate today;
    QTime now;

    QStringList used;
    QHash<const TextObject*, CompiledText> texts;
    QHash<const Band*, Expression> conditions;
    std::vector<Expression> variableExpressions;
    QHash<QString, int> variableIndex;
    QSet<int> evaluatingVariables;
    QHash<const TextObject*, Expression> highlights;
    QHash<const BarcodeObject*, CompiledBarcode> barcodes;
    QHash<const Band*, Expression> filters;
    // Built once in compileAll and only read afterwards.
    QHash<const Page*, std::shared_ptr<PageBands>> structures;
    std::vector<std::pair<const Node*, const Band*>> aggregateHolders;  // every aggregate and its band
    QHash<const Node*, AggregateTarget> aggregateTargets;
    QHash<const Band*, std::vector<const Node*>> aggregatesOfBand;  // by the data band they collect
    QHash<const Band*, std::vector<const Node*>> aggregatesHeldBy;  // by the band that resets them
    QHash<const Node*, Accumulator> accumulators;
    QHash<QString, Symbol> symbols;  // drawn barcodes by kind, value and size
    QHash<QString, QImage> pictures;
    QHash<QString, SourceState> states;

    Notes notes;
    // Restored into notes before the second pass, so data-driven messages are not doubled.
    Notes compileNotes;  // what the template itself gives rise to, whatever the data

    PreparedPages pages;
    const Page* page = nullptr;
    const PageBands* bands = nullptr;
    std::vector<const Band*> reprint;
    PageNumbers numbers;
    // Empty before the first pass; filled by run() when TotalPages is used.
    std::vector<int> totals;  // TotalPages# of each sheet, from the pass before
    int sheetsOfPage = 0;
    int lineNumber = 0;
    int rowsPrinted = 0;
    int childDepth = 0;
    const Band* chainStart = nullptr;  // the band whose child bands are printing
    bool usesTotalPages = false;
    PageFlow flow;
    Budget budget;
    const Page* sheetPage = nullptr;        // the page that started the current sheet
    const PageBands* sheetBands = nullptr;  // and its bands
};

// Compiling happens here, so compile errors are in messages() before run().
LayoutEngine::LayoutEngine(const ReportTemplate& tmpl, const QHash<QString, DataSource*>& sources,
                           const QLocale& locale)
    : d(std::make_unique<Impl>(tmpl, sources, locale)) {}

LayoutEngine::~LayoutEngine() = default;

// Only names that the template reads and that are keys in sources with the same case are listed;
// for example "orders" is left out when the source is "Orders", though state() would still find
// it.
QStringList LayoutEngine::usedDataSets() const {
    QStringList out;
    for (const QString& n : d->used)
        if (d->sources.contains(n)) out << n;
    return out;
}

// The second pass repeats the whole layout with each sheet's total taken from the first pass's
// page numbers.
PreparedPages LayoutEngine::run() {
    d->usesTotalPages = false;
    PreparedPages pages = d->pass();
    if (d->usesTotalPages) {
        // The total is known only at the end: prepare once more with it.
        d->totals = d->numbers.totals();
        d->notes = d->compileNotes;
        pages = d->pass();
    }
    return pages;
}

// Only the errors.
QStringList LayoutEngine::messages() const {
    return d->notes.errors;
}

// Every note, errors and notices alike.
QStringList LayoutEngine::diagnostics() const {
    return d->notes.all;
}

}  // namespace report
