/*
 * Runs the description tables of a document over its source tables and fills the results. Each
 * pass takes one document of Src1, sets the related tables on it and lets every open description
 * work in turn: its first records, then the walk over its source table with gate, new result
 * record, rules, fields and closing records, then its last records. Failing texts are thrown as
 * TextFailure, turned into plain error values by attempt(), and logged or passed on by the phase
 * they belong to. Texts expect the source area selected, so each phase selects it and restores the
 * former area afterwards.
 */
#include "converter/run/Printany.h"

#include <optional>

#include "converter/customs/Customs.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Tables.h"
#include "converter/run/Descriptions.h"
#include "converter/run/DocumentWalk.h"
#include "converter/run/EvalRules.h"
#include "converter/run/FieldValue.h"
#include "converter/run/InterpretError.h"
#include "converter/runtime/AreaContext.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/win/PathResolver.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/FieldDecode.h"

namespace converter {
namespace {

using xbase::Expression;
using xbase::Value;
using xbase::ValueType;

// The routine the error report names while a description record runs, with the record's number.
class CallScope {
  public:
    // The level comes off in the destructor, so a text that breaks out by exception leaves no
    // stale entry behind.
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
    // Exceptions of other types than those below pass through to the caller unchanged.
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
    // Counted from 1; the number is part of all four aliases.
    int n = 0;
    std::string src, prn, dst, lnk;  // aliases
    Description description;
};

// Serves one printAny call. It holds references to the job, its links and the caller's document
// number, which therefore have to outlive it. Its destruction gives the runtime back the handler
// that was replaced.
class Interpreter {
  public:
    Interpreter(Library& lib, const PrintAnyJob& job, Value& documentNumber)
        : lib_(lib), rt_(lib.runtime()), job_(job), documentNumber_(documentNumber), walk_(rt_, job.links) {}

    void run();
    bool produced() const { return produced_; }

  private:
    void declareVariables();
    void openUserVal();
    void prepareTables();

    void document(Table& t);
    void runBefore(Table& t);
    void walk(Table& t);
    void sourceRecord(Table& t);
    bool holds(Table& t, DescriptionRecord& r);
    bool action(Table& t, DescriptionRecord& r);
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

