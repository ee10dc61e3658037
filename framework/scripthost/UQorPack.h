// Packages that scripts load and unload (Lord.LoadPackage, Lord.UnloadPackage), counted per package. The
// packages the application loaded itself before the scripts ran are counted too but never unloaded here,
// and what scripts loaded stays loaded when the list goes: the code of a package may still be in use.
#pragma once

#include "framework/scripthost/Ujx7inproc.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TqOrPack;

class TQorPack {
  public:
    TQorPack();
    ~TQorPack();
    TQorPack(const TQorPack&) = delete;
    TQorPack& operator=(const TQorPack&) = delete;

    // The library's load errors as rtl::Exception.
    void Load(const QString& fileName);
    void Unload();
    void Acquire() { ++Count; }
    // "Отрицательная ссылка на пакет" below 0.
    void Release();
    bool Loaded() const;

    QString FileName;
    int Count = 0;

  private:
    std::unique_ptr<TqOrPack> module_;  // none for a package this list did not load
};

class TQorPackList {
  public:
    TQorPackList();
    ~TQorPackList();
    TQorPackList(const TQorPackList&) = delete;
    TQorPackList& operator=(const TQorPackList&) = delete;

    // The file's lines not yet in the preloaded names; a missing file is ignored.
    void LoadInitList(const QString& fileName);
    // An entry with count 1 and no module for each name.
    void Init(const QStringList& names);
    void Delete(int index);

    void LoadPackage(const QString& path);
    void UnloadPackage(const QString& path);
    void SaveToFile(const QString& fileName) const;

    int Count() const { return int(entries_.size()); }
    int IndexOf(const QString& key) const;
    const QString& Key(int index) const { return entries_[size_t(index)].key; }
    TQorPack& Pack(int index) const { return *entries_[size_t(index)].pack; }
    const QStringList& Preloaded() const { return preloaded_; }

    void LordFunc(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                  std::unique_ptr<TVarValue>& result, bool& handled);

  private:
    struct Entry {
        QString key;
        std::unique_ptr<TQorPack> pack;
    };
    std::vector<Entry> entries_;
    QStringList preloaded_;
};
