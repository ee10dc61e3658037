/*
 * Each command is one step of the dialogue: Execute does the step and returns a word for what came
 * of it, or an empty text. Some steps talk to the server; PREPARE_RESULT, PREPARE_NO_RESULT and
 * SELECT_MODE work on the last stored answer instead. The steps hand data on through the shared
 * environment: SELECT_MODE, for one, stores the number that SHOW sends. MakeCommand turns a
 * command word into its object.
 */
#include "exchange/remotecheck/Commands.h"

#include "exchange/remotecheck/ParamNames.h"
#include "exchange/remotecheck/frmMode.h"

#include <QApplication>

using namespace rcparam;

namespace {

// The value of a parameter of the last answer, bytes as they came.
const TParam* answerParam(const TEnvironment& env, const QString& name) {
    // Null when there is no answer yet or it lacks the parameter. The pointer belongs to the
    // stored packet, so use it before another packet is stored.
    const TServerPackage* last = env.LastPacket();
    return last ? last->Parameters()->Find(name) : nullptr;
}

// Copies the raw bytes under a new name without passing through text, which would spoil an
// archive.
void copyValue(TEnvironment& env, const QString& name, const TParam& from) {
    env.Parameters().Add(std::make_unique<TParam>(name, QByteArray(from.Stream())));
}

}  // namespace

QString TComConnect::Execute() {
    const TClientSession session(env_.Text(DcurDate), env_.Text(Dlogin), env_.Text(Dpassword));
    auto params = std::make_unique<TParameters>();
    // The declarant and the version are optional and are sent only when the environment has them.
    if (env_.Parameters().Exists(Pdeclarant))
        params->Add(declarant, env_.Text(Pdeclarant));
    if (env_.Parameters().Exists(Pversion))
        params->Add(version, env_.Text(Pversion));
    env_.Log(QStringLiteral("Подключение к сети Интернет..."));
    Connect();
    if (Critical())
        return {};
    env_.Log(QStringLiteral("подключение установлено"));
    env_.Log(QStringLiteral("CONNECT ..."));
    // CONNECT calls SendCommand itself, with a session made from the date, login and password; the
    // other server commands here go through Converse.
    std::unique_ptr<TServerPackage> answer =
        SendCommand(QStringLiteral("CONNECT"), session, std::move(params));
    // The server explains a refusal in its texts, so they are shown whatever the answer.
    if (answer)
        env_.ShowAnswerInformation(*answer->Parameters());
    if (Critical() || !answer)
        return {};
    // Must be read before the answer is moved into the environment, after which the pointer is
    // empty.
    const QString word = answer->Command();
    env_.StorePacket(std::move(answer));
    env_.Log(QStringLiteral("ОК"));
    // The server gives the session; there is nothing to check it against yet.
    env_.SetText(Isession, env_.Text(IreturnedSession));
    return word;
}

QString TComCheck::Execute() {
    auto params = std::make_unique<TParameters>();
    // Sends every parameter whose name begins with Ddecl under that name less its first character,
    // so "Xdecl5" would go out as "decl5". Find needs no null test, as the names come from the
    // same set.
    for (const QString& name : env_.Parameters().NamesWithPrefix(Ddecl))
        params->Add(
            std::make_unique<TParam>(name.mid(1), QByteArray(env_.Parameters().Find(name)->Stream())));
    env_.Log(QStringLiteral("CHECK ..."));
    return Converse(QStringLiteral("CHECK"), std::move(params), QStringLiteral("OK"));
}

QString TComShow::Execute() {
    auto params = std::make_unique<TParameters>();
    params->Add(decl, env_.Text(Sdecl));
    env_.Log(QStringLiteral("SHOW ..."));
    return Converse(QStringLiteral("SHOW"), std::move(params), QStringLiteral("OK"), Keep::AfterConfirmation);
}

QString TComRequest::Execute() {
    env_.Log(QStringLiteral("запрос готовности результата, пауза - 5 сек ..."));
    // A cancel during the pause is the user's answer: the question is not asked any more.
    if (!Wait(5000))
        env_.FailCancelled();
    env_.Log(QStringLiteral("REQUEST ..."));
    return Converse(QStringLiteral("REQUEST"), nullptr, QStringLiteral("OK ..."));
}

