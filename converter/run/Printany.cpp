#include "converter/run/Printany.h"

#include <cmath>
#include <optional>

#include "converter/customs/Customs.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Tables.h"
#include "converter/run/Descriptions.h"
#include "converter/run/EvalRules.h"
#include "converter/run/FieldValue.h"
#include "converter/run/InterpretError.h"
#include "converter/runtime/AreaContext.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

using xbase::Expression;
using xbase::Value;
using xbase::ValueType;

int areaOf(const std::string& alias) {
    return alias.empty() ? 0 : xbase::workAreas().areaOf(upperAscii(alias));
}

bool atEnd(int area) {
    SelectedArea selected(area);
    return sx_Eof();
}

// The selected area past its last record.
void toEnd() {
    sx_GoBottom();
    if (!sx_Eof())
        sx_Skip(1);
}

// A seek in the selected area that lands on the next key when the key is missing.
void softSeek(const Value& key) {
    if (sx_IndexOrd() == 0)
        return;
    xbase::Environment& env = xbase::environment();
    const bool soft = env.softSeek;
    env.softSeek = true;
    try {
        sx_Seek(seekText(key));
    } catch (...) {
        env.softSeek = soft;
        throw;
    }
    env.softSeek = soft;
}

// The routine the error report names while a description record runs, with the record's number.
class CallScope {
  public:
    CallScope(Library& lib, uint32_t recNo) : lib_(lib) {
        lib_.calls.push_back(CallLevel{"PRINTANY", static_cast<int>(recNo)});
    }
    ~CallScope() { lib_.calls.pop_back(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    Library& lib_;
};

// Runs f; a failure of a text answers its error.
template <class F>
std::optional<ErrorObject> attempt(F&& f) {
    try {
        f();
        return std::nullopt;
    } catch (const TextFailure& t) {
        return t.error;
    } catch (const xbase::ExprError& e) {
        return errorFromExpr(e);
    } catch (const xbase::EngineError& e) {
        return errorFromEngine(e, "PRINTANY");
    } catch (const xbase::FunctionError& e) {
        ErrorObject o;
        o.description = e.what();
        o.subSystem = "BASE";
        o.genCode = kGenArg;
        return o;
    }
}

// One description table with the areas it works on.
struct Table {
    int n = 0;
    std::string src, prn, dst, lnk;  // aliases
    Description description;
    std::optional<Expression> sourceKey;  // the order key of Src<n>, n >= 2
    std::optional<Expression> linkKey;    // the order key of Lnk<n>
    std::optional<Expression> linkSeek;   // Src<n>'s key over the link field's value fNom_p
    std::string linkField;
    bool linked() const { return linkKey.has_value() && areaOf(lnk) != 0; }
};

class Interpreter {
  public:
    Interpreter(Library& lib, const PrintAnyJob& job, Value& documentNumber)
        : lib_(lib), rt_(lib.runtime()), job_(job), documentNumber_(documentNumber) {}

    void run();
    bool produced() const { return produced_; }

  private:
    void declareVariables();
    void openUserVal();
    void prepareTables();
    void prepareLink(Table& t);
    void positionRelated();
    void positionRelated(Table& t);
    void seekThroughLink(Table& t);

    void document(Table& t);
    void runBefore(Table& t);
    void walk(Table& t);
    bool belongs(Table& t);
    void advance(Table& t);
    void sourceRecord(Table& t);
    bool runGate(Table& t);
    void runAfter(Table& t);
    void runLast(Table& t);
    void fillFields(Table& t);
    void copyRecord(Table& t, const DescriptionRecord& r);
    void applyRules(Table& t);
    void store(Table& t, const DescriptionRecord& r, Value value);

    // Texts, run with the source area selected.
    void enter(Table& t, const DescriptionRecord& r);
    const Value& block(Table& t, DescriptionRecord& r);
    bool condition(Table& t, const std::string& text, bool plain);
    void setArguments(Table& t);

    // Failures.
    void logInterpretation(Table& t, const ErrorObject& underlying, bool report = true);
    void logRule(Table& t, const EvalRule& rule, const ErrorObject& underlying);
    void endRun(Table& t, const ErrorObject& underlying);

    Value keyOf(Expression& key, int area);
    Value relatedKey() const;
    bool relatedMatch(const Value& key) const;

    Library& lib_;
    Runtime& rt_;
    const PrintAnyJob& job_;
    Value& documentNumber_;
    std::optional<BreakingHandler> breaking_;
    std::vector<Table> tables_;
    std::vector<EvalRule> rules_;
    std::optional<Expression> documentKeyText_;  // on Src1
    Value documentKey_;
    Value args_[5];
    bool produced_ = false;
};

void Interpreter::run() {
    RoutineScope routine(rt_.memvars());
    declareVariables();
    openUserVal();
    breaking_.emplace(lib_);
    const int src1 = areaOf("Src1");
    std::vector<std::pair<int, uint32_t>> counts;
    prepareTables();
    for (const Table& t : tables_) {
        if (const int dst = areaOf(t.dst)) {
            SelectedArea selected(dst);
            counts.emplace_back(dst, sx_RecCount());
        }
    }
    if (src1) {
        SelectedArea selected(src1);
        if (job_.recordNumber > 0)
            sx_Go(static_cast<uint32_t>(job_.recordNumber));
        else
            sx_GoTop();
        std::string keyText = job_.keyExpression;
        if (keyText.empty())
            keyText = sx_IndexKey();
        if (!keyText.empty()) {
            documentKeyText_.emplace(rt_.compile(keyText));
            documentKey_ = keyOf(*documentKeyText_, src1);
            softSeek(documentKey_);
        }
    }
    while (src1 && areaOf("Src1") == src1 && !atEnd(src1)) {
        uint32_t before = 0;
        {
            SelectedArea selected(src1);
            before = sx_RecNo();
            if (documentKeyText_)
                documentKey_ = keyOf(*documentKeyText_, src1);
        }
        if (documentKeyText_)
            positionRelated();
        for (Table& t : tables_) {
            if (areaOf(t.prn))
                document(t);
        }
        if (job_.recordNumber > 0)
            break;
        // A pass that left Src1 where it was (no description walks it) would never end.
        SelectedArea selected(src1);
        if (!sx_Eof() && sx_RecNo() == before)
            sx_Skip(1);
    }
    for (const auto& [dst, count] : counts) {
        if (xbase::workAreas().find(dst)) {
            SelectedArea selected(dst);
            produced_ = produced_ || sx_RecCount() > count;
        }
    }
}

void Interpreter::declareVariables() {
    Memvars& vars = rt_.memvars();
    for (const char* name : {"CCURRSRC", "CCURRPRN", "CCURRDST", "CCURRLNK", "ILNK", "LAUTOADDREC"})
        vars.declarePrivate(name);
    Value records = newList();
    records.array->items.resize(static_cast<size_t>(std::max(job_.descriptionCount, 0)));
    vars.declarePrivate("ANRECORDS") = records;
    const Value* extra = vars.find("AEXTRAPARS");
    vars.declarePrivate("AEP") = extra ? *extra : newList();
    if (const Value* evals = vars.find("AEVALS"))
        rules_ = readEvalRules(*evals);
}

void Interpreter::openUserVal() {
    const std::string file = job_.userFolder + "USERVAL.DBF";
    if (!fileExists(win::resolvePath(file)))
        return;
    if (!netUse(lib_, file, "RS", -1, "USERVAL"))
        return;
    Value& equ = rt_.memvars().assign("EQU");
    equ.setNumeric(0);
    const int order = sx_TagArea("KOD");
    if (order == 0)
        return;
    sx_SetOrder(order);
    if (sx_Seek("954") && sx_FieldNum("KOM_RAT"))
        equ.setNumeric(sx_GetDouble("KOM_RAT"));
}

void Interpreter::prepareTables() {
    for (int n = 1; n <= job_.descriptionCount; ++n) {
        Table t;
        t.n = n;
        t.src = "Src" + std::to_string(n);
        t.prn = "Prn" + std::to_string(n);
        t.dst = "Dst" + std::to_string(n);
        t.lnk = "Lnk" + std::to_string(n);
        if (const int prn = areaOf(t.prn))
            t.description = readDescription(prn);
        tables_.push_back(std::move(t));
    }
    // Source tables beyond the description tables are positioned too: descriptions read them by alias.
    for (int n = job_.descriptionCount + 1; n <= job_.sourceCount; ++n) {
        Table t;
        t.n = n;
        t.src = "Src" + std::to_string(n);
        t.lnk = "Lnk" + std::to_string(n);
        tables_.push_back(std::move(t));
    }
    for (Table& t : tables_) {
        if (t.n < 2)
            continue;
        const int src = areaOf(t.src);
        if (!src)
            continue;
        SelectedArea selected(src);
        const std::string key = sx_IndexKey();
        if (!key.empty())
            t.sourceKey.emplace(rt_.compile(key));
        prepareLink(t);
    }
}

// Lnk<n> links Src<n>: its order key tells whether a link record still belongs to the document, and
// Src<n> is sought on its own key made from the link field's value (the parameter fNom_p standing
// where Src<n>'s key names that field).
void Interpreter::prepareLink(Table& t) {
    const int lnk = areaOf(t.lnk);
    const size_t i = static_cast<size_t>(t.n - 1);
    if (!lnk || i >= job_.links.size() || trimmed(job_.links[i].linkField).empty())
        return;
    t.linkField = upperAscii(trimmed(job_.links[i].linkField));
    std::string seek;
    {
        SelectedArea selected(areaOf(t.src));
        seek = sx_IndexKey();
    }
    // The key with each whole word that names the link field replaced by the parameter.
    const std::string upper = upperAscii(seek);
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string over;
    bool named = false;
    for (size_t p = 0; p < upper.size();) {
        if (!word(upper[p])) {
            over += upper[p++];
            continue;
        }
        size_t end = p;
        while (end < upper.size() && word(upper[end]))
            ++end;
        const std::string name = upper.substr(p, end - p);
        named = named || name == t.linkField;
        over += name == t.linkField ? std::string("FNOM_P") : seek.substr(p, end - p);
        p = end;
    }
    xbase::MacroDialect dialect;
    dialect.host = &rt_;
    dialect.params = {"FNOM_P"};
    {
        SelectedArea selected(areaOf(t.src));
        t.linkSeek.emplace(Expression::compile(named ? over : "FNOM_P", currentAreaContext(),
                                               rt_.functions(), dialect));
    }
    SelectedArea selected(lnk);
    const std::string key = sx_IndexKey();
    if (!key.empty())
        t.linkKey.emplace(rt_.compile(key));
}

Value Interpreter::keyOf(Expression& key, int area) {
    SelectedArea selected(area);
    return rt_.run(key);
}

// The related tables are sought on the document key: a text as it is (their keys compared on as many
// characters), a number k as k x 100 (their keys hold the document's number times a hundred and more).
Value Interpreter::relatedKey() const {
    if (documentKey_.type == ValueType::Numeric)
        return Value::numeric(documentKey_.number * 100);
    return documentKey_;
}

bool Interpreter::relatedMatch(const Value& key) const {
    if (documentKey_.type == ValueType::Character)
        return key.type == ValueType::Character && key.text.size() >= documentKey_.text.size() &&
               key.text.compare(0, documentKey_.text.size(), documentKey_.text) == 0;
    if (documentKey_.type == ValueType::Numeric)
        return key.type == ValueType::Numeric &&
               xbase::compareNumbers(std::trunc(key.number / 100), documentKey_.number) == 0;
    return key.type == documentKey_.type && xbase::compareValues(key, documentKey_, true) == 0;
}

void Interpreter::positionRelated() {
    for (Table& t : tables_) {
        if (t.n >= 2)
            positionRelated(t);
    }
}

void Interpreter::positionRelated(Table& t) {
    const int src = areaOf(t.src);
    if (t.linked()) {
        const int lnk = areaOf(t.lnk);
        bool found = false;
        {
            SelectedArea selected(lnk);
            softSeek(relatedKey());
            found = !sx_Eof() && relatedMatch(rt_.run(*t.linkKey));
        }
        if (found) {
            seekThroughLink(t);
        } else if (src) {
            SelectedArea selected(src);
            toEnd();
        }
    } else if (src) {
        SelectedArea selected(src);
        softSeek(relatedKey());
    }
}

void Interpreter::seekThroughLink(Table& t) {
    const int src = areaOf(t.src);
    if (!src)
        return;
    Value link;
    {
        SelectedArea selected(areaOf(t.lnk));
        AreaContext& ctx = areaContext(xbase::workAreas().current());
        const auto field = ctx.findField(t.linkField);
        if (!field)
            throw xbase::EngineError(xbase::kErrNoField, "Нет поля связи " + t.linkField);
        xbase::decodeField(ctx, *field, link);
    }
    SelectedArea selected(src);
    const Value key = rt_.run(*t.linkSeek, &link, 1);
    softSeek(key);
}

// One document pass of one description table.
void Interpreter::document(Table& t) {
    Memvars& vars = rt_.memvars();
    vars.assign("CCURRSRC").setCharacter(t.src);
    vars.assign("CCURRPRN").setCharacter(t.prn);
    vars.assign("CCURRDST").setCharacter(t.dst);
    vars.assign("CCURRLNK").setCharacter(t.lnk);
    vars.assign("ILNK").setNumeric(t.n);
    vars.assign("LAUTOADDREC").setLogical(true);
    runBefore(t);
    walk(t);
    runLast(t);
}

void Interpreter::setArguments(Table& t) {
    args_[0].setCharacter(t.src);
    args_[1].setCharacter(t.prn);
    args_[2].setCharacter(t.dst);
    const Value* aep = rt_.memvars().find("AEP");
    args_[3] = aep ? *aep : Value();
    args_[4].setCharacter(t.lnk);
}

// The description area on the record, the source area selected for its texts.
void Interpreter::enter(Table& t, const DescriptionRecord& r) {
    if (const int prn = areaOf(t.prn)) {
        SelectedArea selected(prn);
        sx_Go(r.recNo);
    }
    if (const int src = areaOf(t.src))
        xbase::workAreas().select(src);
    setArguments(t);
}

const Value& Interpreter::block(Table& t, DescriptionRecord& r) {
    if (!r.block)
        r.block.emplace(rt_.compile(r.prnt));
    setArguments(t);
    return rt_.run(*r.block, args_, 5);
}

// A WHEN text, compiled afresh each time it runs; `plain` without the five parameters.
bool Interpreter::condition(Table& t, const std::string& text, bool plain) {
    if (text.empty())
        return true;
    Value result;
    if (plain) {
        xbase::MacroDialect dialect;
        dialect.host = &rt_;
        Expression e = Expression::compile(text, currentAreaContext(), rt_.functions(), dialect);
        result = e.evaluate(currentAreaContext());
    } else {
        Expression e = rt_.compile(text);
        setArguments(t);
        result = rt_.run(e, args_, 5);
    }
    return result.type == ValueType::Logical && result.logical;
}

void Interpreter::logInterpretation(Table& t, const ErrorObject& underlying, bool report) {
    const ErrorObject e = makeError(lib_, t.src, t.prn, &underlying);
    if (report)
        reportGoingOn(lib_, *breaking_, underlying);
    lib_.outErr(e);
}

void Interpreter::logRule(Table& t, const EvalRule& rule, const ErrorObject& underlying) {
    lib_.outErr(underlying);
    reportGoingOn(lib_, *breaking_, underlying);
    ErrorObject e;
    e.subSystem = "BASE";
    e.description = oemText("Ошибка интерпретации правила ") + rule.key + "\r\n" + rule.text;
    const std::string source = aliasFile(lib_, t.src);
    if (!source.empty())
        e.operation = oemText("Исходный файл:" + source);
    lib_.outErr(e);
}

void Interpreter::endRun(Table& t, const ErrorObject& underlying) {
    const ErrorObject e = makeError(lib_, t.src, t.prn, &underlying);
    breaking_->replaced()(e);
}

void Interpreter::runBefore(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        if (r.phase != Phase::Before)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        const auto failed = attempt([&] {
            enter(t, r);
            if (condition(t, r.when, true) && !r.prnt.empty())
                block(t, r);
        });
        if (failed)
            endRun(t, *failed);
    }
}

void Interpreter::walk(Table& t) {
    const int src = areaOf(t.src);
    if (!src)
        return;
    for (bool first = true; !atEnd(src); first = false) {
        if (!first && !(documentKeyText_ && (t.linked() || belongs(t))))
            break;
        sourceRecord(t);
        if (!xbase::workAreas().find(src))
            break;
        advance(t);
    }
}

bool Interpreter::belongs(Table& t) {
    if (t.n == 1) {
        const Value key = keyOf(*documentKeyText_, areaOf(t.src));
        return key.type == documentKey_.type && xbase::compareValues(key, documentKey_, true) == 0;
    }
    return t.sourceKey && relatedMatch(keyOf(*t.sourceKey, areaOf(t.src)));
}

void Interpreter::advance(Table& t) {
    if (t.n < 2 || !t.linked()) {
        SelectedArea selected(areaOf(t.src));
        sx_Skip(1);
        return;
    }
    bool still = false;
    {
        SelectedArea selected(areaOf(t.lnk));
        sx_Skip(1);
        still = !sx_Eof() && relatedMatch(rt_.run(*t.linkKey));
    }
    if (still) {
        seekThroughLink(t);
    } else {
        SelectedArea selected(areaOf(t.src));
        toEnd();
    }
}

void Interpreter::sourceRecord(Table& t) {
    const bool passed = runGate(t);
    const int dst = areaOf(t.dst);
    if (passed && dst) {
        const Value* autoAdd = rt_.memvars().find("LAUTOADDREC");
        if (autoAdd && autoAdd->type == ValueType::Logical && autoAdd->logical) {
            bool added = false;
            try {
                added = cnvAddRec(lib_, dst);
            } catch (const TextFailure& f) {
                // A result record that cannot be added ends the run: nothing is written half.
                breaking_->replaced()(f.error);
            }
            if (added)
                applyRules(t);
        }
        fillFields(t);
    }
    runAfter(t);
}

bool Interpreter::runGate(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        if (r.phase != Phase::Gate)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        bool open = false;
        if (const auto failed = attempt([&] {
                enter(t, r);
                open = condition(t, r.when, false);
            })) {
            logInterpretation(t, *failed);
            open = false;
        }
        if (!open)
            return false;
        if (r.prnt.empty())
            continue;
        if (const auto failed = attempt([&] { block(t, r); }))
            reportGoingOn(lib_, *breaking_, *failed);
    }
    return true;
}

