#include "exchange/remotecheck/Parameters.h"

bool TParameters::Add(const QString& name, const QString& text) {
    Add(std::make_unique<TParam>(name, text));
    return true;
}

bool TParameters::Add(std::unique_ptr<TParam> param) {
    if (!param || param->Name().isEmpty())
        return false;
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(param->Name(), Qt::CaseInsensitive) == 0) {
            params_[size_t(i)] = std::move(param);
            return true;
        }
    }
    names_.append(param->Name());
    params_.push_back(std::move(param));
    return true;
}

const TParam* TParameters::Find(const QString& name) const {
    const qsizetype index = names_.indexOf(name);
    return index < 0 ? nullptr : params_[size_t(index)].get();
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
