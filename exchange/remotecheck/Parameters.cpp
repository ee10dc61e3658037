/*
 * Keeps values and listed names in two parallel sequences, with a hash from the folded name to the
 * shared index. Add must extend all three together, or Find would reach the wrong value.
 */
#include "exchange/remotecheck/Parameters.h"

bool TParameters::Add(const QString& name, const QString& text) {
    Add(std::make_unique<TParam>(name, text));
    return true;
}

bool TParameters::Add(std::unique_ptr<TParam> param) {
    if (!param || param->Name().isEmpty())
        return false;
    QString folded = param->Name().toCaseFolded();
    if (const auto place = byFolded_.constFind(folded); place != byFolded_.cend()) {
        // The former parameter is destroyed here, so a pointer that Find gave out for it is no
        // longer valid.
        params_[size_t(*place)] = std::move(param);
        return true;
    }
    byFolded_.insert(std::move(folded), names_.size());
    names_.append(param->Name());
    params_.push_back(std::move(param));
    return true;
}

const TParam* TParameters::Find(const QString& name) const {
    const auto place = byFolded_.constFind(name.toCaseFolded());
    // After "Decl" is listed, "DECL" folds to the same entry but is not found, because the listed
    // spelling differs.
    if (place == byFolded_.cend() || names_[*place] != name)
        return nullptr;
    return params_[size_t(*place)].get();
}

QStringList TParameters::NamesWithPrefix(const QString& prefix) const {
    QStringList out;
    for (const QString& name : names_)
        if (name.startsWith(prefix, Qt::CaseSensitive))
            out.append(name);
    return out;
}

QString TParameters::Text(const QString& name) const {
    const TParam* param = Find(name);
    return param ? param->AsText() : QString();
}