void Interpreter::runAfter(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        if (r.phase != Phase::After)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        bool open = false;
        if (const auto failed = attempt([&] {
                enter(t, r);
                open = condition(t, r.when, false);
            }))
            logInterpretation(t, *failed);
        if (!open || r.prnt.empty())
            continue;
        if (const auto failed = attempt([&] { block(t, r); }))
            reportGoingOn(lib_, *breaking_, *failed);
    }
}

void Interpreter::runLast(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        if (r.phase != Phase::Last)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        if (const auto failed = attempt([&] {
                enter(t, r);
                if (condition(t, r.when, true) && !r.prnt.empty())
                    block(t, r);
            }))
            logInterpretation(t, *failed);
    }
}

void Interpreter::fillFields(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        if (r.phase != Phase::Field)
            continue;
        if (t.description.copyTable) {
            copyRecord(t, r);
            return;
        }
        if (r.prnt.empty())
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        bool open = false;
        if (const auto failed = attempt([&] {
                enter(t, r);
                open = condition(t, r.when, false);
            }))
            logInterpretation(t, *failed);
        if (!open)
            continue;
        Value value;
        if (const auto failed = attempt([&] { value = block(t, r); })) {
            logInterpretation(t, *failed);
            continue;
        }
        if (value.type == ValueType::Character)
            value.text = workText(value.text, job_.work);
        if (r.fieldName.empty() || value.type == ValueType::Nil)
            continue;
        if (const auto failed = attempt([&] { store(t, r, value); }))
            logInterpretation(t, *failed, false);
    }
}