    Library& lib_;
    Runtime& rt_;
    const PrintAnyJob& job_;
    Value& documentNumber_;
    // Empty until run() has opened USERVAL; errors before that go to the run's own handler.
    std::optional<BreakingHandler> breaking_;
    std::vector<Table> tables_;
    std::vector<EvalRule> rules_;
    DocumentWalk walk_;
    // The five parameters of a text, in the order setArguments gives them.
    Value args_[5];
    // Set only at the end of run(), so it says nothing while documents are still being worked on.
    bool produced_ = false;
};

void Interpreter::run() {
    RoutineScope routine(rt_.memvars());
    declareVariables();
    openUserVal();
    breaking_.emplace(lib_);
    const int src1 = aliasArea("Src1");
    std::vector<std::pair<int, uint32_t>> counts;
    prepareTables();
    // The sizes before the first pass; a result that is longer at the end shows that the run
    // produced something, even if it held records already.
    for (const Table& t : tables_) {
        if (const int dst = aliasArea(t.dst)) {
            SelectedArea selected(dst);
            counts.emplace_back(dst, sx_RecCount());
        }
    }
    walk_.start(job_.recordNumber, job_.keyExpression, std::max(job_.sourceCount, job_.descriptionCount));
    // Texts can close or reopen tables, so each pass checks that the alias still stands for the
    // same area. Without Src1 no pass is made.
    while (src1 && aliasArea("Src1") == src1 && !areaAtEnd(src1)) {
        uint32_t before = 0;
        {
            SelectedArea selected(src1);
            before = sx_RecNo();
        }
        walk_.positionRelated();
        for (Table& t : tables_) {
            // A description whose area is not open is skipped, its number staying reserved.
            if (aliasArea(t.prn))
                document(t);
        }
        // A record number above 0 asks for that one document; with 0 the loop goes on over the
        // rest of Src1.
        if (job_.recordNumber > 0)
            break;
        // A pass that left Src1 where it was (no description walks it) would never end.
        SelectedArea selected(src1);
        if (!sx_Eof() && sx_RecNo() == before)
            sx_Skip(1);
    }
    for (const auto& [dst, count] : counts) {
        // A result closed by a text can no longer be counted and is left out.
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
    // One slot for each description. A negative count is held at 0, as the cast to size_t would
    // make it huge.
    records.array->items.resize(static_cast<size_t>(std::max(job_.descriptionCount, 0)));
    vars.declarePrivate("ANRECORDS") = records;
    // The extra parameters of the surrounding run are used when there are any, otherwise an empty
    // list, so the fourth parameter of the texts has a list to work on.
    const Value* extra = vars.find("AEXTRAPARS");
    vars.declarePrivate("AEP") = extra ? *extra : newList();
    if (const Value* evals = vars.find("AEVALS")) {
        std::vector<std::string> malformed;
        rules_ = readEvalRules(*evals, &malformed);
        // A malformed rule is only reported; the well-formed ones still apply.
        for (const std::string& rule : malformed) {
            ErrorObject e;
            e.description =
                oemText("Неверное правило задания (нужны таблицы, поле и выражение через запятую):");
            e.operation = rule;
            lib_.outErr(e);
        }
    }
}

void Interpreter::openUserVal() {
    const std::string file = job_.userFolder + "USERVAL.DBF";
    if (!fileExists(win::resolvePath(file)))
        return;
    if (!netUse(lib_, file, "RS", -1, "USERVAL"))
        return;
    // Set to 0 first, so that a missing tag, record or field leaves a number for the texts that
    // use EQU.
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
        // A table without a description area is still added, with no records to run.
        if (const int prn = aliasArea(t.prn))
            t.description = readDescription(prn);
        tables_.push_back(std::move(t));
    }
}

// One document pass of one description table.
void Interpreter::document(Table& t) {
    // The texts learn through these variables which tables they work on. LAUTOADDREC goes back to
    // true at each call, so a text that switches it off does so for this table's current pass
    // only.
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

// Fills the parameters: source, description and result alias, the extra parameters, link alias.
// This is done before each run, since AEP may hold another list by then.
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
    // The description area has to stand on the record because makeError reads the record number
    // and field name from there.
    if (const int prn = aliasArea(t.prn)) {
        SelectedArea selected(prn);
        sx_Go(r.recNo);
    }
    // This selection is left in force for the text that follows, so callers hold a SelectedArea of
    // their own to undo it.
    if (const int src = aliasArea(t.src))
        xbase::workAreas().select(src);
    setArguments(t);
}

// Compiled at first use and kept in the record, so later source records and documents only run it.
// The source area has to be selected beforehand, which enter() does.
const Value& Interpreter::block(Table& t, DescriptionRecord& r) {
    if (!r.block)
        r.block.emplace(rt_.compile(r.prnt));
    setArguments(t);
    return rt_.run(*r.block, args_, 5);
}

// A WHEN text, compiled afresh each time it runs; `plain` without the five parameters.
bool Interpreter::condition(Table& t, const std::string& text, bool plain) {
    // No text means no condition, and the record applies.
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
    // Only a logical true opens the record; a number such as 1 or any other type counts as false.
    return result.type == ValueType::Logical && result.logical;
}

void Interpreter::logInterpretation(Table& t, const ErrorObject& underlying, bool report) {
    // This comes first because it writes the underlying error before anything else; the handler's
    // report follows, and the error that names the record closes the group.
    const ErrorObject e = makeError(lib_, t.src, t.prn, &underlying);
    if (report)
        reportGoingOn(lib_, *breaking_, underlying);
    lib_.outErr(e);
}

void Interpreter::logRule(Table& t, const EvalRule& rule, const ErrorObject& underlying) {
    lib_.outErr(underlying);
    reportGoingOn(lib_, *breaking_, underlying);
    // A rule belongs to no description record, so its key and text stand where makeError would
    // name the record and field.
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
    // The handler is called as it is, without the mode that goes on. Should it return, so does
    // this method, and the caller continues.
    breaking_->replaced()(e);
}

// Runs once per document, before the source is walked. Its conditions get no parameters, and a
// failure goes to endRun instead of being only logged.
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
    // Without a source area there is nothing to walk, but the records before and after the walk
    // still run.
    const int src = aliasArea(t.src);
    if (!src)
        return;
    for (bool first = true; !areaAtEnd(src); first = false) {
        // The first record was placed by positionRelated() and is taken unasked; each later one
        // has to belong to the document still.
        if (!first && !walk_.goesOn(t.n))
            break;
        sourceRecord(t);
        // A text may have closed the source, and advance() must not be called on it then.
        if (!xbase::workAreas().find(src))
            break;
        walk_.advance(t.n);
    }
}

// The closing records run even when the gate stays shut or there is no result table; only the new
// record, the rules and the fields depend on them.
void Interpreter::sourceRecord(Table& t) {
    const bool passed = runGate(t);
    const int dst = aliasArea(t.dst);
    if (passed && dst) {
        const Value* autoAdd = rt_.memvars().find("LAUTOADDREC");
        // With LAUTOADDREC off no record is added, and the fields go into the result's current
        // record, for instance one a text has added itself.
        if (autoAdd && autoAdd->type == ValueType::Logical && autoAdd->logical) {
            bool added = false;
            try {
                added = cnvAddRec(lib_, dst);
            } catch (const TextFailure& f) {
                // A result record that cannot be added ends the run: nothing is written half.
                breaking_->replaced()(f.error);
            }
            // Rules apply to new records only, and before the fields, so a description field can
            // still overwrite what a rule has stored.
            if (added)
                applyRules(t);
        }
        fillFields(t);
    }
    runAfter(t);
}

// The record's WHEN with the source area selected; a failure is logged and counts as false.
bool Interpreter::holds(Table& t, DescriptionRecord& r) {
    bool open = false;
    if (const auto failed = attempt([&] {
            enter(t, r);
            open = condition(t, r.when, false);
        })) {
        logInterpretation(t, *failed);
        return false;
    }
    return open;
}

// A record of phase 0 or 8000000000: its condition (a failure logged, counting as false), then its
// action, whose failure gets the handler's report and lets the run go on. Answers the condition.
bool Interpreter::action(Table& t, DescriptionRecord& r) {
    SelectedArea keep(xbase::workAreas().selected());
    CallScope call(lib_, r.recNo);
    const bool open = holds(t, r);
    if (open && !r.prnt.empty()) {
        // A failed action does not change the answer: a gate whose condition held stays open.
        if (const auto failed = attempt([&] { block(t, r); }))
            reportGoingOn(lib_, *breaking_, *failed);
    }
    return open;
}

bool Interpreter::runGate(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        // The first gate that does not hold ends the test, and the gate records after it run
        // neither condition nor action.
        if (r.phase == Phase::Gate && !action(t, r))
            return false;
    }
    return true;
}

