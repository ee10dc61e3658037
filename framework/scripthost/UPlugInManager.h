// Scripts' own buttons and menus on the application's main window (plug-ins), each bound to a script text
// run when the user clicks it. Buttons go on a tool bar found by its title; drop-down menus and sub-menus
// of the menu bar are filled from menu description files (INI: [Items], then a section per item with
// PictureFile, Action, SubMenu, BegGroup). Everything made here is the form's and goes with the manager.
// A form that is no main window has no bars: nothing is made.
#pragma once

#include "framework/scripthost/Ujx7inproc.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;
class TVarValue;

// A bar object (button, menu item, sub-menu, drop-down menu) and its action; the object goes with it.
class TPlugIn {
  public:
    TPlugIn(QObject* object, const QString& action);
    ~TPlugIn();
    TPlugIn(const TPlugIn&) = delete;
    TPlugIn& operator=(const TPlugIn&) = delete;

    QPointer<QObject> Object;
    QString Action;
};

class TPlugIns {
  public:
    void Add(QObject* object, const QString& action);
    // The action of the last entry for the object; "" when none.
    QString GetActionByObj(const QObject* object) const;
    int Count() const { return int(items_.size()); }
    const TPlugIn& At(int i) const { return *items_[size_t(i)]; }
    void Clear();

  private:
    std::vector<std::unique_ptr<TPlugIn>> items_;
};

using TDoPlugInEvent = std::function<void(const QString& action)>;

class TPlugInManager {
  public:
    explicit TPlugInManager(QWidget* form);
    ~TPlugInManager();
    TPlugInManager(const TPlugInManager&) = delete;
    TPlugInManager& operator=(const TPlugInManager&) = delete;

    void CreateBtn(const QString& barCaption, const QString& caption, const QString& pictureFile,
                   const QString& action);
    void CreateBtnMenu(const QString& caption, const QString& fileName);
    void AddBtnMenu(const QString& caption, const QString& fileName);
    // First in the menu bar, or last when last is set.
    void CreateMMSubItem(const QString& caption, const QString& fileName, bool last);
    void DoPlugIn(QObject* sender);

    const TVarValue* ScriptRes() const { return scriptRes_.get(); }
    void SetScriptRes(std::unique_ptr<TVarValue> value);
    const TPlugIns& PlugIns() const { return plugIns_; }

    TDoPlugInEvent OnPlugIn;

    void LordFunc(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                  std::unique_ptr<TVarValue>& result, bool& handled);

  private:
    QToolButton* InternalCreateBtn(const QString& caption, const QString& pictureFile, const QString& action);
    QMenu* InternalCreateMenu(const QString& caption);
    void InternalAddMenu(QMenu* links, const QString& fileName);
    QToolButton* InternalSeekBtn(const QString& caption) const;

    QPointer<QMainWindow> barManager_;
    QPointer<QWidget> form_;
    TPlugIns plugIns_;
    std::unique_ptr<TVarValue> scriptRes_;
    QStringList filling_;  // description files being filled, outermost first
};