void Interpreter::store(Table& t, const DescriptionRecord& r, Value value) {
    const int dst = areaOf(t.dst);
    if (!dst)
        return;
    SelectedArea selected(dst);
    const int number = sx_FieldNum(r.fieldName);
    if (!number)
        throw xbase::EngineError(xbase::kErrNoField, "Нет поля " + r.fieldName + " в результирующем файле");
    const std::string type = sx_FieldType(r.fieldName);
    value = fieldFit(value, type.empty() ? 'C' : type[0], areaContext(xbase::workAreas().current()).settings());
    putFieldValue(number - 1, value);
    if (r.docNum)
        documentNumber_ = value;
}

// The copy table's record names the source table by the digits before its dot ("2.*"); that table's
// current record goes into the result record field by field, by position.
void Interpreter::copyRecord(Table& t, const DescriptionRecord& r) {
    CallScope call(lib_, r.recNo);
    SelectedArea keep(xbase::workAreas().selected());
    const auto failed = attempt([&] {
        enter(t, r);
        const std::string digits = r.fieldName.substr(0, r.fieldName.find('.'));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            throw xbase::EngineError(xbase::kErrNoField, "Синтаксическая ошибка записи имени поля");
        const int from = areaOf("Src" + digits);
        const int dst = areaOf(t.dst);
        if (!from)
            throw xbase::EngineError(xbase::kErrNoTable, "Нет исходного файла Src" + digits);
        if (!dst)
            return;
        AreaContext& source = areaContext(*xbase::workAreas().find(from));
        const int count = std::min(source.area().table().fieldCount(),
                                   areaContext(*xbase::workAreas().find(dst)).area().table().fieldCount());
        Value value;
        for (int i = 0; i < count; ++i) {
            const auto field = source.findField(source.area().table().field(i).name);
            if (!field)
                continue;
            xbase::decodeField(source, *field, value);
            SelectedArea selected(dst);
            putFieldValue(i, value);
        }
    });
    if (failed)
        logInterpretation(t, *failed, false);
}