void Interpreter::runAfter(Table& t) {
    for (DescriptionRecord& r : t.description.records) {
        // The answer is ignored here, so a condition that fails skips its own record only.
        if (r.phase == Phase::After)
            action(t, r);
    }
}

void Interpreter::runLast(Table& t) {
    // Runs once after the walk, again with conditions that get no parameters. Unlike in runBefore,
    // a failure is logged and the next record follows.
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
        // In a copy table the first field record stands for the whole result, and further field
        // records are not looked at.
        if (t.description.copyTable) {
            copyRecord(t, r);
            return;
        }
        // Without a text to run, the condition is not evaluated either.
        if (r.prnt.empty())
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        CallScope call(lib_, r.recNo);
        if (!holds(t, r))
            continue;
        Value value;
        // Nothing is stored on failure: the field keeps what the new record or a rule gave it, and
        // the next field follows.
        if (const auto failed = attempt([&] { value = block(t, r); })) {
            logInterpretation(t, *failed);
            continue;
        }
        if (value.type == ValueType::Character)
            value.text = workText(value.text, job_.work);
        // Such a record is run for its effects alone: it has no field to fill or gave Nil.
        if (r.fieldName.empty() || value.type == ValueType::Nil)
            continue;
        // A failure to store is logged without the handler's report, and the remaining fields are
        // still filled.
        if (const auto failed = attempt([&] { store(t, r, value); }))
            logInterpretation(t, *failed, false);
    }
}