QString TComEnd::Execute() {
    env_.Log(QStringLiteral("END ..."));
    const QString word = Converse(QStringLiteral("END"), nullptr, QStringLiteral("OK"), Keep::No);
    // After a critical error the method leaves here, so neither the disconnecting nor the clearing
    // of the condition is done.
    if (Critical())
        return {};
    Disconnect();
    env_.Condition().Clear();
    return word;
}

QString TComPrepareResult::Execute() {
    env_.Log(QStringLiteral("PREPARE_RESULT ..."));
    // Derror becomes "0" only when the text report came; an answer with the archive alone leaves
    // it as it was.
    if (const TParam* text = answerParam(env_, resultTXT)) {
        copyValue(env_, DresultTXT, *text);
        env_.SetText(Derror, QStringLiteral("0"));
    }
    if (const TParam* zip = answerParam(env_, resultZIP))
        copyValue(env_, DresultZIP, *zip);
    env_.Log(QStringLiteral("OK"));
    return {};
}

QString TComPrepareNoResult::Execute() {
    env_.Log(QStringLiteral("PREPARE_NO_RESULT ..."));
    const TParam* reason = answerParam(env_, desc);
    // The description is written even without a reason from the server, as an empty text, so that
    // of an earlier check does not remain.
    env_.SetText(DerrorDesc, reason ? reason->AsText() : QString());
    env_.SetText(Derror, QStringLiteral("1"));
    env_.Log(QStringLiteral("OK"));
    return {};
}

QString TComSelectMode::Execute() {
    env_.Log(QStringLiteral("SELECT_MODE ..."));
    TfrmMode form(QApplication::activeWindow());
    if (const TServerPackage* last = env_.LastPacket()) {
        const TParameters& answer = *last->Parameters();
        for (const QString& name : answer.NamesWithPrefix(idPrefix)) {
            // The three characters cut off stand for the prefix, so idPrefix has to be three
            // characters long; what follows is the record's id.
            const QString id = name.mid(3).trimmed();
            // The id joins the answer's text as one more field: id 17 adds "<next>idRec=17".
            form.AddDecl(TDeclInfo(answer.Find(name)->AsText() + QStringLiteral("<next>idRec=") + id));
        }
    }
    form.Execute();
    // The number is stored whatever the outcome; the returned word tells how the dialogue ended.
    env_.SetText(Sdecl, QString::number(form.Chosen()));
    env_.Log(QStringLiteral("SELECT_MODE : ") + form.Outcome());
    env_.Log(QStringLiteral("OK"));
    return form.Outcome();
}

// Words are compared exactly, case included, and an unknown one gives null, which the caller must
// test. A new command needs its branch here. The commands share env, so it must outlive them.
std::unique_ptr<TRunnable> MakeCommand(const QString& word, TEnvironment& env) {
    if (word == QStringLiteral("CONNECT"))
        return std::make_unique<TComConnect>(env);
    if (word == QStringLiteral("CHECK"))
        return std::make_unique<TComCheck>(env);
    if (word == QStringLiteral("END"))
        return std::make_unique<TComEnd>(env);
    if (word == QStringLiteral("SHOW"))
        return std::make_unique<TComShow>(env);
    if (word == QStringLiteral("REQUEST"))
        return std::make_unique<TComRequest>(env);
    if (word == QStringLiteral("PREPARE_RESULT"))
        return std::make_unique<TComPrepareResult>(env);
    if (word == QStringLiteral("PREPARE_NO_RESULT"))
        return std::make_unique<TComPrepareNoResult>(env);
    if (word == QStringLiteral("SELECT_MODE"))
        return std::make_unique<TComSelectMode>(env);
    if (word == QStringLiteral("BEFORE_SHOW"))
        return std::make_unique<TComBeforeShow>(env);
    if (word == QStringLiteral("BEFORE_CHECK"))
        return std::make_unique<TComBeforeCheck>(env);
    return nullptr;
}