void Interpreter::applyRules(Table& t) {
    const int dst = areaOf(t.dst);
    for (const EvalRule& rule : rules_) {
        bool exists = false;
        if (!rule.field.empty()) {
            SelectedArea selected(dst);
            exists = sx_FieldNum(rule.field) != 0;
        }
        const RuleUse use = ruleUse(rule, t.dst, exists);
        if (use == RuleUse::None)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        const auto failed = attempt([&] {
            if (const int src = areaOf(t.src))
                xbase::workAreas().select(src);
            Expression e = rt_.compile(rule.expression);
            setArguments(t);
            Value value = rt_.run(e, args_, 5);
            if (use != RuleUse::Store)
                return;
            SelectedArea selected(dst);
            const std::string type = sx_FieldType(rule.field);
            value = fieldFit(value, type.empty() ? 'C' : type[0],
                             areaContext(xbase::workAreas().current()).settings());
            putFieldValue(sx_FieldNum(rule.field) - 1, value);
        });
        if (failed)
            logRule(t, rule, *failed);
    }
}

}  // namespace

bool printAny(Library& lib, const PrintAnyJob& job, xbase::Value& documentNumber) {
    SelectedArea keep(xbase::workAreas().selected());
    std::optional<ErrorObject> failed;
    {
        Interpreter interpreter(lib, job, documentNumber);
        failed = attempt([&] { interpreter.run(); });
        if (!failed)
            return interpreter.produced();
    }
    // Outside a description record's texts (the document key, the links): with the interpreter's own
    // handler gone, the run's decides.
    lib.runtime().handleError(*failed);
    return false;
}

}  // namespace converter
