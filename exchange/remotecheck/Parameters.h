// The ordered list of named values that a remote check run keeps and that every packet carries. The
// order is the order of the packet. A name added again, in any letter case, replaces the value in its
// first place and keeps the name as first listed; finding is by the listed name, letter case counting.
// A server answer may list a million names, so both lookups go through one hash on the case-folded name:
// listed names never fold alike, and an exact find is that entry when its listed name is the same.
#pragma once

#include "exchange/remotecheck/Param.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class TParameters {
  public:
    // Always true.
    bool Add(const QString& name, const QString& text);
    // False, and nothing added, for a parameter without a name.
    bool Add(std::unique_ptr<TParam> param);

    QStringList Names() const { return names_; }
    // The parameter listed under exactly this name, or none.
    const TParam* Find(const QString& name) const;
    bool Exists(const QString& name) const { return Find(name) != nullptr; }
    // The listed names that begin with the prefix, letter case counting, in list order.
    QStringList NamesWithPrefix(const QString& prefix) const;
    // The value as text; empty for a missing parameter.
    QString Text(const QString& name) const;

    int Count() const { return int(params_.size()); }
    const TParam& At(int index) const { return *params_.at(size_t(index)); }

  private:
    std::vector<std::unique_ptr<TParam>> params_;
    QStringList names_;
    QHash<QString, qsizetype> byFolded_;  // case-folded name -> place in the list
};