void Interpreter::store(Table& t, const DescriptionRecord& r, Value value) {
    const int dst = aliasArea(t.dst);
    if (!dst)
        return;
    SelectedArea selected(dst);
    // Field numbers count from 1, with 0 for an unknown field, while putFieldValue counts from 0;
    // hence the - 1 below.
    const int number = sx_FieldNum(r.fieldName);
    if (!number)
        throw xbase::EngineError(xbase::kErrNoField, "Нет поля " + r.fieldName + " в результирующем файле");
    const std::string type = sx_FieldType(r.fieldName);
    value =
        fieldFit(value, type.empty() ? 'C' : type[0], areaContext(xbase::workAreas().current()).settings());
    putFieldValue(number - 1, value);
    // Taken after the store, so a value that could not be written does not become the number. It
    // is the converted value, and a later record marked docNum replaces it.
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
        // "2.*" gives "2" and so Src2. A name without a dot is taken whole, so "12" means Src12;
        // an empty or non-numeric part is a syntax error.
        const std::string digits = r.fieldName.substr(0, r.fieldName.find('.'));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            throw xbase::EngineError(xbase::kErrNoField, "Синтаксическая ошибка записи имени поля");
        const int from = aliasArea("Src" + digits);
        const int dst = aliasArea(t.dst);
        if (!from)
            throw xbase::EngineError(xbase::kErrNoTable, "Нет исходного файла Src" + digits);
        if (!dst)
            return;
        AreaContext& source = areaContext(*xbase::workAreas().find(from));
        // The shorter of the two tables sets the count, so further fields of a longer result stay
        // as they are.
        const int count = std::min(source.area().table().fieldCount(),
                                   areaContext(*xbase::workAreas().find(dst)).area().table().fieldCount());
        Value value;
        for (int i = 0; i < count; ++i) {
            const auto field = source.findField(source.area().table().field(i).name);
            if (!field)
                continue;
            xbase::decodeField(source, *field, value);
            // Reading goes by the source's own area object, while putFieldValue writes into the
            // selected area, so the result is selected for each write. The values go in as
            // decoded, without workText or fieldFit.
            SelectedArea selected(dst);
            putFieldValue(i, value);
        }
    });
    if (failed)
        logInterpretation(t, *failed, false);
}

void Interpreter::applyRules(Table& t) {
    const int dst = aliasArea(t.dst);
    for (const EvalRule& rule : rules_) {
        bool exists = false;
        if (!rule.field.empty()) {
            SelectedArea selected(dst);
            // Asked in the result area, since ruleUse cannot look the field up itself.
            exists = sx_FieldNum(rule.field) != 0;
        }
        const RuleUse use = ruleUse(rule, t.dst, exists);
        if (use == RuleUse::None)
            continue;
        SelectedArea keep(xbase::workAreas().selected());
        const auto failed = attempt([&] {
            // The expression reads the source record like the description texts do; the result is
            // selected only for the store.
            if (const int src = aliasArea(t.src))
                xbase::workAreas().select(src);
            Expression e = rt_.compile(rule.expression);
            setArguments(t);
            Value value = rt_.run(e, args_, 5);
            // A rule that only evaluates is run for its effects, and its value is dropped.
            if (use != RuleUse::Store)
                return;
            SelectedArea selected(dst);
            const std::string type = sx_FieldType(rule.field);
            value = fieldFit(value, type.empty() ? 'C' : type[0],
                             areaContext(xbase::workAreas().current()).settings());
            putFieldValue(sx_FieldNum(rule.field) - 1, value);
        });
        // One failed rule does not keep the following ones from this record.
        if (failed)
            logRule(t, rule, *failed);
    }
}

}  // namespace

bool printAny(Library& lib, const PrintAnyJob& job, xbase::Value& documentNumber) {
    SelectedArea keep(xbase::workAreas().selected());
    std::optional<ErrorObject> failed;
    {
        // The inner block ends the interpreter's life before the error is handled. While it lived,
        // its breaking handler would throw TextFailure here with nothing left to catch it.
        Interpreter interpreter(lib, job, documentNumber);
        failed = attempt([&] { interpreter.run(); });
        if (!failed)
            return interpreter.produced();
    }
    // Outside a description record's texts (the document key, the links): with the interpreter's own
    // handler gone, the run's decides.
    lib.runtime().handleError(*failed);
    // Reached only if the run's handler lets the run go on. The document number may be set
    // already, as it is written while fields are stored.
    return false;
}

}  // namespace converter
